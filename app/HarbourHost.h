#pragma once
// --- HarbourHost: the desktop host with a harbour behind it
// With the setting "HarbourHost" set, the game's host (DesktopHost or any
// other) is wrapped in this: every event still reaches it, and the progress
// the game saves ("SaveStarString", "SaveScoreString") also goes to the
// harbour's cloud save, which merges it with the other devices' (the higher
// per level). When the merged lists hold more than this device had, they
// come back to the game as the host's answers (LoadStarDataCallBack,
// LoadScoreDataCallBack), as a phone host's cloud copy would. At start it
// makes this device's player if needed and submits the runs kept while the
// harbour could not be reached. Without a harbour, or offline, the game goes
// on as without one. Levels picked on the map are played for the harbour's
// leaderboards (flow/HarbourRuns.h) when the game runs on the fixed step.
//
// An implicit harbour (the browser page's own origin, with no setting) is
// used only once it has answered: a page served by a plain web server makes
// one request that fails and then plays exactly as without a harbour.
#include <memory>
#include <string>

#include "flow/HarbourClient.h"
#include "platform/Http.h"
#include "platform/Services.h"

namespace platform {
class Engine;
}

class HarbourHost : public platform::HostActivity {
public:
    HarbourHost(platform::Engine& engine, std::unique_ptr<platform::HostActivity> inner,
                std::unique_ptr<platform::HttpClient> http, std::string host, bool fixedStep = true,
                bool implicit = false);
    ~HarbourHost() override;
    void OnEvent(std::string_view event, std::string_view arg) override;
    HarbourClient& client() { return *client_; }
    platform::HostActivity& inner() { return *inner_; }

private:
    void Sync();

    platform::Engine& engine_;
    std::unique_ptr<platform::HostActivity> inner_;
    std::unique_ptr<platform::HttpClient> http_;
    std::unique_ptr<HarbourClient> client_;
    std::string stars_, scores_;
    bool syncing_ = false, again_ = false;
    bool implicit_ = false, reached_ = false;
};
