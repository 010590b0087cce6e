#include "gameplay/Hole.h"

#include "foundation/Utility.h"
#include "platform/Engine.h"

void Hole::init() {
    const int variant = Utility::randRange(engine().decorRandom(), 0, 1);
    const std::string& link = Hole_link[static_cast<size_t>(variant)];
    if (bg) scene().Destroy(bg);
    bg = {};
    if (!link.empty() && engine().templates().Has(link))
        bg = engine().templates().Instantiate(link, &gameObject()).ref();
}

void Hole::Dispose() {
    if (bg) scene().Destroy(bg);
    bg = {};
    BaseSprite::Dispose();
}
