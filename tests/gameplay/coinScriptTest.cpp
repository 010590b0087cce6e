// Coins: when they appear, the hit, the timeout.
#include "gameplay/coinScript.h"

#include "GameplayFixture.h"
#include "gameplay/FlyCoin.h"

using gameplay_test::MakeMap;
using gameplay_test::Play;

namespace {
std::unique_ptr<baseleveldata> CoinMap() {
    return MakeMap("0,0,240|0,3000,240", "400,400,0,0", "400,150|600,100");
}
}  // namespace

TEST(Coins, AppearOnlyAtListedPlacesOnceIntrosAreDoneAndNeverTwice) {
    Play p(CoinMap);
    ASSERT_TRUE(p.Load());
    p.L().AddCoin();  // intros not done: the tick would not roll, but AddCoin itself only needs time and places
    p.run.RunFor(0.3);
    p.L().CoinHideCallBack();
    ASSERT_TRUE(p.FinishIntro());
    p.run.RunFor(0.3);
    p.L().AddCoin();
    ASSERT_TRUE(p.L().coin);
    coinScript* first = p.L().coin.Get();
    const bool atPlace = (first->x() == 400 && first->y() == 150) || (first->x() == 600 && first->y() == 100);
    EXPECT_TRUE(atPlace);
    p.L().AddCoin();
    EXPECT_EQ(p.L().coin.Get(), first);
}

TEST(Coins, MapWithoutPlacesNeverShowsACoin) {
    Play p;
    p.LoadStill();
    p.run.RunFor(0.3);
    p.L().AddCoin();
    EXPECT_FALSE(p.L().coin);
}

TEST(Coins, HitPays400OnceUsesTheShotAndBursts) {
    Play p(CoinMap);
    p.LoadStill();
    p.C().StageBalls({});
    p.run.RunFor(0.3);
    p.L().AddCoin();
    coinScript* c = p.L().coin.Get();
    ASSERT_TRUE(c);
    c->SetFlashPostion(400, 150);
    p.FireUp(1);
    ASSERT_TRUE(p.TicksUntil([&] { return p.L().coinsHitStat == 1; }, 30));
    EXPECT_EQ(p.L().levelPoints, 400);
    EXPECT_FALSE(p.Cannon().Out);
    ASSERT_FALSE(p.pops.empty());
    EXPECT_EQ(p.pops.back().score, 400);
    EXPECT_EQ(p.pops.back().label, "Coin");
    // The coin grows and fades, then goes; the burst ends too.
    p.run.RunFor(3);
    EXPECT_FALSE(p.L().coin);
    EXPECT_EQ(p.run.engine().scene().Find("MainPage/FlyCoin"), nullptr);
    EXPECT_EQ(p.L().levelPoints, 400);
}

TEST(Coins, ShrinksAwayAfterThirtySecondsOfStopwatch) {
    Play p(CoinMap);
    p.LoadStill();
    p.run.RunFor(0.3);
    p.L().AddCoin();
    ASSERT_TRUE(p.L().coin);
    p.L().coin->addTime = p.L().StopWatchMs();
    p.run.RunFor(29.5);
    EXPECT_TRUE(p.L().coin);
    p.run.RunFor(1.5);
    EXPECT_FALSE(p.L().coin);
}

// One of the map's places lies far off the screen (as on scurvy_serpent):
// the coin always comes at the other, and the map keeps both places.
TEST(Coins, PlacesOutsideThePlayAreaAreNeverChosen) {
    Play p([] { return MakeMap("0,0,240|0,3000,240", "400,400,0,0", "4107,200|300,150|500,-40"); });
    ASSERT_TRUE(p.Load());
    ASSERT_TRUE(p.FinishIntro());
    EXPECT_EQ(p.L().coinLocations.size(), 3u);
    EXPECT_TRUE(p.run.log().Contains("coin place 4107,200"));
    p.run.RunFor(0.3);
    for (int k = 0; k < 20; ++k) {
        p.L().AddCoin();
        ASSERT_TRUE(p.L().coin) << k;
        EXPECT_EQ(p.L().coin->x(), 300) << k;
        EXPECT_EQ(p.L().coin->y(), 150) << k;
        p.L().CoinHideCallBack();
    }
}

TEST(Coins, AMapWhosePlacesAreAllOffTheScreenShowsNoCoin) {
    Play p([] { return MakeMap("0,0,240|0,3000,240", "400,400,0,0", "4107,200"); });
    ASSERT_TRUE(p.Load());
    ASSERT_TRUE(p.FinishIntro());
    p.run.RunFor(0.3);
    p.L().AddCoin();
    EXPECT_FALSE(p.L().coin);
}
