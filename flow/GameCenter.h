#pragma once
// Placeholder component of the other platform's leaderboard; no behaviour.
#include "platform/Scene.h"

class GameCenter : public platform::Component {
    BROADSIDE_NO_HANDLERS(GameCenter, platform::Component)
};
