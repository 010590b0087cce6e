/*
 * Registers the pieces with one ScreenShift in two groups, applies it at once, and keeps it
 * following the screen until OnDestroy ends that.
 */
#include "ui/BgBg.h"

void BgBg::init() {
    if (inited_) return;
    inited_ = true;
    shift_.IgnoreSafeArea();   // background art: to the screen's edges
    for (const platform::ObjectRef& o : {m_top, m_buttom, c_01, c_02, c_03}) shift_.Add(o, 1);
    for (const platform::ObjectRef& o : {r_top, r_center, r_buttom}) shift_.Add(o, ScreenShift::kRightEdge);
    Adaptation();
    shift_.FollowScreen(*this);
}

void BgBg::Adaptation() { shift_.Apply(); }

void BgBg::OnDestroy() {
    shift_.StopFollowing(*this);
    AdapteInterface::OnDestroy();
}
