#pragma once
// --- MouseEvent: the gameplay page's touch surface and tick source
// Covers the play area. Its enter-frame handler calls the page's frame
// handler at most once per frame and 0.033 s apart on an even cadence that
// frame-time jitter does not slow down (foundation_detail::TickCadence:
// two frames per tick at 60 Hz, whether a frame comes a little early or
// late); touches reach
// the page only while `eventAble` is set (the page un-pauses it when loading
// has ended).
#include "foundation/BaseSprite.h"

class MainPage;

class MouseEvent : public BaseSprite {
    BROADSIDE_HANDLERS(MouseEvent, BaseSprite, Handler("EnterFrame", &MouseEvent::EnterFrame));

public:
    static constexpr float kTickInterval = 0.033f;

    MainPage* rootMovie = nullptr;
    bool eventAble = false;

    void Init(MainPage* _rootMovie);
    void EnterFrame();
    void Update() override;

    void OnTouchDown(const platform::TouchPoint& touch) override;
    void OnTouchDrag(const platform::TouchPoint& touch) override;
    void OnTouchUp(const platform::TouchPoint& touch) override;

private:
    foundation_detail::TickCadence cadence_;
};
