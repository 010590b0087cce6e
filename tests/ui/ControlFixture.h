#pragma once
// The whole interface running under the controller: the real templates, 78
// level names and a level-select layout with the real page sizes and road
// lengths, and a stand-in gameplay page that records what it saw.
#include <string>
#include <vector>

#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "foundation/ScreenAdaptation.h"
#include "ui/GameButton.h"
#include "ui/GameControl.h"
#include "ui/LevelPage.h"
#include "ui/MenuPage.h"
#include "ui/PageInterface.h"
#include "ui/SelectPointBase.h"
#include "UiFixture.h"

// Stands in for the gameplay page: a page that notes the level name it was
// made for and when it was initialised.
class FakeMainPage : public PageInterface {
    BROADSIDE_NO_HANDLERS(FakeMainPage, PageInterface)
public:
    std::string levelAtCreation;
    int inits = 0;
    void Awake() override { levelAtCreation = LevelPage::TmpLevelName; }
    void OnInit(GameControl* game) override {
        PageInterface::OnInit(game);
        PageName = "MainPage";
        ++inits;
    }
};

class ControlFixture : public UiFixture {
protected:
    // Road pairs per entry of each map page (the thumb's pair included).
    static std::vector<std::vector<int>> PairCounts() {
        return {{3, 4, 4, 6, 2, 6, 2, 4, 4, 6, 3, 1},
                {2, 5, 3, 2, 2, 2, 3, 3, 3, 5, 1},
                {4, 3, 5, 4, 5, 4, 5, 7, 4, 6, 2, 2, 3, 6, 1},
                {3, 4, 2, 2, 3, 4, 4, 2, 3, 3, 2, 1},
                {3, 3, 4, 2, 3, 4, 2, 2, 8, 2, 4, 2, 3, 3, 3, 2, 1},
                {3, 2, 2, 3, 2, 3, 3, 3, 3, 2, 1}};
    }
    // Thumbs in a zig-zag across the page, road points evenly between them.
    static std::vector<std::vector<std::string>> Layout() {
        std::vector<std::vector<std::string>> pages;
        for (auto& counts : PairCounts()) {
            std::vector<std::string> page;
            const int n = static_cast<int>(counts.size());
            for (int k = 0; k < n; ++k) {
                auto at = [&](int i) { return std::pair<float, float>{80.0f + 640.0f * i / (n - 1), i % 2 ? 300.0f : 180.0f}; };
                auto [x, y] = at(k);
                std::string e = std::to_string(x) + "|" + std::to_string(y);
                if (k + 1 < n) {
                    auto [nx, ny] = at(k + 1);
                    for (int p = 1; p < counts[static_cast<size_t>(k)]; ++p) {
                        float f = static_cast<float>(p) / counts[static_cast<size_t>(k)];
                        e.append("|").append(std::to_string(x + (nx - x) * f));
                        e.append("|").append(std::to_string(y + (ny - y) * f));
                    }
                }
                page.push_back(e);
            }
            pages.push_back(page);
        }
        return pages;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        const int perStage[15] = {4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 7};
        for (int s = 0; s < 15; ++s)
            for (int l = 1; l <= perStage[s]; ++l) names.push_back(std::to_string(s + 1) + "-" + std::to_string(l));
        return names;
    }

    void SetUp() override {
        UiFixture::SetUp();
        GameControl::ResetStatics();
        LevelPage::ResetStatics();
        engine().templates().Register("MainPage", [](platform::GameObject& o) { o.AddComponent<FakeMainPage>(); });
    }
    void TearDown() override {
        GameControl::ResetStatics();
        LevelPage::ResetStatics();
        UiFixture::TearDown();
    }

    // Completes levels 1 ... n with `stars` stars and a score each, as the gameplay page saves them.
    void Complete(int n, int stars = 3) {
        for (int l = 1; l <= n; ++l) {
            GameData::saveLevelScore(l, 1000 + l);
            GameData::SaveLevelStar(l, stars);
        }
    }

    GameControl& StartGame() {
        control = &GameControl::Create(engine(), Names(), Layout());
        runner.Step();
        return *control;
    }
    // Finishes any slide, flip or walk in progress.
    void Settle(double seconds = 4) { runner.RunFor(seconds); }

    template <class T>
    T* Current() { return control ? dynamic_cast<T*>(control->CurGameView.Get()) : nullptr; }
    LevelPage& OpenMap() {
        control->GoToPage(GameControl::LEVELVIEW);
        Settle(0.7);
        LevelPage* map = Current<LevelPage>();
        EXPECT_NE(map, nullptr);
        return *map;
    }
    LevelSelectThume* Thumb(LevelPage& map, int level) {
        for (auto& item : map.SelectObj_ary)
            if (auto* t = dynamic_cast<LevelSelectThume*>(item.Get()); t && t->levelId == level) return t;
        return nullptr;
    }
    // Pages made by the controller (its children that carry a page).
    int PageCount() {
        int n = 0;
        for (platform::GameObject* c : control->gameObject().children()) n += c->GetComponent<PageInterface>() != nullptr;
        return n;
    }
    platform::Vec3 CameraAt() { return engine().cameraObject().position(); }

    GameControl* control = nullptr;
};
