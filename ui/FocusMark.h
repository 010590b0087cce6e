#pragma once
// --- The focus mark
// A gold ring round the button or level thumb that a key press would
// reach. It is a child of what it marks, so it follows its pops, slides and
// shakes, and it shows only while the player is on the keys or a pad (the
// engine's keysInUse): a finger on a phone never sees it.
//
//   FocusMark::Move(scene, mark_, &button->gameObject());   // mark_ is an ObjectRef
//   FocusMark::Move(scene, mark_, nullptr);                 // no mark
#include "platform/Handle.h"
#include "platform/Scene.h"

class FocusMark : public platform::Component {
    BROADSIDE_NO_HANDLERS(FocusMark, platform::Component)
public:
    // Puts the mark held in `mark` on `target` (made on first use, moved when
    // the target changes); a null target takes it away.
    static void Move(platform::Scene& scene, platform::ObjectRef& mark, platform::GameObject* target);

    void Update() override;
};
