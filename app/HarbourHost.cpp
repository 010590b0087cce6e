/*
 * Passes each event to the wrapped host, then copies star and score saves to the cloud. The
 * constructor connects and, on success, submits kept runs; OnEvent stores the latest lists and
 * Sync sends both. syncing_ and again_ keep exchanges from overlapping, and reached_ holds back an
 * implicit harbour.
 */
#include "app/HarbourHost.h"

#include "flow/HarbourRuns.h"
#include "platform/Engine.h"

HarbourHost::HarbourHost(platform::Engine& engine, std::unique_ptr<platform::HostActivity> inner,
                         std::unique_ptr<platform::HttpClient> http, std::string host, bool fixedStep,
                         bool implicit)
    : engine_(engine), inner_(std::move(inner)), http_(std::move(http)), implicit_(implicit) {
    client_ = std::make_unique<HarbourClient>(*http_, engine_.prefs(), engine_.log(), std::move(host));
    // A named harbour is attached before it answers; an implicit one waits for a successful
    // connect.
    if (!implicit_) HarbourRuns::Attach(client_.get(), fixedStep);
    engine_.log().Write("harbour: " + (client_->host().empty() ? std::string("the page's own origin") : client_->host()));
    client_->Connect([this, fixedStep](bool ok) {
        if (!ok) return;
        reached_ = true;
        if (implicit_) {
            HarbourRuns::Attach(client_.get(), fixedStep);
            // Saves made before the answer were only stored, as Sync returned early.
            if (!stars_.empty() || !scores_.empty()) Sync();
        }
        client_->Flush([this](int n) {
            if (n > 0) engine_.log().Write("harbour: " + std::to_string(n) + " kept run(s) submitted");
        });
    });
}

// Runs before the members are destroyed, while the client given to Attach still exists.
HarbourHost::~HarbourHost() { HarbourRuns::Reset(); }

void HarbourHost::OnEvent(std::string_view event, std::string_view arg) {
    inner_->OnEvent(event, arg);
    if (event == "SaveStarString") {
        stars_ = std::string(arg);
        Sync();
    } else if (event == "SaveScoreString") {
        scores_ = std::string(arg);
        Sync();
    }
}

void HarbourHost::Sync() {
    // An implicit harbour that has not answered (yet) is not there.
    if (implicit_ && !reached_) return;
    // One exchange at a time; a save made meanwhile goes in the next one.
    if (syncing_) {
        again_ = true;
        return;
    }
    syncing_ = true;
    // Copies, because OnEvent may replace the members meanwhile and the answer is compared with
    // what was sent.
    const std::string stars = stars_, scores = scores_;
    client_->SyncSave(stars, scores, [this, stars, scores](bool ok, std::string mergedStars, std::string mergedScores) {
        syncing_ = false;
        if (ok) {
            // More than this device had (another device's progress): the game
            // takes the merged lists as a host's cloud copy.
            if (!stars.empty() && mergedStars != stars) engine_.PostHostAnswer("LoadStarDataCallBack", mergedStars);
            if (!scores.empty() && mergedScores != scores)
                engine_.PostHostAnswer("LoadScoreDataCallBack", mergedScores);
        }
        // Reached after a failure too. If star lists B and C are saved while A is in flight, only
        // C follows.
        if (again_) {
            again_ = false;
            Sync();
        }
    });
}
