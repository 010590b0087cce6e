#pragma once
// --- Tweening
// Move, scale, fade or shake an object to or from a value over a time, after
// a delay, along a named curve (default "easeOutExpo"), or move it along a
// smooth Catmull-Rom path through points at a speed. Start and complete
// callbacks are calls by name on a target object (default: the tweened
// object) with a Params map or one string. A new tween identical to one still
// running on the same object is dropped. Tweens step after the late pass on
// the game clock; a tween whose object is destroyed ends silently.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Types.h"
#include "platform/Value.h"

namespace platform {

class Engine;

enum class TweenKind { MoveTo, MoveFrom, MovePath, ScaleTo, ScaleFrom, FadeTo, FadeFrom, ShakePosition, ShakeScale, ValueTo };

struct TweenCallback {
    std::string method;            // "" = none
    ObjectRef target;              // empty = the tweened object
    std::optional<Params> params;
    std::optional<std::string> text;
    bool operator==(const TweenCallback&) const = default;
};

struct TweenArgs {
    float time = 1;                // seconds (MovePath: ignored when speed > 0)
    float delay = 0;
    std::string easeType = "easeOutExpo";
    bool isLocal = false;          // positions relative to the parent
    Vec3 value{};                  // target (To), origin (From), amount (Shake); Fade uses value.x as alpha
    std::vector<Vec3> path;        // MovePath points (the object's start is prepended when movetopath)
    bool moveToPath = true;        // MovePath: start from the current position
    float speed = 0;               // MovePath: scene units per second (0 = use time)
    bool fadeChildren = true;      // Fade: also every child's renderers
    float from = 0, to = 0;        // ValueTo: the number animated
    TweenCallback onStart, onComplete;
    TweenCallback onUpdate;        // ValueTo: called each step with Params {"value": float}
    bool operator==(const TweenArgs&) const = default;
};

class Tweens {
public:
    explicit Tweens(Engine& engine);
    ~Tweens();

    // Returns false when an identical tween already runs on the object.
    bool Start(ObjectRef object, TweenKind kind, const TweenArgs& args);
    bool MoveTo(ObjectRef o, const TweenArgs& a) { return Start(o, TweenKind::MoveTo, a); }
    bool MoveFrom(ObjectRef o, const TweenArgs& a) { return Start(o, TweenKind::MoveFrom, a); }
    bool MovePath(ObjectRef o, const TweenArgs& a) { return Start(o, TweenKind::MovePath, a); }
    bool ScaleTo(ObjectRef o, const TweenArgs& a) { return Start(o, TweenKind::ScaleTo, a); }
    bool ScaleFrom(ObjectRef o, const TweenArgs& a) { return Start(o, TweenKind::ScaleFrom, a); }
    bool FadeTo(ObjectRef o, const TweenArgs& a) { return Start(o, TweenKind::FadeTo, a); }
    bool FadeFrom(ObjectRef o, const TweenArgs& a) { return Start(o, TweenKind::FadeFrom, a); }
    bool ShakePosition(ObjectRef o, const TweenArgs& a) { return Start(o, TweenKind::ShakePosition, a); }
    bool ShakeScale(ObjectRef o, const TweenArgs& a) { return Start(o, TweenKind::ShakeScale, a); }
    bool ValueTo(ObjectRef o, const TweenArgs& a) { return Start(o, TweenKind::ValueTo, a); }

    // Stops every tween on the object (no complete call).
    void Stop(ObjectRef object);
    int RunningCount(ObjectRef object) const;
    int RunningCount() const;

    // Advances every tween to the engine's current time (called by Engine::Frame).
    void Step();

    // A point on the Catmull-Rom curve through `points` at fraction t (0..1 over the whole path).
    static Vec3 PathPoint(const std::vector<Vec3>& points, float t);
    static float PathLength(const std::vector<Vec3>& points);

private:
    struct Running;
    void Begin(Running& r, GameObject& o);
    void Apply(Running& r, GameObject& o, float t, bool finished);
    Engine& engine_;
    std::vector<std::unique_ptr<Running>> running_;
};

}  // namespace platform
