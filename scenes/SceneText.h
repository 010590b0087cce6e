#pragma once
// --- SceneText: a line of text set in the caption font
// One quad per character from the "scene_font" sheet (printable ASCII; other
// bytes show as '?'). The text is centred on its object, left-aligned from
// it, or right-aligned to it; its height is in design units and the colour
// tints the letters. Used only by the test scenes.
#include <string>
#include <string_view>

#include "platform/Render.h"
#include "platform/Scene.h"

namespace scenes {

class SceneText : public platform::Component {
    BROADSIDE_NO_HANDLERS(SceneText, platform::Component)
public:
    enum class Align { Left, Center, Right };
    static constexpr float kWidthPerHeight = 0.62f;

    float height = 16;                 // design units
    Align align = Align::Left;
    platform::Color color{1, 1, 1, 1};
    std::string layer = "scene_ui";
    int order = 10;

    // Replaces the shown text (no work when it is the same).
    void SetText(std::string_view text);
    const std::string& text() const { return text_; }
    // Sets the text again after a change of height, colour, layer or order.
    void Refresh() {
        made_ = false;
        SetText(std::string(text_));
    }
    // Width of the shown text, design units.
    float Width() const { return static_cast<float>(text_.size()) * height * kWidthPerHeight; }

private:
    std::string text_;
    bool made_ = false;
};

// A text object as a child of `parent`, at a design offset from it (y down).
SceneText& AddText(platform::GameObject& parent, std::string name, std::string_view text, float height, float dx,
                   float dy, SceneText::Align align = SceneText::Align::Left, platform::Color color = {1, 1, 1, 1});

}  // namespace scenes
