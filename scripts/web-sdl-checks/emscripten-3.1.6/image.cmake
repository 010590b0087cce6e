# Answers of CMake's configuration checks for SDL's image under emscripten 3.1.6 (scripts/web-sdl.sh).
