// libcurl is opened when the game first goes online; a machine without it
// (or with something else under its name) gets a reason, not a crash.
#include "platform/desktop/CurlLibrary.h"

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

TEST(CurlLibrary, OpensTheInstalledLibraryOnce) {
    std::string error;
    const CurlApi* first = Curl(error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(Curl(error), first);
    CURL* curl = first->easy_init();
    ASSERT_NE(curl, nullptr);
    EXPECT_EQ(first->easy_setopt(curl, CURLOPT_URL, "http://127.0.0.1:9/"), CURLE_OK);
    first->easy_cleanup(curl);
}

TEST(CurlLibrary, ALibraryThatIsMissingOrNotCurlIsAReason) {
    struct Case {
        const char* library;
        const char* reason;
    } cases[] = {
        {"libbroadside-no-such-curl.so.4", "libcurl is not installed"},
        {"libm.so.6", "libcurl lacks curl_global_init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        std::string error;
        EXPECT_FALSE(OpenCurl({c.library}, error).has_value());
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
}  // namespace platform::desktop
