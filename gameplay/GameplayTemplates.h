#pragma once
// --- The gameplay templates
// Every object the gameplay page makes comes from a named template: the page
// itself, its layers and touch surface, balls and their colour art, cannons,
// markers, holes, coins, intro markers, the loading screen and the
// backgrounds. Textures are the names of the asset list (tools/ASSETS.md).
//
// The effects' templates (burst explosions "Exp_0" ... "Exp_7") are
// registered along; the blast particles "BombExplosion" only when nobody
// registered them first. The score pop-ups ("PopScore_style",
// "PopScore_style2") come with the interface templates; without them the
// page shows no pop-ups (MainPage::onShowPoints still hears of them).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"

inline constexpr std::string_view kMainPageTemplate = "MainPage";

// The page's 15 drawing layers, bottom first; each is also a sorting layer.
inline constexpr std::array<std::string_view, 15> kPageLayerNames = {
    "background_l_mc", "arrow_l_mc", "activeCannonIndicator_l_mc", "coin_l_mc", "cannon_top_l_mc",
    "cannon_ball_l_mc", "cannon_l_mc", "ball_l_mc", "flag_l_mc", "smoke_l_mc",
    "explosion_l_mc", "score_l_mc", "header_l_mc", "dialog_l_mc", "free_l_mc"};

// The page's layers with the effects of play ("Effect": bursts, score
// pop-ups; "particle": blast particles) slotted in under the header, so that
// nothing of play ever draws over the header band, the hints or the loading
// screen. Windows go above all of these.
std::vector<std::string> PageLayersWithEffects();

// Registers the gameplay templates and sorting layers with the engine (a
// second call changes nothing).
void RegisterGameplayTemplates(platform::Engine& engine);

// Puts every renderer of `object` (and its children) that still draws in
// "Default" into the sorting layer of the page layer the object lives under.
void ApplyPageLayer(platform::GameObject& object);
