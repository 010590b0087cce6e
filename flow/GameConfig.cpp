/*
 * Stores the level count for the game, with negative counts becoming 0.
 */
#include "flow/GameConfig.h"

#include "flow/LevelConfig.h"

void GameConfig::init(int levelCount) { LevelConfig::total_level = levelCount > 0 ? levelCount : 0; }
