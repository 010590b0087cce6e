/*
 * Passes frame ticks and touches on to the page given to Init; before that both are dropped, since
 * each handler checks the pointer first.
 */
#include "gameplay/MouseEvent.h"

#include "gameplay/MainPage.h"
#include "platform/Engine.h"

void MouseEvent::Init(MainPage* _rootMovie) {
    rootMovie = _rootMovie;
    DalayTime = kTickInterval;
    cadence_.Restart();
    onEnterFrame("EnterFrame");
}

void MouseEvent::Update() {
    if (!Runing) {
        SleepUpdate();
        return;
    }
    // Holds back ticks only: the touch handlers test eventAble, not this flag, so touches still
    // reach the page while eventAble is set.
    if (PauseRuning) return;
    if (cadence_.Due(engine().Now(), DalayTime)) CallEnterHandler();
}

void MouseEvent::EnterFrame() {
    if (rootMovie) rootMovie->EnterFrameHandle();
}

void MouseEvent::OnTouchDown(const platform::TouchPoint& touch) {
    if (eventAble && rootMovie) rootMovie->MouseDownHandle(touch);
}

void MouseEvent::OnTouchDrag(const platform::TouchPoint& touch) {
    if (eventAble && rootMovie) rootMovie->MouseDragHandle(touch);
}

void MouseEvent::OnTouchUp(const platform::TouchPoint& touch) {
    if (eventAble && rootMovie) rootMovie->MouseUpHandle(touch);
}
