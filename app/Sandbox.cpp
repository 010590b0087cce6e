#include "app/Sandbox.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/CoordinateSystem.h"
#include "foundation/Events.h"
#include "foundation/ScreenAdaptation.h"

// --- Sections
// --- Placement helpers
// --- Shots
// --- The draggable panel
// --- The scene
// --- Touch surface
// --- Build

namespace sandbox {

using platform::Color;
using platform::GameObject;
using platform::SpriteRenderer;
using platform::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRollSpeed = 50;        // design units per second along a ring
constexpr float kOuterRing = 200;       // design radius of the outer ring
constexpr float kShotReach = 300;       // design units a shot flies before it bursts
constexpr const char* kShotsKey = "sandbox_shots";

// --- Placement helpers

// Crop of the right-hand side in design units (0 on 5:3 and wider screens).
float CropDesign() { return ScreenAdaptation::clip_width * 100.0f; }

// One cell of a sheet of `cols` x `rows` equal cells.
platform::UvRect Cell(int k, int cols, int rows) {
    return {static_cast<float>(k % cols) / cols, static_cast<float>(k / cols) / rows, 1.0f / cols, 1.0f / rows};
}

SpriteRenderer* AddQuad(GameObject& o, std::string texture, float designW, float designH, std::string layer, int order,
                        Color color = {}) {
    auto* r = o.AddComponent<SpriteRenderer>();
    r->texture = std::move(texture);
    r->size = {designW / 100.0f, designH / 100.0f, 0};
    r->sortingLayer = std::move(layer);
    r->sortingOrder = order;
    r->color = color;
    return r;
}

void PlaceDesign(GameObject& o, float x, float y) { o.SetPosition(CoordinateSystem::DesignToScene(x, y)); }

// --- Shots

// A fired ball: flies out, then bursts (grows and fades) and removes itself.
class Shot : public platform::Component {
    BROADSIDE_HANDLERS(Shot, platform::Component,
        Handler("ShotDone", &Shot::ShotDone),
        Handler("Remove", &Shot::Remove));
public:
    platform::ClipId pop = 0;
    platform::PlayerId player = 0;

    void ShotDone() {
        engine().audio().PlayOnce(player, pop, 0.8f);
        platform::TweenArgs grow;
        grow.time = 0.25f;
        grow.easeType = "easeOutQuad";
        grow.value = {2.2f, 2.2f, 1};
        engine().tweens().ScaleTo(objectRef(), grow);
        platform::TweenArgs fade;
        fade.time = 0.25f;
        fade.value = {0, 0, 0};
        fade.easeType = "linear";
        fade.onComplete.method = "Remove";
        engine().tweens().FadeTo(objectRef(), fade);
    }
    void Remove() { scene().Destroy(&gameObject()); }
};

// --- The draggable panel

// Keeps its place as an offset from the visible top-right corner, so a
// resize (or a new crop) leaves it where the player put it relative to that
// corner, pulled back inside when the visible area got too small.
class DragPanel : public platform::Component {
    BROADSIDE_NO_HANDLERS(DragPanel, platform::Component)
public:
    float offsetX = -110, offsetY = 30;   // design units from the visible top-right corner
    float halfW = 90, halfH = 18;

    void Place() {
        const float right = 800 - 2 * CropDesign();
        float x = std::clamp(right + offsetX, halfW, std::max(halfW, right - halfW));
        float y = std::clamp(offsetY, halfH, 480 - halfH);
        PlaceDesign(gameObject(), x, y);
    }
    void OnTouchDown(const platform::TouchPoint&) override {
        Vec3 p = Pointer();
        Vec3 me = CoordinateSystem::SceneToFlash(gameObject().position());
        grabX_ = me.x - p.x;
        grabY_ = me.y - p.y;
    }
    void OnTouchDrag(const platform::TouchPoint&) override { Follow(); }
    void OnTouchUp(const platform::TouchPoint&) override { Follow(); }

private:
    Vec3 Pointer() const {
        const auto& in = engine().input();
        return CoordinateSystem::SceneToFlash(engine().camera().ScreenToWorld(in.pixelX, in.pixelY));
    }
    void Follow() {
        Vec3 p = Pointer();
        const float right = 800 - 2 * CropDesign();
        offsetX = p.x + grabX_ - right;
        offsetY = p.y + grabY_;
        Place();
        // Remember where the clamp left it, so the next drag starts from there.
        Vec3 me = CoordinateSystem::SceneToFlash(gameObject().position());
        offsetX = me.x - right;
        offsetY = me.y;
    }
    float grabX_ = 0, grabY_ = 0;
};

// --- The scene

class SandboxScene : public platform::Component {
    BROADSIDE_NO_HANDLERS(SandboxScene, platform::Component)
public:
    struct Ball {
        platform::ObjectRef object;
        SpriteRenderer* renderer = nullptr;
        float radius = 0, phase = 0, direction = 1;
    };

