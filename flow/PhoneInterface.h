#pragma once
// --- The host bridge: the one object through which the game talks to the
// phone application around it (leaderboard, adverts, store links, sharing,
// the cloud copy of the progress).
//
// A request is one "onEvent"(event name, argument) on the host activity;
// requests without data carry the tag "wyrn". The host answers, when it
// answers at all, with a call by name with one string on the root object
// "AndroidManager" (delivered on the game thread by Engine::PostHostAnswer).
//
// PhoneInterface does nothing; AndroidInterface speaks to the phone host;
// IphoneInterface is the other platform's stub. The bridge lives for the
// whole process; all game code reaches it through GameData.
#include <string>

#include "foundation/EventDispatcher.h"
#include "platform/Handle.h"
#include "platform/HostAnswers.h"

namespace platform {
class Engine;
}

class PhoneInterface : public EventDispatcher {
    BROADSIDE_HANDLERS(PhoneInterface, EventDispatcher,
        Handler(platform::host::kLeaderBoardScoreCallback, &PhoneInterface::LeaderBoardScoreCallback));

public:
    // Name of the bridge object; the host addresses its answers to it.
    static constexpr const char* kObjectName = platform::host::kBridgeObject.data();
    // Argument of the requests that carry no data.
    static constexpr const char* kNoData = "wyrn";

    // Creates the process's bridge: a root object "AndroidManager" holding an
    // AndroidInterface (GameConfig::ANDROID) or the stub IphoneInterface.
    // Does not store it in GameData; the controller does that.
    static PhoneInterface& Create(platform::Engine& engine, int platform);

    // The controller's object (set by the controller after creating the bridge).
    platform::ObjectRef Control;

    virtual void init() {}
    virtual void ShowMoreGame() {}
    virtual void ShowLeaderBoard() {}
    virtual void SubmitScoreAuto() {}
    virtual void SubmitHighScore() {}
    virtual void TostMessage(const std::string& msg) { (void)msg; }
    virtual void ShowFeedBack() {}
    virtual void ShowFaceBook() {}
    virtual void ShowTwitter() {}
    virtual void ShowShare() {}
    virtual void ShowInterstitial() {}
    virtual void HideAd() {}
    virtual void ShowAd() {}
    virtual void RequestGameData() {}
    virtual void SaveScoreData(const std::string& data) { (void)data; }
    virtual void SaveStarData(const std::string& data) { (void)data; }
    virtual void SaveLeveStarAndScore(int score, const std::string& stardata, const std::string& scoredata) {
        (void)score, (void)stardata, (void)scoredata;
    }
    // Host answer: the player's leaderboard score in decimal.
    virtual void LeaderBoardScoreCallback(const std::string& score) { (void)score; }
    virtual void UpdateOnlineConfig() {}
};
