# Answers of CMake's configuration checks for SDL's mixer under emscripten 3.1.6 (scripts/web-sdl.sh).
