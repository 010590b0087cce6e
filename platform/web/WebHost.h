#pragma once
// --- The page host: the host protocol inside the web page
// Every request of the bridge calls the page's
//   window.broadsideHost.onEvent(event, arg)
// with two strings (the event name keeps its NUL where it has one, as in
// "SubmitScoreAuto\0"). An embedding page or app replaces that function to
// play the phone application; the page's own default (broadside-page.js)
// hands the event back to `DefaultEvent`, which is the desktop host: the
// cloud copy kept in the browser's storage, the leaderboard answered,
// adverts, sharing and store links logged.
//
// Answers come back through Module.broadsideAnswer(object, method, arg),
// which the page turns into one JSON line of the pipe host's format:
//   {"object": "AndroidManager", "method": "LoadScoreDataCallBack", "arg": "..."}
// and the same checks apply: a malformed answer, another object or a method
// that is not one of the bridge's three answers is logged and dropped; the
// others reach the bridge in the next frame.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Services.h"
#include "platform/host/DesktopHost.h"

namespace platform {
class Engine;
}

namespace platform::web {

class WebHost : public HostActivity {
public:
    // `cloudPath`: the default host's copy, in the persistent data folder.
    WebHost(Engine& engine, std::string cloudPath);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void OnEvent(std::string_view event, std::string_view arg) override;
    // The page's default handling of an event: the desktop host's.
    void DefaultEvent(std::string_view event, std::string_view arg);
    // One answer line from the page.
    void Answer(std::string_view line);

    static WebHost* Current() { return current_; }

private:
    static WebHost* current_;
    Engine& engine_;
    DesktopHost fallback_;
};

}  // namespace platform::web
