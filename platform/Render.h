#pragma once
// --- Drawing data
// What an object shows. Nothing here draws: the engine gathers a draw list
// each frame (Engine::CollectDrawList) and a backend (SDL, offscreen, or none
// in tests) turns it into pixels.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"
#include "platform/Types.h"

namespace platform {

// Sorting layers are drawn in registration order; within a layer by order,
// then by creation. Unknown names fall into "Default" (index 0).
class SortingLayers {
public:
    SortingLayers();
    void Register(const std::vector<std::string>& namesInDrawOrder);  // appended after "Default"
    int IndexOf(std::string_view name) const;
    const std::vector<std::string>& Names() const { return names_; }
    // Goes up whenever a layer is added (what a cached IndexOf may have missed).
    uint32_t version() const { return version_; }

private:
    std::vector<std::string> names_;
    uint32_t version_ = 1;
};

// A texture name as a small number, the same in every engine and renderer
// of the process (game thread only). 0 stands for no texture.
using TextureId = uint32_t;
TextureId InternTexture(std::string_view name);

// A textured quad centred on its object (pivot 0.5, 0.5 unless set).
class SpriteRenderer : public Component {
    BROADSIDE_NO_HANDLERS(SpriteRenderer, Component)
public:
    SpriteRenderer() { drawKind_ = DrawKind::Sprite; }
    std::string texture;          // asset name, e.g. "ball_3"; empty draws a plain tinted quad
    UvRect uv;                    // sub-rectangle of the texture (sprite sheets)
    Vec3 size{1, 1, 0};           // quad size in scene units before the object's scale
    Vec3 pivot{0.5f, 0.5f, 0};    // 0,0 = top-left of the quad, 1,1 = bottom-right
    Color color;                  // tint and alpha (the material colour)
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    bool flipX = false;
    bool visible = true;          // the renderer's own enabled flag

    // Texture offset and tiling as materials have them: the shown rectangle is
    // (offset, tiling) in uv units.
    void SetTextureOffset(float u, float v) { uv.u = u; uv.v = v; }
    void SetTextureScale(float w, float h) { uv.w = w; uv.h = h; }

    // `texture` as a TextureId and `sortingLayer` as its index, worked out
    // again only when the text has changed since the last frame drawn.
    TextureId textureId() const {
        if (seenTexture_ != texture) {
            seenTexture_ = texture;
            textureId_ = InternTexture(texture);
        }
        return textureId_;
    }
    int layerIndex(const SortingLayers& layers) const {
        if (layerVersion_ != layers.version() || seenLayer_ != sortingLayer) {
            seenLayer_ = sortingLayer;
            layerVersion_ = layers.version();
            layerIndex_ = layers.IndexOf(sortingLayer);
        }
        return layerIndex_;
    }

private:
    mutable std::string seenTexture_, seenLayer_;
    mutable TextureId textureId_ = 0;
    mutable int layerIndex_ = 0;
    mutable uint32_t layerVersion_ = 0;
};

// Puts every sprite renderer of `object` and of all its children in `layer`,
// and at `order` when one is given (a window over a page, a header display).
void SetSortingLayerTree(GameObject& object, std::string_view layer, std::optional<int> order = std::nullopt);

// One frame of an animation: a texture and the sub-rectangle shown.
struct SpriteFrame {
    std::string texture;
    UvRect uv;
};

// An animation state: shown while its condition holds (the first matching
// state wins; a state with an empty parameter always matches).
struct AnimatorState {
    std::string name;
    std::string parameter;        // int or bool parameter tested; "" = default state
    int equals = 0;               // value the parameter must have (bools: 0/1)
    std::vector<SpriteFrame> frames;
    float fps = 12;
    bool loop = true;
};

// Integer and boolean parameters that select what the object's SpriteRenderer
// shows. The animator advances its frames in the frame pass on the game clock;
// while its state shows one still frame (or a run that has ended) it leaves
// the pass until a parameter change picks another state. `states` are set
// when the object is made.
class Animator : public Component {
    BROADSIDE_NO_HANDLERS(Animator, Component)
public:
    std::vector<AnimatorState> states;

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // The state currently shown, or nullptr.
    const AnimatorState* CurrentState() const;

    void Update() override;

private:
    void Apply();
    std::vector<std::pair<std::string, int>> params_;
    int stateIndex_ = -1;
    int frame_ = 0;
    double stateStart_ = 0;
};

// A simple particle effect: a burst (and/or a steady rate) of textured
// particles with a lifetime, an initial speed in a cone, gravity, and a size
// and alpha that fade over the lifetime. Deterministic: uses the engine's random.
struct ParticleSettings {
    std::string texture;
    int burstCount = 20;
    float ratePerSecond = 0;
    float duration = 1;            // emission time for the rate
    float lifetime = 0.8f;
    float lifetimeJitter = 0.3f;
    float speedMin = 1, speedMax = 3;  // scene units per second
    float angleDegrees = 90;       // cone centre, counter-clockwise from +x
    float spreadDegrees = 360;
    Vec3 gravity{0, -4, 0};
    float startSize = 0.2f, endSize = 0.05f;
    Color startColor, endColor{1, 1, 1, 0};
    std::string sortingLayer = "particle";
    int sortingOrder = 0;
    bool destroyWhenDone = true;   // the object removes itself when all particles died
};

class ParticleEmitter : public Component {
    BROADSIDE_NO_HANDLERS(ParticleEmitter, Component)
public:
    ParticleEmitter() { drawKind_ = DrawKind::Particles; }
    ParticleSettings settings;
    struct Particle {
        Vec3 position, velocity;
        float age = 0, life = 1;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    bool Finished() const;

    void Start() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    std::function<void()> spawnFn_;
    double startTime_ = 0, lastTime_ = 0;
    float emitted_ = 0;
};

// One quad of the draw list, already in world (scene) space.
struct DrawItem {
    std::string_view texture;      // points into the renderer (valid during the frame)
    TextureId textureId = 0;       // the same name as a number (0: look it up by name)
    UvRect uv;
    Vec3 center;                   // world position of the quad's centre
    float width = 1, height = 1;   // world size
    float rotation = 0;            // degrees counter-clockwise
    Color color;
    bool flipX = false;
    int layer = 0, order = 0;
    uint64_t seq = 0;
};

// What the camera shows, for a backend: the visible scene rectangle and the
// viewport in pixels (letterboxed to the camera's aspect).
struct ViewInfo {
    float left = -4, right = 4, bottom = -2.4f, top = 2.4f;  // scene units
    int viewportX = 0, viewportY = 0, viewportW = 800, viewportH = 480;
    int screenW = 800, screenH = 480;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const ViewInfo& view, const std::vector<DrawItem>& items) = 0;
    // Size in pixels of a known texture; false when the backend lacks it.
    virtual bool TextureSize(std::string_view texture, int& w, int& h) const = 0;
    // Registers an RGBA picture (downloaded at run time) under a name.
    virtual void AddTexture(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) = 0;
};

}  // namespace platform
