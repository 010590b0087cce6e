// Every interface template builds, draws only pictures the asset pipeline
// makes, and the effects' score pop-ups show their number.
#include "ui/UiTemplates.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "effects/PopScore_style.h"
#include "platform/Render.h"
#include "ui/GameScoreScript.h"
#include "ui/Num.h"
#include "UiFixture.h"

namespace {

// Holds the list of templates to build and the walk that gathers the pictures they draw, which the
// asset test then compares with the manifest.
class UiTemplatesTest : public UiFixture {
protected:
    // The list is kept by hand: a template is checked only if its name is here. Numbered families
    // are generated, and each digit set adds twelve names, its two displays and the digits 0 to 9.
    static std::vector<std::string> Names() {
        std::vector<std::string> names = {"Num", "ChangeTweenNum", "SaleTweenNum", "Pausewins", "GameOver",
                                          "LevelCompleted", "SetWins", "Popup", "wintop", "wintopMess",
                                          "wincenterbutton", "winButtomButton", "winImageload", "MenuPage",
                                          "LevelPage", "LevelSelectThume", "SelectPointBase", "LevelIcon",
                                          "PageLock", "empty", "PopScore_style", "PopScore_style2", "FlyScore_style",
                                          "TipEx", "TipWindows", "HintArrow", "GameControl"};
        for (int k = 0; k < 12; ++k) names.push_back("hint_" + std::to_string(k));
        for (int k = 0; k < 6; ++k) names.push_back("MapBg_" + std::to_string(k));
        for (auto set : Num::kSetNames) {
            names.push_back("NumDisplay_" + std::string(set));
            names.push_back("PulseDisplay_" + std::string(set));
            for (int d = 0; d < 10; ++d) names.push_back("digit_" + std::string(set) + "_" + std::to_string(d));
        }
        return names;
    }
    // Walks the object and its children recursively. Animator frames are collected as well as the
    // renderer's present picture, because a frame that has not played yet appears only in the
    // animator's states. Renderers without a texture are passed over.
    static void Textures(platform::GameObject& o, std::set<std::string>& out) {
        for (auto& c : o.components()) {
            if (auto* r = dynamic_cast<platform::SpriteRenderer*>(c.get()); r && !r->texture.empty()) out.insert(r->texture);
            if (auto* a = dynamic_cast<platform::Animator*>(c.get()))
                for (auto& s : a->states)
                    for (auto& f : s.frames) out.insert(f.texture);
        }
        for (auto* child : o.children()) Textures(*child, out);
    }
};

TEST_F(UiTemplatesTest, EveryTemplateDrawsPicturesTheAssetsHave) {
    std::set<std::string> used;
    for (auto& name : Names()) {
        ASSERT_TRUE(engine().templates().Has(name)) << name;
        platform::GameObject& o = engine().templates().Instantiate(name);
        Textures(o, used);
    }
    // The variable may be unset, and building a string from a null pointer is undefined, hence the
    // empty fallback. When the manifest cannot be opened the test is skipped, but by then every
    // listed template has already been found and built.
    const char* dir = std::getenv("BROADSIDE_ASSETS");
    std::ifstream manifest(std::string(dir ? dir : "") + "/manifest.txt");
    if (!manifest) GTEST_SKIP() << "no built assets";
    std::set<std::string> images;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        // Only the first two words of a line matter: "image popup_bg" adds popup_bg, while lines
        // of another kind are ignored.
        if (kind == "image") images.insert(name);
    }
    for (auto& t : used) EXPECT_TRUE(images.count(t)) << "texture '" << t << "' is not made by the asset pipeline";
    // Keeps the loop above from passing on an empty or nearly empty set if the walk stopped
    // finding textures.
    EXPECT_GT(used.size(), 40u);
}

TEST_F(UiTemplatesTest, ScorePopUpShowsItsNumberAboveTheGame) {
    platform::GameObject& o = engine().templates().Instantiate("PopScore_style2");
    o.GetComponent<PopScore_style>()->init(120);
    auto* txt = o.FindChild("Txt")->GetComponent<GameScoreScript>();
    EXPECT_EQ(txt->crrrentScore, 120);
    // 120 needs three digits, so exactly three are shown.
    EXPECT_EQ(txt->ShownCount(), 3);
    auto* digit = txt->NumList[0]->NumberArray[0]->GetComponent<platform::SpriteRenderer>();
    EXPECT_EQ(digit->sortingLayer, "Effect");
    EXPECT_EQ(digit->texture, "digits_ScoreNum2");
}

TEST_F(UiTemplatesTest, DigitsSitJustAboveTheirWindow) {
    platform::GameObject& o = engine().templates().Instantiate("GameOver");
    auto* display = o.FindChild("ScoreNum")->GetComponent<GameScoreScript>();
    display->init();
    // Makes a digit directly, so its layer and picture cell can be checked without giving the
    // display a score.
    auto* digit = display->NumList[0]->MakeDigit(3)->GetComponent<platform::SpriteRenderer>();
    EXPECT_EQ(digit->sortingLayer, "window");
    EXPECT_EQ(digit->sortingOrder, 1);
    // The ten digits share one strip, each a tenth wide, so the cell for 3 starts at 3 / 10 = 0.3.
    EXPECT_FLOAT_EQ(digit->uv.u, 0.3f);
}

}  // namespace
