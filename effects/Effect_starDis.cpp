/*
 * Gives a spark its random size, speed and spin, then moves it tick by tick until it has shrunk
 * away. init starts from the object's current position, so the creator must place the object
 * first. The fields set there are the whole state that UpdateEffectBegin advances.
 */
#include "effects/Effect_starDis.h"

#include <cmath>
#include <string>

#include "foundation/Utility.h"
#include "platform/Engine.h"

void Effect_starDis::init(const platform::Params& Para) {
    platform::Random& rnd = engine().decorRandom();
    const float scaleBegin = Para.GetFloat("Scale_begin", 0.25f);
    // Up to half the base either way: the default 0.25 gives 0.125 to 0.375.
    Scale = scaleBegin + rnd.Range(-scaleBegin / 2, scaleBegin / 2);

    const int type = Para.GetInt("Type", 0);
    if (type >= 0 && type < static_cast<int>(Bg.size()) && engine().templates().Has(Bg[static_cast<size_t>(type)])) {
        platform::GameObject& picture = engine().templates().Instantiate(Bg[static_cast<size_t>(type)], &gameObject());
        const platform::Vec3 at = gameObject().position();
        picture.SetPosition({at.x, at.y, 0});
        BG = picture.ref();
    } else {
        engine().log().Write("Effect_starDis: no spark picture for type " + std::to_string(type));
    }

    // The fixed 0.02 makes the spark shrink even when Scale_Cha is 0, and shrinking is what ends
    // it. The defaults lose 0.02 to 0.18 a tick.
    Scale_add = rnd.Range(0.0f, Para.GetFloat("Scale_Cha", 0.16f)) + 0.02f;
    if (Para.Has("power_direct")) {
        power_direct = Para.GetInt("power_direct", power_direct);
        pos_add = Para.GetFloat("power_add", pos_add);
    }
    const float extra = rnd.Range(0.0f, std::fabs(pos_add) / 2);
    // The extra takes the sign of the movement, so it speeds the spark up by at most half and
    // never turns it: -0.04 becomes -0.04 to -0.06.
    pos_add += pos_add < 0 ? -extra : extra;
    Rot_add = 8 + rnd.Range(1.0f, 6.0f);

    gameObject().SetLocalScale({Scale, Scale, Scale});

    // With the default 5, draws 0 to 5 drop the spark and 6 to 9 keep it. A dropped spark returns
    // before the frame handler is registered.
    if (Utility::randRange(rnd, 0, 9) <= Para.GetInt("ShowPer", 5)) {
        Dispose();
        return;
    }

    const float u = rnd.Range(0.0f, 1.0f), v = rnd.Range(0.0f, 1.0f);
    platform::Vec3 p = gameObject().position();
    p.x += 0.3f * std::sin(u * 3.14159265f);
    p.y += 0.3f * std::sin(v * 3.14159265f);
    gameObject().SetPosition(p);
    // Read after the scatter, so the first tick continues from where the spark stands instead of
    // jumping back.
    pos_tmp = power_direct == 1 ? p.y : p.x;

    onEnterFrame("UpdateEffectBegin");
}

void Effect_starDis::UpdateEffectBegin() {
    pos_tmp += pos_add;
    platform::Vec3 p = gameObject().position();
    if (power_direct == 1)
        p.y = pos_tmp;
    else
        p.x = pos_tmp;
    p.z = 0;
    gameObject().SetPosition(p);
    Rot += Rot_add;
    gameObject().SetRotation(Rot);
    Scale -= Scale_add;
    gameObject().SetLocalScale({Scale, Scale, Scale});
    if (Scale < 0.01f) Dispose();
}
