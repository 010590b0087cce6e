#pragma once
// --- Programming errors
// BROADSIDE_ASSERT(condition, message) stops a Debug or sanitizer build (and
// so every test run of one) with a message that says what the programmer
// forgot: "template 'Ball' carries no Ball; add the component where the
// template is registered". Release builds go on; the caller keeps a safe path.
//
// Bad data from outside (map texts, stored data, host messages, pictures) is
// not a programming error: it is logged and given a safe default instead.
#include <string_view>

namespace platform {

// Prints "programming error: <message> (<file>:<line>)" and aborts.
[[noreturn]] void AssertFailed(std::string_view message, const char* file, int line);

}  // namespace platform

#ifdef NDEBUG
#define BROADSIDE_ASSERT(condition, message) ((void)0)
#else
#define BROADSIDE_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::platform::AssertFailed((message), __FILE__, __LINE__))
#endif
