/*
 * Keeps one art child under the hole and destroys the old one before making the next; without a
 * matching template the hole stays bare.
 */
#include "gameplay/Hole.h"

#include "foundation/Utility.h"
#include "platform/Engine.h"

// Draws from decorRandom, not the source Level::Rand uses.
void Hole::init() { ShowVariant(Utility::randRange(engine().decorRandom(), 0, 1)); }

void Hole::ShowVariant(int v) {
    if (v < 0 || v >= static_cast<int>(Hole_link.size())) return;
    variant = v;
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
