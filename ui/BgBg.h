#pragma once
// --- BgBg: the extras of a gameplay background, laid out for the screen
// On a screen narrower than 5:3 its centre and middle pieces move left by the
// crop and its right-hand pieces by twice the crop, so they stay in view.
// Every piece is optional. The gameplay page makes it from a template and
// calls "init" by name.
#include "foundation/AdapteInterface.h"
#include "platform/Handle.h"
#include "ui/ScreenShift.h"

class BgBg : public AdapteInterface {
    BROADSIDE_HANDLERS(BgBg, AdapteInterface, Handler("init", &BgBg::init));
public:
    platform::ObjectRef m_top, m_buttom, r_top, r_center, r_buttom, c_01, c_02, c_03;

    // Shifts the pieces present (once), and again after every refit.
    void init();
    void Adaptation() override;
    void OnDestroy() override;

private:
    bool inited_ = false;
    ScreenShift shift_;
};
