/*
 * Moves, scales, fades and shakes objects over time, or feeds a changing number to a callback.
 * Start queues a Running entry, and the From kinds displace the object right there. Step takes the
 * entries whose delay is over, lets Begin read the start values once, and has Apply set the object
 * for the elapsed fraction. Stop and completion only mark an entry done; Step erases the marked
 * ones after its loop, because callbacks may start or stop tweens while it runs.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Ease.h"
#include "platform/Engine.h"

namespace platform {

// One queued tween. Depending on the kind, the end value is read in Start or in Begin, so from, to
// and points can be relied on only once begun is set.
struct Tweens::Running {
    ObjectRef object;
    TweenKind kind;
    TweenArgs args;
    ease::Curve curve = ease::easeOutExpo;
    double startAt = 0;
    float duration = 0;
    bool begun = false;
    bool done = false;
    Vec3 from, to;                 // positions or scales
    float alphaFrom = 1, alphaTo = 1;
    std::vector<Vec3> points;      // MovePath
};

namespace {

// Writes one alpha over the whole subtree, so differing alphas in it are not preserved.
void SetAlphaTree(GameObject& o, float a, bool children) {
    if (auto* r = o.GetComponent<SpriteRenderer>()) r->color.a = a;
    if (!children) return;
    for (GameObject* c : o.children()) SetAlphaTree(*c, a, true);
}

float CurrentAlpha(GameObject& o) {
    if (auto* r = o.GetComponent<SpriteRenderer>()) return r->color.a;
    if (auto* r = o.GetComponentInChildren<SpriteRenderer>()) return r->color.a;
    return 1;
}

Vec3 Lerp3(ease::Curve f, Vec3 a, Vec3 b, float t) { return {f(a.x, b.x, t), f(a.y, b.y, t), f(a.z, b.z, t)}; }

void Fire(Engine& engine, const TweenCallback& cb, ObjectRef self) {
    if (cb.method.empty()) return;
    // An empty target means the tween's own object. A named target that has since been destroyed
    // drops the message instead of falling back to that object.
    GameObject* target = cb.target.IsEmpty() ? self.Get() : cb.target.Get();
    if (!target) return;
    if (cb.params)
        target->SendMessage(cb.method, CallArg::Of(&*cb.params));
    else if (cb.text)
        target->SendMessage(cb.method, CallArg::Of(&*cb.text));
    else
        target->SendMessage(cb.method, CallArg::None());
    (void)engine;
}

}  // namespace

Tweens::Tweens(Engine& engine) : engine_(engine) {}
// Defined here, where Running is complete, as unique_ptr needs to delete it.
Tweens::~Tweens() = default;

bool Tweens::Start(ObjectRef object, TweenKind kind, const TweenArgs& args) {
    GameObject* o = object.Get();
    if (!o) return false;
    // An identical tween still waiting or running is left alone. Queuing a MoveFrom twice would
    // read the already displaced position as its destination.
    for (auto& r : running_)
        if (!r->done && r->object == object && r->kind == kind && r->args == args) return false;
    auto r = std::make_unique<Running>();
    r->object = object;
    r->kind = kind;
    r->args = args;
    if (auto c = ease::ByName(args.easeType)) r->curve = c;
    r->startAt = engine_.Now() + std::max(0.0f, args.delay);
    r->duration = std::max(0.0f, args.time);
    // "From" tweens jump to their origin at once, as players expect from a pop-in.
    if (kind == TweenKind::MoveFrom) {
        r->to = args.isLocal ? o->localPosition() : o->position();
        if (args.isLocal)
            o->SetLocalPosition(args.value);
        else
            o->SetPosition(args.value);
    } else if (kind == TweenKind::ScaleFrom) {
        r->to = o->localScale();
        o->SetLocalScale(args.value);
    } else if (kind == TweenKind::FadeFrom) {
        r->alphaTo = CurrentAlpha(*o);
        SetAlphaTree(*o, args.value.x, args.fadeChildren);
    }
    running_.push_back(std::move(r));
    return true;
}

void Tweens::Stop(ObjectRef object) {
    // Marks instead of erasing, since a callback may call this while Step walks the list by index.
    for (auto& r : running_)
        if (r->object == object) r->done = true;
}

int Tweens::RunningCount(ObjectRef object) const {
    int n = 0;
    for (auto& r : running_)
        if (!r->done && r->object == object) ++n;
    return n;
}

int Tweens::RunningCount() const {
    int n = 0;
    for (auto& r : running_)
        if (!r->done && r->object.Get()) ++n;
    return n;
}

float Tweens::PathLength(const std::vector<Vec3>& points) {
    if (points.size() < 2) return 0;
    // Sixteen chords per point approximate the curve, so bends measure slightly short. Points at x
    // = 0 and x = 4 give 4, which at speed 2 becomes a duration of 2 in Begin.
    const int samples = static_cast<int>(points.size()) * 16;
    float len = 0;
    Vec3 prev = PathPoint(points, 0);
    for (int i = 1; i <= samples; ++i) {
        Vec3 p = PathPoint(points, static_cast<float>(i) / samples);
        Vec3 d = p - prev;
        len += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        prev = p;
    }
    return len;
}

// Centripetal-free uniform Catmull-Rom through every point, with the ends
// mirrored so the curve starts and stops on the first and last point.
Vec3 Tweens::PathPoint(const std::vector<Vec3>& pts, float t) {
    if (pts.empty()) return {};
    if (pts.size() == 1) return pts[0];
    t = std::clamp(t, 0.0f, 1.0f);
    const int segments = static_cast<int>(pts.size()) - 1;
    // Each segment gets an equal share of t, whatever its length. With four points, t = 1 would
    // give segment 3, so the cap turns it into segment 2 at u = 1, the last point.
    int seg = std::min(static_cast<int>(t * segments), segments - 1);
    float u = t * segments - seg;
    auto at = [&](int i) -> Vec3 {
        // The mirrored neighbours need two points, which the returns above ensure. Points 0 and 4
        // get -4 before and 8 after.
        if (i < 0) return pts[0] + (pts[0] - pts[1]);
        if (i > segments) return pts[segments] + (pts[segments] - pts[segments - 1]);
        return pts[i];
    };
    Vec3 p0 = at(seg - 1), p1 = at(seg), p2 = at(seg + 1), p3 = at(seg + 2);
    float u2 = u * u, u3 = u2 * u;
    auto cr = [&](float a, float b, float c, float d) {
        // Gives b at u = 0 and c at u = 1, so neighbouring segments meet on their shared point.
        return 0.5f * ((-a + 3 * b - 3 * c + d) * u3 + (2 * a - 5 * b + 4 * c - d) * u2 + (-a + c) * u + 2 * b);
    };
    return {cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y), cr(p0.z, p1.z, p2.z, p3.z)};
}

// --- The step
// A tween's first step after its delay takes its start value from the object
// as it is now (so a tween queued behind another starts where that one ended).
void Tweens::Begin(Running& r, GameObject& o) {
    const TweenArgs& a = r.args;
    switch (r.kind) {
        case TweenKind::MoveTo:
            r.from = a.isLocal ? o.localPosition() : o.position();
            r.to = a.value;
            break;
        case TweenKind::MoveFrom:
            // The end value was stored by Start before the jump; the object no longer shows it
            // here.
            r.from = a.value;
            break;
        case TweenKind::MovePath:
            r.points.clear();
            if (a.moveToPath) r.points.push_back(a.isLocal ? o.localPosition() : o.position());
            r.points.insert(r.points.end(), a.path.begin(), a.path.end());
            // A positive speed overrides the given time. Step works out its fraction after Begin,
            // so the new duration already holds on the first step.
            if (a.speed > 0) r.duration = PathLength(r.points) / a.speed;
            break;
        case TweenKind::ScaleTo:
            r.from = o.localScale();
            r.to = a.value;
            break;
        case TweenKind::ScaleFrom:
            r.from = a.value;
            break;
        case TweenKind::FadeTo:
            r.alphaFrom = CurrentAlpha(o);
            r.alphaTo = a.value.x;
            break;
        case TweenKind::FadeFrom:
            r.alphaFrom = a.value.x;
            break;
        case TweenKind::ShakePosition:
            r.from = a.isLocal ? o.localPosition() : o.position();
            break;
        case TweenKind::ShakeScale:
            r.from = o.localScale();
            break;
        case TweenKind::ValueTo:
            break;
    }
}

// Sets the object to the tween's value at fraction t (0 ... 1) of its time;
// `finished` puts it exactly on the end value.
void Tweens::Apply(Running& r, GameObject& o, float t, bool finished) {
    const TweenArgs& a = r.args;
    auto setPos = [&](Vec3 p) {
        if (a.isLocal)
            o.SetLocalPosition(p);
        else
            o.SetPosition(p);
    };
    switch (r.kind) {
        case TweenKind::MoveTo:
        case TweenKind::MoveFrom:
            setPos(finished ? r.to : Lerp3(r.curve, r.from, r.to, t));
            break;
        case TweenKind::MovePath:
            setPos(PathPoint(r.points, finished ? 1.0f : r.curve(0, 1, t)));
            break;
        case TweenKind::ScaleTo:
        case TweenKind::ScaleFrom:
            o.SetLocalScale(finished ? r.to : Lerp3(r.curve, r.from, r.to, t));
            break;
        case TweenKind::FadeTo:
        case TweenKind::FadeFrom:
            SetAlphaTree(o, finished ? r.alphaTo : r.curve(r.alphaFrom, r.alphaTo, t), a.fadeChildren);
            break;
        case TweenKind::ShakePosition:
        case TweenKind::ShakeScale: {
            // The shake dies down over the tween's time and ends on the start value.
            Vec3 p = r.from;
            if (!finished) {
                Random& rnd = engine_.decorRandom();
                const float k = 1 - t;
                // Offsets are taken from r.from, not the current value, so they don't add up over
                // steps. With a.value.x = 0.4 and t = 0.75 the x offset stays within 0.1.
                p = {r.from.x + rnd.Range(-a.value.x, a.value.x) * k, r.from.y + rnd.Range(-a.value.y, a.value.y) * k,
                     r.from.z + rnd.Range(-a.value.z, a.value.z) * k};
            }
            if (r.kind == TweenKind::ShakePosition)
                setPos(p);
            else
                o.SetLocalScale(p);
            break;
        }
        case TweenKind::ValueTo: {
            const float v = finished ? a.to : r.curve(a.from, a.to, t);
            if (!a.onUpdate.method.empty()) {
                // A copy, because Start compares args to spot repeats and "value" must not become
                // part of them. Once params are set, Fire sends them and passes over any text.
                TweenCallback cb = a.onUpdate;
                Params p = cb.params.value_or(Params{});
                p.Set("value", v);
                cb.params = std::move(p);
                Fire(engine_, cb, r.object);
            }
            break;
        }
    }
}

void Tweens::Step() {
    const double now = engine_.Now();
    // Tweens started by a callback during this pass wait for the next one.
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        // The entry sits behind a pointer, so this reference survives running_ growing in a
        // callback.
        Running& r = *running_[i];
        if (r.done) continue;
        if (!r.object.Get()) {
            r.done = true;
            continue;
        }
        if (now < r.startAt) continue;
        if (!r.begun) {
            r.begun = true;
            Begin(r, *r.object.Get());
            Fire(engine_, r.args.onStart, r.object);
            if (!r.object.Get()) {   // the start callback destroyed its object
                r.done = true;
                continue;
            }
        }
        // Measured from startAt, not from the first step, so a late frame skips ahead: startAt 2,
        // duration 0.5 and now 2.25 give 0.5. A zero duration finishes at once.
        float t = r.duration > 0 ? static_cast<float>((now - r.startAt) / r.duration) : 1.0f;
        const bool finished = t >= 1;
        t = std::min(t, 1.0f);
        Apply(r, *r.object.Get(), t, finished);
        if (finished) {
            // Marked before onComplete, so that callback can start the same tween again without
            // Start refusing it as a repeat.
            r.done = true;
            Fire(engine_, r.args.onComplete, r.object);
        }
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const auto& r) { return r->done; }),
                   running_.end());
}

}  // namespace platform
