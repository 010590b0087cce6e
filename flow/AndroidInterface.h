#pragma once
// The phone host's bridge. Requests go to the engine's host activity as
// "onEvent"(event, argument); nothing is sent in debug builds
// (GameData::IsDebug). The three answers of the host (their one table:
// platform/HostAnswers.h) arrive by name:
//   LeaderBoardScoreCallback(score)  raises the known high score
//   LoadStarDataCallBack(text)       the host's copy of the star list
//   LoadScoreDataCallBack(text)      the host's copy of the score list
// The desktop's built-in host also answers the leaderboard request with
//   LeaderBoardListCallback(text)    the list the game shows as its own
//                                    leaderboard window (see DesktopHost)
#include <string>
#include <string_view>

#include "flow/PhoneInterface.h"

namespace platform {
class HostActivity;
}

class AndroidInterface : public PhoneInterface {
    BROADSIDE_HANDLERS(AndroidInterface, PhoneInterface,
        Handler(platform::host::kLoadStarDataCallBack, &AndroidInterface::LoadStarDataCallBack),
        Handler(platform::host::kLoadScoreDataCallBack, &AndroidInterface::LoadScoreDataCallBack),
        Handler(platform::host::kLeaderBoardListCallback, &AndroidInterface::LeaderBoardListCallback));

public:
    // The leaderboard submission's event name ends in one NUL character: the
    // host matches the 16-character name.
    static constexpr std::string_view kSubmitScoreAutoEvent{"SubmitScoreAuto\0", 16};

    // The host activity; none until init() has obtained it.
    platform::HostActivity* activity = nullptr;

    void Awake() override;

    void init() override;
    void ShowMoreGame() override;
    void ShowLeaderBoard() override;
    void SubmitScoreAuto() override;
    void SubmitHighScore() override;
    void TostMessage(const std::string& msg) override;
    void ShowFeedBack() override;
    void ShowFaceBook() override;
    void ShowTwitter() override;
    void ShowShare() override;
    void ShowInterstitial() override;
    void HideAd() override;
    void ShowAd() override;
    void RequestGameData() override;
    void SaveScoreData(const std::string& data) override;
    void SaveStarData(const std::string& data) override;
    void LeaderBoardScoreCallback(const std::string& score) override;
    // Hands the list to the controller, which shows it over the main menu.
    void LeaderBoardListCallback(const std::string& list);
    void OpenGooglePlay(const std::string& url);

    void LoadStarDataCallBack(const std::string& StarStr);
    void LoadScoreDataCallBack(const std::string& ScoreStr);

private:
    void Send(std::string_view event, std::string_view arg);
    // Submits the overall high score under `event` when it beats the last submission.
    void Submit(std::string_view event);
};
