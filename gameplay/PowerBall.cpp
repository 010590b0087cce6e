/*
 * Picks a power-up kind from a roll, stores it and builds its picture once as a child object,
 * which Dispose destroys before the base class cleans up.
 */
#include "gameplay/PowerBall.h"

#include "platform/Engine.h"

const char* PowerBall::KindOf(int roll) {
    switch (roll) {
        case 0: return kBackwards;
        case 1: return kBoom;
        default: return kSlowDown;
    }
}

void PowerBall::init(const std::string& type) {
    Type = type;
    if (bg) return;
    int art = -1;
    if (type == kBackwards) art = 0;
    else if (type == kBoom) art = 1;
    else if (type == kSlowDown) art = 2;
    // Cast to size_t, -1 would index far outside the three links.
    if (art < 0) return;
    const std::string& link = Bouns_link[static_cast<size_t>(art)];
    if (!link.empty() && engine().templates().Has(link))
        bg = engine().templates().Instantiate(link, &gameObject()).ref();
}

void PowerBall::Dispose() {
    if (bg) scene().Destroy(bg);
    bg = {};
    BaseSprite::Dispose();
}
