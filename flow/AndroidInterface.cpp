/*
 * Picks the bridge for the platform and carries the game's requests to the host activity as an
 * event name with one text argument. Requests go through Send, which looks for the activity again
 * while none is held, and drops the event in debug builds or when there is still none. Answers
 * from the host come in by name and end in GameData or the controller. Awake registers the merge
 * functions that fold waiting answers of one kind together before delivery.
 */
#include "flow/AndroidInterface.h"

#include <algorithm>
#include <string>

#include "flow/GameData.h"
#include "flow/IphoneInterface.h"
#include "platform/Engine.h"

PhoneInterface& PhoneInterface::Create(platform::Engine& engine, int platform) {
    platform::GameObject& object = engine.scene().Create(kObjectName);
    // Any value other than ANDROID gets the stub bridge, not just IPHONE.
    if (platform == GameConfig::ANDROID) return *object.AddComponent<AndroidInterface>();
    return *object.AddComponent<IphoneInterface>();
}

void AndroidInterface::Awake() {
    gameObject().SetName(kObjectName);
    // Answers of one kind that wait together reach the bridge as one.
    engine().SetHostAnswerMerge(std::string(platform::host::kLoadStarDataCallBack), GameData::MergeListTexts);
    engine().SetHostAnswerMerge(std::string(platform::host::kLoadScoreDataCallBack), GameData::MergeListTexts);
    // This answer is a single number, not a list, so it has its own merge, which keeps the higher
    // score.
    engine().SetHostAnswerMerge(std::string(platform::host::kLeaderBoardScoreCallback), GameData::MergeScoreTexts);
    if (!GameData::IsDebug) init();
}

void AndroidInterface::init() {
    if (activity) return;
    gameObject().SetName(kObjectName);
    if (GameData::IsDebug) return;
    activity = engine().host();
}

void AndroidInterface::Send(std::string_view event, std::string_view arg) {
    // A missing activity is looked up again at each event, so one that was absent in Awake can
    // still be found.
    if (!activity) init();
    if (GameData::IsDebug || !activity) return;
    activity->OnEvent(event, arg);
}

void AndroidInterface::Submit(std::string_view event) {
    const int high = GameData::getHighScore();
    // The mark is shared by both submission events: with 500 already submitted, 500 sends nothing
    // under either name and 501 goes out.
    if (high <= 0 || high <= GameData::SubmitHighScore) return;
    GameData::SubmitHighScore = high;
    Send(event, std::to_string(high));
}

void AndroidInterface::ShowMoreGame() { Send("MoreGame", kNoData); }

void AndroidInterface::ShowLeaderBoard() {
    engine().log().Note("ShowLeaderBoard");
    Send("ShowLeaderBoard", kNoData);
}

void AndroidInterface::SubmitScoreAuto() { Submit(kSubmitScoreAutoEvent); }
void AndroidInterface::SubmitHighScore() { Submit("SubmitScore"); }
void AndroidInterface::TostMessage(const std::string& msg) { Send("TostMessage", msg); }
void AndroidInterface::ShowFeedBack() { Send("FeedBack", kNoData); }
void AndroidInterface::ShowFaceBook() { Send("FaceBook", kNoData); }
void AndroidInterface::ShowTwitter() { Send("Twitter", kNoData); }
void AndroidInterface::ShowShare() { Send("Share", kNoData); }
void AndroidInterface::ShowInterstitial() { Send("Interstitial", kNoData); }
void AndroidInterface::HideAd() { Send("HideAds", kNoData); }
void AndroidInterface::ShowAd() { Send("ShowAds", kNoData); }
void AndroidInterface::RequestGameData() { Send("RequestGameData", kNoData); }
void AndroidInterface::OpenGooglePlay(const std::string& url) { Send("OpenGooglePlay", url); }

void AndroidInterface::SaveScoreData(const std::string& data) {
    engine().log().Note("SaveScoreData==" + data);
    Send("SaveScoreString", data);
}

void AndroidInterface::SaveStarData(const std::string& data) {
    engine().log().Note("SaveStarData==" + data);
    Send("SaveStarString", data);
}

void AndroidInterface::LeaderBoardScoreCallback(const std::string& score) {
    int v = 0;
    if (!GameData::ParseInt(score, v)) {
        engine().log().Write("LeaderBoardScoreCallback: \"" + GameData::Quote(score) + "\" is not a score; ignored");
        return;
    }
    if (v <= 0) return;
    // The host's score counts as submitted, so it is not sent back: after 900 from the host, only
    // 901 or more is submitted.
    GameData::SubmitHighScore = std::max(GameData::SubmitHighScore, v);
    GameData::HIGHSCORE = std::max(GameData::HIGHSCORE, v);
    // Stores the raised score without starting a submission from inside the host's answer.
    GameData::saveHighSore(false);
}

void AndroidInterface::LoadStarDataCallBack(const std::string& StarStr) { GameData::LoadGameData("star", StarStr); }

void AndroidInterface::LoadScoreDataCallBack(const std::string& ScoreStr) { GameData::LoadGameData("score", ScoreStr); }

void AndroidInterface::LeaderBoardListCallback(const std::string& list) {
    // Without a live controller the list is dropped.
    if (platform::GameObject* control = Control.Get()) control->SendMessage("ShowRankWindow", list);
}
