#pragma once
// --- The test scenes of `broadside --scene NAME`
// Stand-alone scenes that show, one item after another, what the game's
// effects, windows, hints, number displays, balls and maps look like, with
// debug buttons to fire each item by hand (see TestScene.h). Only the
// program's --scene option reaches them; the game's pages do not link them.
//
//   idle      the three idle animations of menu sprites
//   scores    score pop-ups, labelled pop-ups and the flying score
//   bursts    explosions, removal components, sparks, row blasts, star spiral
//   trails    trail lines flying in every direction
//   windows   pause, settings, game-over and level-complete windows, the
//             rate and recommend popups and the thanks note, opened in turn
//   hints     hint windows pointing above, below and near each edge, with
//             short and long texts
//   digits    every digit set counting up, and the pulse
//   balls     every ball colour with its mark, and the power-up markers
//   maps      the 26 maps with their backgrounds, one after another
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace scenes {

class TestScene;

struct SceneInfo {
    std::string_view name;
    std::string_view about;
};

const std::vector<SceneInfo>& List();

// Builds scene `name` into the engine, whose game layers and templates are
// registered already. Null, with the reason in `error`, for an unknown name.
TestScene* Build(platform::Engine& engine, std::string_view name, std::string& error);

}  // namespace scenes