    std::vector<Ball> balls;
    float ballDesign = 40;               // drawn size of one ball cell
    platform::ObjectRef background, sea, rings, cannon, barrel, loaded, panel, digits;
    platform::ObjectRef leftPin, rightPin, edgePin, topPin;
    platform::ClipId shoot = 0, pop = 0, music = 0;
    platform::PlayerId player = 0;
    int loadedColour = 0;
    float aim = 0;                       // cannon bearing, degrees clockwise from up

    // Design point of the ring centre: map content, shifted with the crop.
    float CentreX() const { return 400 - CropDesign(); }
    float CentreY() const { return 240; }

    void Relayout() {
        const float crop = CropDesign();
        if (auto* o = sea.Get()) PlaceDesign(*o, 400 - crop, 240);
        if (auto* o = background.Get()) PlaceDesign(*o, 400 - crop, 240);
        if (auto* o = cannon.Get()) PlaceDesign(*o, CentreX(), CentreY());
        if (auto* o = leftPin.Get()) PlaceDesign(*o, 8, 240);
        if (auto* o = rightPin.Get()) PlaceDesign(*o, 792 - 2 * crop, 240);
        if (auto* o = edgePin.Get()) PlaceDesign(*o, 792, 400);
        if (auto* o = topPin.Get()) PlaceDesign(*o, CentreX(), 14);
        if (auto* o = panel.Get())
            if (auto* d = o->GetComponent<DragPanel>()) d->Place();
        Update();
    }

    void OnScreenChanged() { Relayout(); }

    void Update() override {
        const float t = static_cast<float>(engine().Now());
        const float travelled = kRollSpeed * t;
        // One turn of the ball per circumference rolled; 16 cells per turn.
        const int cell = static_cast<int>(std::floor(travelled / (kPi * ballDesign * 0.9f) * 16)) & 15;
        const platform::UvRect uv = Cell(cell, 4, 4);
        for (Ball& b : balls) {
            GameObject* o = b.object.Get();
            if (!o) continue;
            const float theta = b.phase + b.direction * travelled / b.radius;
            const float x = CentreX() + b.radius * std::sin(theta), y = CentreY() - b.radius * std::cos(theta);
            o->SetPosition(CoordinateSystem::DesignToScene(x, y));
            // Heading along the ring; the art rolls towards +x when turned by heading - 90.
            const float heading = theta * 180 / kPi + b.direction * 90;
            o->SetRotation(CoordinateSystem::RotationFlashToScene(heading - 90));
            b.renderer->uv = uv;
        }
    }

    void Aim(Vec3 design) {
        const float dx = design.x - CentreX(), dy = design.y - CentreY();
        if (dx * dx + dy * dy < 1) return;
        aim = std::atan2(dx, -dy) * 180 / kPi;
        if (auto* o = barrel.Get()) o->SetRotation(CoordinateSystem::RotationFlashToScene(aim));
    }

