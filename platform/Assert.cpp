/*
 * Prints a failed assertion to stderr and aborts; the length given to %.*s allows messages without
 * a terminating null.
 */
#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void AssertFailed(std::string_view message, const char* file, int line) {
    std::fprintf(stderr, "programming error: %.*s (%s:%d)\n", static_cast<int>(message.size()), message.data(), file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform
