/*
 * Checks the messages that pass between the game and the phone host through the bridge. Outgoing
 * calls end up as name and text pairs in the recording host's events list; incoming answers are
 * posted to the engine by method name and arrive with the next step. The fixture connects a
 * bridge, loads the game data and then empties the event list, so each test sees just its own
 * traffic. GameData is shared static state, which is why tests may set its scores directly.
 */
#include "flow/AndroidInterface.h"

#include "flow/IphoneInterface.h"
#include "tests/flow/FlowFixture.h"

namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

class AndroidInterfaceTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The bridge has to exist before InitGameData, which asks the host for a saved copy when
        // the store is empty; that request is then cleared so that tests count from zero.
        bridge = &MakeBridge();
        GameData::InitGameData();
        events().clear();
    }
    // Host answer by name, delivered on the next frame as the engine does.
    void Answer(const char* method, const std::string& arg) {
        runner.engine().PostHostAnswer(method, arg);
        runner.Step();
    }
    PhoneInterface* bridge = nullptr;
};

TEST_F(AndroidInterfaceTest, TheBridgeIsTheObjectTheHostAnswers) {
    EXPECT_EQ(runner.engine().scene().Find("AndroidManager"), &bridge->gameObject());
    EXPECT_NE(dynamic_cast<AndroidInterface*>(bridge), nullptr);
    EXPECT_EQ(static_cast<AndroidInterface*>(bridge)->activity, &runner.host());
}

TEST_F(AndroidInterfaceTest, SubmitScoreAutoSendsOnlyAnImprovedHighScore) {
    // High score 0: nothing to submit.
    bridge->SubmitScoreAuto();
    EXPECT_TRUE(events().empty());

    GameData::saveLevelScore(1, 1200);   // submits 1200
    // One save causes two events: the mirrored score list and the submission of the new high
    // score.
    ASSERT_EQ(events().size(), 2u);
    events().clear();

    bridge->SubmitScoreAuto();   // 1200 again: nothing
    EXPECT_TRUE(events().empty());

    // Writing the array directly skips saveLevelScore and its own events, so the one event that
    // follows comes from the explicit call. Index 1 is level 2, and 1200 + 100 gives 1300.
    GameData::levelScoreAry[1] = 100;   // sum 1300
    bridge->SubmitScoreAuto();
    ASSERT_EQ(events().size(), 1u);
    const std::string& name = events()[0].first;
    // The event name is the 15 letters followed by one NUL: 16 bytes.
    EXPECT_EQ(name.size(), 16u);
    // The length must be given: built from the literal alone, the string would end before the NUL
    // and have 15 bytes.
    EXPECT_EQ(name, std::string("SubmitScoreAuto\0", 16));
    EXPECT_EQ(name.back(), '\0');
    EXPECT_EQ(events()[0].second, "1300");
    EXPECT_EQ(GameData::SubmitHighScore, 1300);
}

TEST_F(AndroidInterfaceTest, AnImprovedBestScoreIsSavedThenSubmitted) {
    GameData::saveLevelScore(4, 2500);
    // The order counts here as well: the list is mirrored first, then the sum is submitted. Level
    // 4 is the fourth entry.
    EXPECT_EQ(events(), (Events{{"SaveScoreString", List({0, 0, 0, 2500})},
                                {std::string("SubmitScoreAuto\0", 16), "2500"}}));
    EXPECT_TRUE(runner.log().Contains("SaveScoreData==" + List({0, 0, 0, 2500})));
}

TEST_F(AndroidInterfaceTest, SubmitHighScoreUsesTheSameRuleUnderItsOwnName) {
    GameData::levelScoreAry[0] = 40;
    bridge->SubmitHighScore();
    // The second call sends nothing because 40 has already been submitted.
    bridge->SubmitHighScore();
    EXPECT_EQ(events(), (Events{{"SubmitScore", "40"}}));
}

TEST_F(AndroidInterfaceTest, LeaderboardScoreRaisesTheHighScoreAndHoldsBackSubmissions) {
    GameData::levelScoreAry[0] = 3000;
    Answer("LeaderBoardScoreCallback", "5000");
    EXPECT_EQ(GameData::getHighScore(), 5000);
    EXPECT_EQ(GameData::SubmitHighScore, 5000);
    EXPECT_EQ(prefs().GetInt("HIGHSCORES"), 5000);
    EXPECT_TRUE(events().empty());   // storing only, no submission

    // The list is still mirrored while the sum of 3000 + 1500 stays under the leaderboard's 5000;
    // what is held back is the submission. Another 600 brings the sum to 5100 and releases it.
    GameData::saveLevelScore(2, 1500);   // sum 4500: still below 5000
    EXPECT_EQ(events(), (Events{{"SaveScoreString", List({3000, 1500})}}));
    events().clear();
    GameData::saveLevelScore(3, 600);   // sum 5100
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[1], (std::pair<std::string, std::string>{std::string("SubmitScoreAuto\0", 16), "5100"}));
}

