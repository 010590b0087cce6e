// The harbour serves the game's site: ETag and 304, gzip for text, the page
// and the service worker looked at again on every visit, nothing outside
// the site's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HarbourFixture.h"

namespace harbour_test {
namespace {

TEST(HarbourSite, ServesTheGameWithEtagGzipAndNothingBeyondIt) {
    const std::string root = TempPath("harbour-site");
    const std::string db = TempPath("harbour-site") + ".sqlite";
    std::filesystem::create_directories(root + "/sub");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // harbour reads it.
    auto write = [&](const std::string& rel, const std::string& text) { std::ofstream(root + "/" + rel) << text; };
    std::string js;
    for (int i = 0; i < 2000; ++i) js += "console.log('ahoy');\n";
    write("index.html", "<!doctype html><title>Broadside</title>");
    write("sw.js", "self.addEventListener('fetch', () => {});");
    write("broadside.js", js);
    write("sub/a b.txt", "hidden treasure");
    const std::string secret = TempPath("harbour-secret");
    std::ofstream(secret) << "not for the web";
    // The link's own path lies inside the site's folder and only its target lies outside, so
    // checking the path's text alone would let it through.
    std::filesystem::create_symlink(secret, root + "/leak.txt");
    {
        // The enclosing block ends the harbour before the files under it are removed.
        Harbour h(db, {}, 2, root);
        Reply r = h.Get("/");
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, "<!doctype html><title>Broadside</title>");
        EXPECT_EQ(r.headers["cache-control"], "no-cache");
        EXPECT_EQ(r.headers["content-type"], "text/html; charset=utf-8");
        EXPECT_EQ(h.Get("/sw.js").headers["cache-control"], "no-cache");

        r = Http(h.port(), "GET", "/broadside.js", "", {{"Accept-Encoding", "gzip, br"}});
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.headers["content-encoding"], "gzip");
        // The script is 2000 lines of 21 bytes, 42000 in all, so the packed reply has to stay
        // under 4200 bytes.
        EXPECT_LT(r.body.size(), js.size() / 10);
        EXPECT_EQ(r.headers["cache-control"], "max-age=300");
        const std::string etag = r.headers["etag"];
        ASSERT_FALSE(etag.empty());
        // The tag came with the gzip form, so the request asks for gzip again; the plain form has
        // a different tag, as checked below.
        r = Http(h.port(), "GET", "/broadside.js", "", {{"Accept-Encoding", "gzip"}, {"If-None-Match", etag}});
        EXPECT_EQ(r.status, 304);
        EXPECT_TRUE(r.body.empty());
        r = h.Get("/broadside.js");   // no gzip asked: the plain file, its own tag
        EXPECT_EQ(r.body, js);
        EXPECT_NE(r.headers["etag"], etag);

        EXPECT_EQ(h.Get("/sub/a%20b.txt").body, "hidden treasure");
        // "%2e%2e" is ".." once decoded and "%00" is a null byte. These get the same 404 as a file
        // that does not exist.
        for (const char* bad : {"/../etc/passwd", "/sub/../../etc/passwd", "/%2e%2e/etc/passwd", "/leak.txt",
                                "/sub/%00x", "/nothing.js"})
            EXPECT_EQ(h.Get(bad).status, 404) << bad;
        EXPECT_EQ(h.Post("/index.html", "x").status, 405);
    }
    std::filesystem::remove_all(root);
    std::filesystem::remove(secret);
    // SQLite may leave the -wal and -shm files beside the database; remove just returns false for
    // one that is not there.
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(db + ext);
}

}  // namespace
}  // namespace harbour_test
