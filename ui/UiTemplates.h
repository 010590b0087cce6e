#pragma once
// --- The interface templates
// Every object the pages, windows and displays make comes from a named
// template registered here: digits and number displays, buttons, the dialog
// windows, the menu, the level-select map with its thumbs, road points and
// marker, and the popup rows. Textures are the names of the asset list
// (tools/ASSETS.md).
//
// Template names other parts of the game use:
//   "digit_<set>_<d>"      one digit sprite of a digit set (Num::kSetNames)
//   "Num"                  one digit position (all eight sets filled in)
//   "ChangeTweenNum", "SaleTweenNum"   the two number-change effects
//   "NumDisplay_<set>"     a centred 7-position display that counts up
//   "PulseDisplay_<set>"   the same with the pulse effect
//   "Pausewins", "GameOver", "LevelCompleted", "SetWins"   dialog windows
//   "MenuPage", "LevelPage"   the two pages of this library
//   "Popup"                the rate / recommend popup
//   "BgBg_<k>"             the extras of gameplay background k (0 ... 25)
//
// Sorting layers, bottom first (appended after whatever was registered before):
//   "page_bg", "page", "page_top", "window", "testwin", "Effect", "particle".
// Register the gameplay templates first, so that the windows ("window") draw
// above the gameplay page's layers.
#include <string>
#include <string_view>

#include "platform/Engine.h"

class GameButton;
class GameScoreScript;

// Registers the interface templates and sorting layers (a second call changes nothing).
void RegisterUiTemplates(platform::Engine& engine);

namespace ui {

// The smallest touch area of a control, design units each way: 44 CSS pixels
// on the smallest landscape phone (667 x 375, where 480 design units span
// 375 CSS pixels), whatever its art's size. The art keeps its look.
inline constexpr float kMinTouchDesign = 58;

// Design size of one digit of a set (x, y in design units), (20, 28) for an unknown set.
platform::Vec3 DigitSize(std::string_view set);
// The suggested distance between digit centres of a set, scene units.
float DigitWidth(std::string_view set);

// A picture child at a design offset from the parent's centre (design units, y down).
platform::GameObject& AddPicture(platform::GameObject& parent, std::string name, std::string texture,
                                 float designW, float designH, float dx, float dy,
                                 std::string_view layer, int order);
// A button child: picture, box collider of the picture's size and a GameButton.
GameButton& AddButton(platform::GameObject& parent, std::string name, std::string texture, float designW,
                      float designH, float dx, float dy, std::string_view layer, int order);
// A number display child (not yet init-ed): `effect` is "" or an effect template.
GameScoreScript& AddNumberDisplay(platform::GameObject& parent, std::string name, std::string_view set, int wei,
                                  std::string_view align, float dx, float dy, std::string_view effect);

}  // namespace ui
