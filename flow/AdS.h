#pragma once
// Type of the advert-view template the controller holds; the phone host draws
// its adverts itself, so it has no behaviour of its own.
#include "platform/Scene.h"

class AdS : public platform::Component {
    BROADSIDE_NO_HANDLERS(AdS, platform::Component)
};
