# The game's subsystem libraries above the engine layer, lowest first: the
# same list for the desktop build (CMakeLists.txt) and the browser build
# (platform/web/Web.cmake), after each has made broadside_platform.
broadside_library(foundation DEPENDS platform)
broadside_library(content DEPENDS foundation)
broadside_library(flow DEPENDS foundation)
broadside_library(effects DEPENDS foundation)
broadside_library(ui DEPENDS foundation content flow effects)
broadside_library(gameplay DEPENDS foundation content flow effects ui)
# The bots and the headless simulator: the game, broadside-sim, the harbour
# and the tests play through them.
broadside_library(play DEPENDS gameplay)
