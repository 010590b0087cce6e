// The recommend popup's icon fetched for real: a small HTTP server on the
// loopback, the "ServerHost" setting pointed at it, the popup opened on the
// other platform. A good picture replaces the row's own frame on the
// "testwin" layer; a missing file, a huge file, a file that is no picture and
// a server too slow to answer each leave the frame and one log line, and the
// popup can still be answered.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/desktop/CurlPictureDownloader.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/desktop/TinyHttpServer.h"
#include "ui/GameButton.h"
#include "ui/PageInterface.h"
#include "ui/Popup.h"
#include "ui/UiTemplates.h"

namespace {

using platform::desktop::CurlPictureDownloader;

struct Case {
    const char* icon;       // tujian_icon: the file asked for is images/icon/<icon>.png
    bool shows;             // the downloaded picture replaces the frame
    const char* reason;     // a fragment of the one log line when it does not
};

TEST(PopupIconDownloadTest, TheIconComesFromServerHostOrTheFrameStaysWithOneLogLine) {
    CurlPictureDownloader::Limits limits;   // the game's own caps, with a short time-out for the slow case
    limits.totalSeconds = 1;
    const std::string huge(limits.maxBytes + 1024, 'x');
    testhttp::TinyServer server({
        {"/images/icon/ok.png", testhttp::Ok(testhttp::SmallPng())},
        {"/images/icon/huge.png", testhttp::Ok(huge)},
        {"/images/icon/words.png", testhttp::Ok("<html>not a picture</html>", "text/html")},
        {"/images/icon/slow.png", testhttp::Ok(testhttp::SmallPng())},
    });
    const std::string host = server.Url("/");
    const std::vector<Case> cases = {
        {"ok", true, ""},
        {"missing", false, "404"},
        {"huge", false, "larger than"},
        {"words", false, "not a picture"},
        {"slow", false, "imed out"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        platform::ManualClock clock;
        platform::MemoryLog log;
        platform::MemoryPreferences prefs;
        platform::RecordingAudio audio;
        auto renderer = platform::desktop::SdlRenderer::Offscreen(8, 8, "/nonexistent", log);
        CurlPictureDownloader downloader(log, limits);
        platform::EngineServices services{&clock, &log, &prefs, &audio, nullptr, &downloader, renderer.get()};
        platform::Engine engine(services, 1);
        downloader.Attach(engine);
        RegisterUiTemplates(engine);

        // The settings as the host (or a person) leaves them in the store.
        prefs.SetString("ServerHost", host);
        prefs.SetString("tujian_icon", c.icon);
        prefs.SetString("tujian_appId", "friend.app");
        GameData::Reset();
        GameData::Bind(engine);
        GameData::InitGameData();
        ASSERT_EQ(GameData::ServerHost, host);
        GameData::Platform = GameConfig::IPHONE;

        platform::GameObject& pageObject = engine.scene().Create("Page");
        auto* page = pageObject.AddComponent<PageInterface>();
        page->showTuijianApp(true);
        Popup* popup = page->PopupObj.Get();
        ASSERT_NE(popup, nullptr);
        winImageload* row = nullptr;
        for (const auto& r : popup->Rows())
            if (auto* w = dynamic_cast<winImageload*>(r.Get())) row = w;
        ASSERT_NE(row, nullptr);
        auto* images = row->Images.Get()->GetComponent<platform::SpriteRenderer>();
        ASSERT_NE(images, nullptr);
        const std::string frame = images->texture;

        const std::string url = host + "images/icon/" + c.icon + ".png";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (images->texture == frame && log.Count("error :") == 0 && std::chrono::steady_clock::now() < deadline) {
            clock.Advance(1.0 / 60);
            engine.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (c.shows) {
            EXPECT_EQ(images->texture, "picture:" + url);
            EXPECT_EQ(images->sortingLayer, "testwin");
            int w = 0, h = 0;
            EXPECT_TRUE(renderer->TextureSize(images->texture, w, h));
            EXPECT_EQ(log.Count("error :"), 0);
        } else {
            EXPECT_EQ(images->texture, frame) << "the row keeps its own picture";
            EXPECT_EQ(log.Count("error :"), 1);
            EXPECT_EQ(log.Count(url), 1) << "one line, naming the address";
            EXPECT_EQ(log.Count(c.reason), 1);
        }
        // Still answerable: "close" pops it out and leaves the app eligible.
        ASSERT_TRUE(page->PopupObj);
        popup->DoButtonHandle("close");
        for (int i = 0; i < 40; ++i) {
            clock.Advance(1.0 / 60);
            engine.Frame();
        }
        EXPECT_FALSE(page->PopupObj);
        EXPECT_EQ(prefs.GetInt("friend.app_tui"), 0);
        downloader.Stop();
        GameData::Reset();
    }
}

TEST(PopupIconDownloadTest, AServerHostSettingThatIsNoWebAddressIsLoggedAndIgnored) {
    struct Bad {
        const char* value;
    };
    for (Bad b : {Bad{"ftp://files.example/"}, Bad{"http://no-slash.example"}, Bad{"file:///etc/"},
                  Bad{"http://sp ace.example/"}}) {
        SCOPED_TRACE(b.value);
        platform::HeadlessRunner run;
        run.prefs().SetString("ServerHost", b.value);
        GameData::Reset();
        const std::string builtIn = GameData::ServerHost;
        GameData::Bind(run.engine());
        GameData::InitGameData();
        EXPECT_EQ(GameData::ServerHost, builtIn);
        EXPECT_EQ(run.log().Count("stored ServerHost"), 1);
        GameData::Reset();
    }
}

}  // namespace
