/*
 * Draws a string as one tinted sprite per visible character, each a child of the text's own
 * object. A new text destroys the old children and builds fresh ones, and design units become
 * scene units by a division by 100. AddText sets height, alignment and colour before the text,
 * since the quads copy these while they are built.
 */
#include "scenes/SceneText.h"

namespace scenes {

void SceneText::SetText(std::string_view text) {
    if (made_ && text == text_) return;
    made_ = true;
    text_ = std::string(text);
    platform::GameObject& me = gameObject();
    for (platform::GameObject* c : me.children()) scene().Destroy(c);
    const float w = height * kWidthPerHeight;
    const float total = Width();
    float x0 = 0;
    if (align == Align::Center) x0 = -total / 2;
    if (align == Align::Right) x0 = -total;
    for (size_t i = 0; i < text_.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text_[i]);
        // A space makes no object, yet i still counts it, so the gap stays.
        if (c == ' ') continue;
        if (c < 33 || c > 126) c = '?';
        const int k = c - 32;
        platform::GameObject& g = scene().Create("ch", &me);
        g.SetLocalPosition({(x0 + w * (static_cast<float>(i) + 0.5f)) / 100, 0, 0});
        auto* r = g.AddComponent<platform::SpriteRenderer>();
        r->texture = "scene_font";
        // 'A' is 65, so k is 33: column 1, row 2 of the 16 by 6 sheet.
        r->uv = {static_cast<float>(k % 16) / 16, static_cast<float>(k / 16) / 6, 1.0f / 16, 1.0f / 6};
        // The cell is 32 x 48 pixels; the letter fills about 0.62 of the height in width.
        r->size = {height * (32.0f / 48.0f) / 100, height / 100, 0};
        r->color = color;
        r->sortingLayer = layer;
        r->sortingOrder = order;
    }
}

SceneText& AddText(platform::GameObject& parent, std::string name, std::string_view text, float height, float dx,
                   float dy, SceneText::Align align, platform::Color color) {
    platform::GameObject& o = parent.scene().Create(std::move(name), &parent);
    o.SetLocalPosition({dx / 100, -dy / 100, 0});
    auto* t = o.AddComponent<SceneText>();
    t->height = height;
    t->align = align;
    t->color = color;
    t->SetText(text);
    return *t;
}

}  // namespace scenes