    void Fire() {
        auto& e = engine();
        GameObject& shot = scene().Create("Shot", &gameObject());
        auto* r = AddQuad(shot, "ball_" + std::to_string(loadedColour), 40, 40, "Shots", 0);
        r->uv = Cell(0, 4, 4);
        shot.SetRotation(CoordinateSystem::RotationFlashToScene(aim - 90));
        PlaceDesign(shot, CentreX(), CentreY());
        auto* s = shot.AddComponent<Shot>();
        s->pop = pop;
        s->player = player;
        const float rad = aim * kPi / 180;
        platform::TweenArgs fly;
        fly.time = 0.35f;
        fly.easeType = "easeOutQuad";
        fly.value = CoordinateSystem::DesignToScene(CentreX() + kShotReach * std::sin(rad), CentreY() - kShotReach * std::cos(rad));
        fly.onComplete.method = "ShotDone";
        e.tweens().MoveTo(shot.ref(), fly);

        e.audio().PlayOnce(player, shoot, 1.0f);
        // The cannon kicks back; the panel counts the shot and pulses.
        platform::TweenArgs kick;
        kick.time = 0.3f;
        kick.easeType = "easeOutBack";
        kick.value = {1.15f, 1.15f, 1};
        e.tweens().ScaleFrom(barrel, kick);
        platform::TweenArgs pulse;
        pulse.time = 0.3f;
        pulse.easeType = "easeOutQuad";
        pulse.value = {1.2f, 1.2f, 1};
        e.tweens().ScaleFrom(panel, pulse);
        e.prefs().SetInt(kShotsKey, e.prefs().GetInt(kShotsKey) + 1);
        ShowCount();

        loadedColour = e.random().Range(0, 8);
        if (auto* o = loaded.Get()) o->GetComponent<SpriteRenderer>()->texture = "ball_" + std::to_string(loadedColour);
    }

    // The panel's number: the shots fired over every run (kept in the preferences).
    void ShowCount() {
        GameObject* d = digits.Get();
        if (!d) return;
        std::string text = std::to_string(std::clamp(engine().prefs().GetInt(kShotsKey), 0, 99999));
        auto kids = d->children();
        for (size_t i = 0; i < kids.size(); ++i) {
            auto* r = kids[i]->GetComponent<SpriteRenderer>();
            // Right-aligned in five places.
            size_t from = kids.size() - text.size();
            r->visible = i >= from;
            if (r->visible) r->uv = Cell(text[i - from] - '0', 10, 1);
        }
    }
};

// --- Touch surface

// Everything not covered by the panel: drag to aim, lift to fire.
class AimSurface : public platform::Component {
    BROADSIDE_NO_HANDLERS(AimSurface, platform::Component)
public:
    platform::Ref<SandboxScene> scene;
    void OnTouchDown(const platform::TouchPoint&) override { AimAtPointer(); }
    void OnTouchDrag(const platform::TouchPoint&) override { AimAtPointer(); }
    void OnTouchUp(const platform::TouchPoint&) override {
        AimAtPointer();
        if (scene) scene->Fire();
    }

private:
    void AimAtPointer() {
        const auto& in = engine().input();
        if (scene) scene->Aim(CoordinateSystem::SceneToFlash(engine().camera().ScreenToWorld(in.pixelX, in.pixelY)));
    }
};

// Ring radii and the ball spacing that seat `count` balls (shrinking the
// balls when the rings would overflow).
void RingPlan(int count, float& spacing, std::vector<std::pair<float, int>>& rings) {
    spacing = 40;
    for (;;) {
        rings.clear();
        int capacity = 0;
        for (float r = kOuterRing; r >= 50; r -= spacing * 1.1f) {
            int n = static_cast<int>(2 * kPi * r / spacing);
            rings.emplace_back(r, n);
            capacity += n;
        }
        if (capacity >= count || spacing < 6) return;
        spacing *= 0.95f;
    }
}

}  // namespace

// --- Build

