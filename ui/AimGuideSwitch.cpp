/*
 * Steps the stored aim-guide setting on at each press and shows it by picking one third of the
 * button's picture, reading the setting back from PlayerAids each time.
 */
#include "ui/AimGuideSwitch.h"

#include "flow/GameConfig.h"
#include "flow/PlayerAids.h"
#include "foundation/Events.h"
#include "platform/Render.h"
#include "ui/GameButton.h"
#include "ui/SetWins.h"

void AimGuideSwitch::Wire() {
    Show();
    if (GameButton* b = Button.Get())
        b->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &AimGuideSwitch::PressHandle));
}

void AimGuideSwitch::PressHandle() {
    if (window && window->Closing()) return;
    if (window) window->Click();
    PlayerAids::setAimGuide(PlayerAids::Next(PlayerAids::aimGuide()));
    Show();
}

void AimGuideSwitch::Show() {
    GameButton* b = Button.Get();
    if (!b) return;
    if (auto* r = b->gameObject().GetComponent<platform::SpriteRenderer>()) {
        const int cell = static_cast<int>(PlayerAids::aimGuide());
        // The picture holds three cells side by side: value 1 starts at u = 1/3.
        r->uv = {static_cast<float>(cell) / 3.0f, 0, 1.0f / 3.0f, 1};
    }
}
