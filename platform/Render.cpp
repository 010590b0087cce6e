/*
 * Works out what sprites and particles show before the draw list is gathered. An animator's
 * parameters choose a state, the state and the engine's clock choose a frame, and the frame is
 * written into the SpriteRenderer on the same object. An emitter spawns its burst in Start, then
 * adds, moves and drops particles in Update. Texture ids come from one table shared by the whole
 * process.
 */
#include "platform/Render.h"

#include <algorithm>
#include <unordered_map>

#include "platform/Engine.h"

namespace platform {

// --- Sorting layers

SortingLayers::SortingLayers() : names_{"Default"} {}

// Names already present are skipped, so existing indexes never shift. The version rises even then,
// which makes cached indexes be looked up again.
void SortingLayers::Register(const std::vector<std::string>& namesInDrawOrder) {
    for (auto& n : namesInDrawOrder)
        if (std::find(names_.begin(), names_.end(), n) == names_.end()) names_.push_back(n);
    ++version_;
}

// --- Texture names as numbers

namespace {
struct TextureNameHash {
    using is_transparent = void;
    // One hash for stored strings and views lets find take a string_view without building a
    // string.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

TextureId InternTexture(std::string_view name) {
    if (name.empty()) return 0;
    static std::unordered_map<std::string, TextureId, TextureNameHash, std::equal_to<>> ids;
    if (auto it = ids.find(name); it != ids.end()) return it->second;
    // Ids start at 1 and entries are never erased, so this never yields an id already in use.
    const auto id = static_cast<TextureId>(ids.size() + 1);
    ids.emplace(std::string(name), id);
    return id;
}

int SortingLayers::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return 0;
}

// --- Animator

void Animator::SetInteger(std::string_view name, int value) {
    for (auto& [k, v] : params_) {
        if (k == name) {
            if (v == value) return;
            v = value;
            Apply();
            return;
        }
    }
    params_.emplace_back(std::string(name), value);
    Apply();
}

int Animator::GetInteger(std::string_view name) const {
    for (auto& [k, v] : params_)
        if (k == name) return v;
    // An unset parameter reads as 0, so a state with equals 0 can match before anything is set.
    return 0;
}

void Animator::SetBool(std::string_view name, bool value) { SetInteger(name, value ? 1 : 0); }
bool Animator::GetBool(std::string_view name) const { return GetInteger(name) != 0; }

const AnimatorState* Animator::CurrentState() const {
    return stateIndex_ >= 0 && stateIndex_ < static_cast<int>(states.size()) ? &states[stateIndex_] : nullptr;
}

// Picks the first state whose condition holds; restarts its frames when it changes.
void Animator::Apply() {
    int pick = -1;
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (s.parameter.empty() || GetInteger(s.parameter) == s.equals) {
            pick = static_cast<int>(i);
            break;
        }
    }
    // Only a change of state resets the clock. Picking the same state again keeps its run going,
    // which lets Update call Apply for each new frame.
    if (pick != stateIndex_) {
        stateIndex_ = pick;
        frame_ = 0;
        stateStart_ = gameObject().engine().Now();
        WakeUpdate();
    }
    const AnimatorState* s = CurrentState();
    if (!s || s->frames.empty()) return;
    if (auto* r = gameObject().GetComponent<SpriteRenderer>()) {
        const SpriteFrame& f = s->frames[std::min<size_t>(frame_, s->frames.size() - 1)];
        // A frame without a texture name keeps the current texture and changes only the uv
        // rectangle.
        if (!f.texture.empty()) r->texture = f.texture;
        r->uv = f.uv;
    }
}

void Animator::Update() {
    // While no state matches, this is tried again on each update, since the animator does not go
    // to sleep.
    if (stateIndex_ < 0) Apply();
    const AnimatorState* s = CurrentState();
    if (!s) return;
    if (s->frames.size() <= 1 || s->fps <= 0) {
        // A still picture until the state changes (Apply wakes the animator).
        SleepUpdate();
        return;
    }
    double elapsed = engine().Now() - stateStart_;
    int n = static_cast<int>(s->frames.size());
    int f = static_cast<int>(elapsed * s->fps);
    // At 12 fps, 0.5 s gives f = 6; with four frames a loop shows 6 % 4 = 2, while a single run
    // stays on 3.
    f = s->loop ? f % n : std::min(f, n - 1);
    if (f != frame_) {
        frame_ = f;
        Apply();
    }
    // A run that has reached its last frame shows it until the state changes.
    if (!s->loop && f == n - 1) SleepUpdate();
}

// --- Particles

bool ParticleEmitter::Finished() const {
    bool emitting = settings.ratePerSecond > 0 && lastTime_ - startTime_ < settings.duration;
    return particles_.empty() && !emitting && emitted_ >= 0;
}

void ParticleEmitter::Start() {
    startTime_ = lastTime_ = engine().Now();
    Random& rnd = engine().decorRandom();
    auto spawn = [&]() {
        Particle p;
        p.position = gameObject().position();
        // With angle 90 and spread 360, a draw of 0.75 gives 90 + 0.25 * 360 = 180 degrees.
        float ang = (settings.angleDegrees + (rnd.Value() - 0.5f) * settings.spreadDegrees) * 3.14159265f / 180.0f;
        float sp = rnd.Range(settings.speedMin, settings.speedMax);
        p.velocity = {std::cos(ang) * sp, std::sin(ang) * sp, 0};
        p.life = std::max(0.05f, settings.lifetime + (rnd.Value() - 0.5f) * 2 * settings.lifetimeJitter);
        particles_.push_back(p);
    };
    particles_.reserve(static_cast<size_t>(settings.burstCount + settings.ratePerSecond * settings.duration + 1));
    for (int i = 0; i < settings.burstCount; ++i) spawn();
    spawnFn_ = spawn;
}

void ParticleEmitter::Update() {
    double now = engine().Now();
    float dt = static_cast<float>(now - lastTime_);
    lastTime_ = now;
    if (settings.ratePerSecond > 0 && now - startTime_ < settings.duration) {
        // The fraction carries over: at 10 per second, 0.25 s adds 2.5, so two spawn and 0.5 waits
        // for the next frame.
        emitted_ += settings.ratePerSecond * dt;
        while (emitted_ >= 1) {
            emitted_ -= 1;
            if (spawnFn_) spawnFn_();
        }
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + settings.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (settings.destroyWhenDone && Finished() && now > startTime_) scene().Destroy(&gameObject());
}

void SetSortingLayerTree(GameObject& object, std::string_view layer, std::optional<int> order) {
    for (auto& c : object.components())
        if (auto* r = dynamic_cast<SpriteRenderer*>(c.get())) {
            r->sortingLayer = std::string(layer);
            // Without an order each renderer keeps its own, so their stacking within the layer
            // stays.
            if (order) r->sortingOrder = *order;
        }
    for (GameObject* child : object.children()) SetSortingLayerTree(*child, layer, order);
}

}  // namespace platform