void Build(platform::Engine& engine, const Options& options) {
    auto& scene = engine.scene();
    engine.sortingLayers().Register({"Background", "Balls", "Cannon", "Shots", "UI"});

    GameObject& root = scene.Create("Sandbox");
    auto* sandbox = root.AddComponent<SandboxScene>();
    auto& audio = engine.audio();
    sandbox->shoot = audio.LoadClip("sound_4");
    sandbox->pop = audio.LoadClip("sound_6");
    sandbox->music = audio.LoadClip("music");
    sandbox->player = audio.CreatePlayer();
    audio.PlayMusic(sandbox->music, 0.35f);

    // Backdrop: the picture, or without it a plain sea wide enough for any crop.
    int bgW = 0, bgH = 0;
    if (!engine.renderer() || !engine.renderer()->TextureSize("bg_25", bgW, bgH)) {
        GameObject& sea = scene.Create("Sea", &root);
        AddQuad(sea, "", 1200, 700, "Background", 0, {0.05f, 0.18f, 0.30f, 1});
        sandbox->sea = sea.ref();
    }
    GameObject& bg = scene.Create("Background", &root);
    AddQuad(bg, "bg_25", 808, 488, "Background", 1);
    sandbox->background = bg.ref();

    // Rings of balls, grouped by colour so each colour draws as one batch.
    GameObject& rings = scene.Create("Rings", &root);
    sandbox->rings = rings.ref();
    float spacing = 40;
    std::vector<std::pair<float, int>> plan;
    RingPlan(std::max(0, options.balls), spacing, plan);
    sandbox->ballDesign = spacing;
    int made = 0;
    for (size_t ring = 0; ring < plan.size() && made < options.balls; ++ring) {
        auto [radius, capacity] = plan[ring];
        const int onRing = std::min(capacity, options.balls - made);
        for (int i = 0; i < onRing; ++i, ++made) {
            const int colour = made % 8;
            GameObject& ball = rings.scene().Create("Ball", &rings);
            auto* r = AddQuad(ball, "ball_" + std::to_string(colour), spacing, spacing, "Balls", colour);
            r->uv = Cell(0, 4, 4);
            sandbox->balls.push_back({ball.ref(), r, radius, 2 * kPi * i / capacity, ring % 2 ? -1.0f : 1.0f});
        }
    }

    // The cannon: base, the loaded ball showing through the open turret, the barrel.
    GameObject& cannon = scene.Create("Cannon", &root);
    sandbox->cannon = cannon.ref();
    GameObject& base = scene.Create("Base", &cannon);
    AddQuad(base, "cannon_base", 100, 100, "Cannon", 0);
    GameObject& loaded = scene.Create("Loaded", &cannon);
    AddQuad(loaded, "ball_0", 36, 36, "Cannon", 1)->uv = Cell(0, 4, 4);
    sandbox->loaded = loaded.ref();
    GameObject& barrel = scene.Create("Barrel", &cannon);
    AddQuad(barrel, "cannon", 120, 120, "Cannon", 2);
    sandbox->barrel = barrel.ref();

    // Pins at the visible edges (see Sandbox.h).
    auto pin = [&](const char* name, Color c, float w, float h) {
        GameObject& o = scene.Create(name, &root);
        AddQuad(o, "", w, h, "UI", 0, c);
        return o.ref();
    };
    sandbox->leftPin = pin("LeftPin", {1, 0, 0, 1}, 16, 16);
    sandbox->rightPin = pin("RightPin", {0, 0, 1, 1}, 16, 16);
    sandbox->edgePin = pin("EdgePin", {0, 1, 0, 1}, 16, 16);
    sandbox->topPin = pin("TopPin", {1, 0, 1, 1}, 12, 12);

    // The panel: a score frame counting the shots, draggable.
    GameObject& panel = scene.Create("Panel", &root);
    AddQuad(panel, "frame_score", 180, 36, "UI", 1);
    auto* box = panel.AddComponent<platform::Collider2D>();
    box->size = {1.8f, 0.36f, 0};
    panel.AddComponent<DragPanel>();
    sandbox->panel = panel.ref();
    GameObject& digits = scene.Create("Digits", &panel);
    digits.SetLocalPosition({0.40f, 0, 0});
    for (int i = 0; i < 5; ++i) {
        GameObject& d = scene.Create("Digit", &digits);
        AddQuad(d, "digits_LevelScore", 20, 28, "UI", 2);
        d.SetLocalPosition({(i - 2) * 0.18f, 0, 0});
    }
    sandbox->digits = digits.ref();
    sandbox->ShowCount();

    // Touches anywhere else aim and fire.
    GameObject& surface = scene.Create("TouchSurface", &root);
    auto* area = surface.AddComponent<platform::Collider2D>();
    area->size = {40, 40, 0};
    surface.AddComponent<AimSurface>()->scene = sandbox->SelfRef<SandboxScene>();

    // The screen fit sits on the camera and refits on every resize; the
    // layout follows each fit.
    auto* fit = engine.cameraObject().AddComponent<ScreenAdaptation>();
    fit->addEventListener(BaseEvent::CHANGED, EventHandlerFunction(sandbox, &SandboxScene::OnScreenChanged));
    fit->init();
    sandbox->Relayout();
}

}  // namespace sandbox