TEST_F(AndroidInterfaceTest, LeaderboardScoreThatIsNotAPositiveNumberIsIgnored) {
    GameData::levelScoreAry[0] = 3000;
    for (const char* text : {"abc", "0", "-20", "", "12x", "1e9"}) Answer("LeaderBoardScoreCallback", text);
    EXPECT_EQ(GameData::getHighScore(), 3000);
    EXPECT_EQ(GameData::SubmitHighScore, 0);
    // Six answers are ignored but four are logged, so being ignored does not by itself mean a log
    // line.
    EXPECT_EQ(runner.log().Count("is not a score; ignored"), 4);
}

TEST_F(AndroidInterfaceTest, EveryRequestUsesItsEventNameAndTag) {
    auto* android = static_cast<AndroidInterface*>(bridge);
    android->ShowMoreGame();
    android->ShowLeaderBoard();
    android->TostMessage("Ahoy");
    android->ShowFeedBack();
    android->ShowFaceBook();
    android->ShowTwitter();
    android->ShowShare();
    android->ShowInterstitial();
    android->HideAd();
    android->ShowAd();
    android->RequestGameData();
    android->SaveStarData("1|2");
    android->OpenGooglePlay("market://details?id=x");
    android->SaveLeveStarAndScore(10, "a", "b");
    android->UpdateOnlineConfig();
    // Fifteen calls give thirteen events: SaveLeveStarAndScore and UpdateOnlineConfig send nothing
    // on this bridge.
    EXPECT_EQ(events(), (Events{{"MoreGame", "wyrn"},
                                {"ShowLeaderBoard", "wyrn"},
                                {"TostMessage", "Ahoy"},
                                {"FeedBack", "wyrn"},
                                {"FaceBook", "wyrn"},
                                {"Twitter", "wyrn"},
                                {"Share", "wyrn"},
                                {"Interstitial", "wyrn"},
                                {"HideAds", "wyrn"},
                                {"ShowAds", "wyrn"},
                                {"RequestGameData", "wyrn"},
                                {"SaveStarString", "1|2"},
                                {"OpenGooglePlay", "market://details?id=x"}}));
    EXPECT_TRUE(runner.log().Contains("SaveStarData==1|2"));
}

TEST_F(AndroidInterfaceTest, DebugBuildSendsNoRequestAtAll) {
    // The bridge was made in SetUp with the flag still off, so it already holds the host; the flag
    // has to be honoured at the moment of sending.
    GameData::IsDebug = true;
    auto* android = static_cast<AndroidInterface*>(bridge);
    android->ShowMoreGame();
    android->ShowAd();
    android->RequestGameData();
    android->SaveScoreData("1|2");
    GameData::levelScoreAry[0] = 10;
    android->SubmitScoreAuto();
    EXPECT_TRUE(events().empty());
}

TEST_F(AndroidInterfaceTest, ADebugBridgeNeverObtainsTheHost) {
    GameData::IsDebug = true;
    // Here the flag is on before the bridge is made, so activity stays null and ShowAd has to cope
    // with that.
    PhoneInterface& other = PhoneInterface::Create(runner.engine(), GameConfig::ANDROID);
    EXPECT_EQ(static_cast<AndroidInterface&>(other).activity, nullptr);
    other.ShowAd();
    EXPECT_TRUE(events().empty());
}

TEST_F(AndroidInterfaceTest, AnswersTheBridgeDoesNotHaveAreLoggedByTheEngine) {
    Answer("DeleteEverything", "now");
    EXPECT_TRUE(runner.log().Contains("DeleteEverything"));
    EXPECT_EQ(LevelConfig::unlock_level, 1);
}

TEST(IphoneInterface, IsAStubThatSendsNothing) {
    // This test has a runner of its own and leaves GameData unbound, so the stub must manage
    // without it.
    platform::HeadlessRunner runner;
    PhoneInterface& stub = PhoneInterface::Create(runner.engine(), GameConfig::IPHONE);
    EXPECT_NE(dynamic_cast<IphoneInterface*>(&stub), nullptr);
    // The object has the same name on both platforms, so a lookup of "AndroidManager" works for
    // either bridge.
    EXPECT_EQ(stub.gameObject().name(), "AndroidManager");
    stub.ShowAd();
    stub.RequestGameData();
    stub.SubmitScoreAuto();
    stub.LeaderBoardScoreCallback("100");
    EXPECT_TRUE(runner.host().events.empty());
}

}  // namespace
