#include "flow/GameConfig.h"

#include "flow/LevelConfig.h"

namespace flow {

void GameConfig::init(int levelCount) { LevelConfig::total_level = levelCount > 0 ? levelCount : 0; }

}  // namespace flow
