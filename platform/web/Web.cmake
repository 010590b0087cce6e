# The browser build (emscripten), read by the top-level CMakeLists.txt when
# it is configured with emcmake (scripts/web.sh does that into build-web/).
#
#   BROADSIDE_WEB_SDL     prefix of SDL2, SDL2_image and SDL2_mixer built for
#                         the browser (scripts/web-sdl.sh prints it)
#   BROADSIDE_WEB_ASSETS  the assets as the site packs them (scripts/web.sh
#                         makes them with the native tools: core/ is packed
#                         into assets.data, later/ (the level backgrounds,
#                         fetched by the page after the menu shows) and icons/
#                         copied); without it the
#                         site target is not made
#   BROADSIDE_NATIVE_BUILD  the native build the assets came from (the
#                         browser tests compare with its simulator)
#
# Targets: the game libraries, broadside (the page: broadside.js + .wasm),
# site (build-web/site/ ready to serve), broadside-sim and the unit tests for
# node (run by ctest through node).
set(BROADSIDE_WEB_SDL "" CACHE PATH "SDL2, SDL2_image and SDL2_mixer built for the browser")
set(BROADSIDE_WEB_ASSETS "" CACHE PATH "the assets as the site packs them")
set(BROADSIDE_NATIVE_BUILD "" CACHE PATH "the native build that made the assets")
option(BROADSIDE_WEB_TESTS "Build the unit tests for node" ON)

# emcc's JS optimiser needs Debian's acorn, which node does not look for by itself.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
enable_testing()
include(${PROJECT_SOURCE_DIR}/cmake/Broadside.cmake)

# --- The game's libraries (the same sources as the desktop build)
# nlohmann-json is header-only: Debian's headers, seen through a folder of
# their own (the rest of /usr/include is the desktop's, not emscripten's).
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann-json3-dev is not installed (scripts/install-deps.sh web)")
endif()
set(web_json_include ${PROJECT_BINARY_DIR}/nlohmann-json)
file(MAKE_DIRECTORY ${web_json_include})
file(CREATE_LINK /usr/include/nlohmann ${web_json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${web_json_include})
broadside_library(platform)
target_link_libraries(broadside_platform PUBLIC nlohmann_json::nlohmann_json)
include(${PROJECT_SOURCE_DIR}/cmake/GameLibraries.cmake)
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/sim ${PROJECT_BINARY_DIR}/tools/sim)

# Programs run by node see the real file system (test data, touch logs).
set(BROADSIDE_NODE_LINK -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    -sINITIAL_MEMORY=64MB)
target_link_options(broadside-sim PRIVATE ${BROADSIDE_NODE_LINK})

