#include "gameplay/MouseEvent.h"

#include "gameplay/MainPage.h"

void MouseEvent::Init(MainPage* _rootMovie) {
    rootMovie = _rootMovie;
    DalayTime = kTickInterval;
    onEnterFrame("EnterFrame");
}

void MouseEvent::EnterFrame() {
    if (rootMovie) rootMovie->EnterFrameHandle();
}

void MouseEvent::OnTouchDown() {
    if (eventAble && rootMovie) rootMovie->MouseDownHandle();
}

void MouseEvent::OnTouchDrag() {
    if (eventAble && rootMovie) rootMovie->MouseDragHandle();
}

void MouseEvent::OnTouchUp() {
    if (eventAble && rootMovie) rootMovie->MouseUpHandle();
}