# --- The unit tests under node
if(BROADSIDE_WEB_TESTS)
  # GoogleTest from Debian's sources, single-threaded.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()

  # broadside_web_test(SUBSYSTEM LIBS... [SKIP file names]): as broadside_test,
  # leaving out the files that need threads, pipes or other programs.
  function(broadside_web_test subsystem)
    cmake_parse_arguments(ARG "" "" "SKIP" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${subsystem}/*.cpp)
    foreach(skip IN LISTS ARG_SKIP)
      list(FILTER sources EXCLUDE REGEX "/${skip}$")
    endforeach()
    add_executable(${subsystem}_tests ${sources})
    target_link_libraries(${subsystem}_tests PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main)
    target_include_directories(${subsystem}_tests PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${subsystem}_tests PRIVATE ${BROADSIDE_NODE_LINK})
    # One ctest entry per executable: node starts slowly, and the list of
    # tests would need a run at build time.
    add_test(NAME ${subsystem}_tests COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${subsystem}_tests>)
    if(BROADSIDE_WEB_ASSETS)
      set_tests_properties(${subsystem}_tests PROPERTIES ENVIRONMENT "BROADSIDE_ASSETS=${BROADSIDE_WEB_ASSETS}")
    endif()
  endfunction()

  broadside_web_test(platform broadside::platform)
  broadside_web_test(foundation broadside::foundation)
  broadside_web_test(content broadside::content)
  broadside_web_test(flow broadside::flow SKIP PipeHostTest.cpp)
  broadside_web_test(effects broadside::effects)
  broadside_web_test(ui broadside::ui)
  broadside_web_test(gameplay broadside::gameplay)
  broadside_web_test(play broadside::play)
  # The art baker runs natively at build time only.
  broadside_web_test(tools broadside::play SKIP SimCommandLineTest.cpp TrackArtTest.cpp)
endif()

# --- SDL for the browser, linked by the full path of its archives (a plain
# -lSDL2 would make emcc reach for its own downloading port).
if(NOT BROADSIDE_WEB_SDL)
  message(STATUS "Broadside web: BROADSIDE_WEB_SDL not set; only the libraries, the simulator and the tests")
  return()
endif()
add_library(broadside_web_sdl INTERFACE)
target_include_directories(broadside_web_sdl INTERFACE ${BROADSIDE_WEB_SDL}/include/SDL2)
target_link_libraries(broadside_web_sdl INTERFACE
  ${BROADSIDE_WEB_SDL}/lib/libSDL2_mixer.a ${BROADSIDE_WEB_SDL}/lib/libSDL2_image.a ${BROADSIDE_WEB_SDL}/lib/libSDL2.a)

# --- The browser backend: platform/web on what it shares with the desktop
# window (platform/sdl: renderer, rasteriser, sound, the preference file,
# the log, pointer and keys).
file(GLOB sdl_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/sdl/*.cpp)
add_library(broadside_sdl STATIC ${sdl_sources})
target_link_libraries(broadside_sdl PUBLIC broadside_platform broadside_web_sdl)
file(GLOB web_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/*.cpp)
add_library(broadside_web STATIC ${web_sources})
target_link_libraries(broadside_web PUBLIC broadside_sdl)

# --- The page
set(web_exports ${PROJECT_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${web_exports} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_executable(broadside ${PROJECT_SOURCE_DIR}/app/WebMain.cpp ${PROJECT_SOURCE_DIR}/app/GameBoot.cpp
  ${PROJECT_SOURCE_DIR}/app/HarbourHost.cpp)
target_include_directories(broadside PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(broadside PRIVATE broadside_web broadside::gameplay broadside::play)
target_link_options(broadside PRIVATE
  -sENVIRONMENT=web -sINITIAL_MEMORY=128MB -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,FS,UTF8ToString,lengthBytesUTF8,stringToUTF8]
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_exports}
  -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  -lidbfs.js --js-library ${PROJECT_SOURCE_DIR}/platform/web/pixel-ratio.js)
set_target_properties(broadside PROPERTIES LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/pixel-ratio.js)

if(NOT BROADSIDE_WEB_ASSETS)
  return()
endif()

# --- The site: page, scripts, the game and its packed assets
set(site ${PROJECT_BINARY_DIR}/site)
# emscripten's packer (the .py itself: the wrapper beside it is a shell script).
set(file_packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py)
if(NOT EXISTS ${file_packager})
  set(file_packager /usr/share/emscripten/tools/file_packager.py)
endif()
file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/site/*)
file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS ${BROADSIDE_WEB_ASSETS}/core/*)
add_custom_command(
  OUTPUT ${site}/assets.data ${site}/assets.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          python3 ${file_packager} ${site}/assets.data --preload ${BROADSIDE_WEB_ASSETS}/core@/assets
          --js-output=${site}/assets.js --no-heap-copy
  DEPENDS ${packed_assets}
  COMMENT "Packing the assets for the page"
  VERBATIM)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE_DIR:broadside>/broadside.js
          $<TARGET_FILE_DIR:broadside>/broadside.wasm ${site}/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${site}/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${BROADSIDE_WEB_ASSETS}/icons ${site}/icons
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}/later
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${BROADSIDE_WEB_ASSETS}/later ${site}/later
  DEPENDS broadside ${site}/assets.data ${page_files}
  COMMENT "Writing the site into ${site}"
  VERBATIM)

# The browser tests (node and headless Chromium) of the site.
include(${PROJECT_SOURCE_DIR}/tests/web/WebTests.cmake OPTIONAL)
