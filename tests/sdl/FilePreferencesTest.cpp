// The preference file: values of any bytes survive, damaged files are set
// aside and replaced, and a process killed in the middle of writing leaves
// the old or the new contents, never a broken file.
#include "platform/sdl/FilePreferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using platform::MemoryLog;
using platform::desktop::FilePreferences;

namespace {

class FilePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("broadside-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.txt").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void WriteRaw(const std::string& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    fs::path dir;
    std::string path;
    MemoryLog log;
};

std::string AllBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

TEST_F(FilePreferencesTest, AwkwardKeysAndValuesSurviveAReload) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"levelScoreString", "0|120|4500|0"},
        {"empty", ""},
        {"nul", std::string("a\0b\0", 4)},
        {"lines", "one\ntwo\r\nthree\n"},
        {"spaces and %", " 100% sure  "},
        {std::string("key\0with\nodd bytes %41", 23), "v"},
        {"", "the empty key"},
        {"every byte", AllBytes()},
        {"looks like the check line", "x\nend 0 00000000\n"},
        {"long", std::string(200000, 'z')},
    };
    {
        FilePreferences prefs(path, log);
        for (auto& [k, v] : cases) prefs.SetString(k, v);
        prefs.SetInt("HIGHSCORES", 123456);
        prefs.SetInt("negative", -2147483647 - 1);
    }
    FilePreferences again(path, log);
    for (auto& [k, v] : cases) {
        EXPECT_TRUE(again.HasKey(k));
        EXPECT_EQ(again.GetString(k), v) << "key of " << k.size() << " bytes";
    }
    EXPECT_EQ(again.GetInt("HIGHSCORES"), 123456);
    EXPECT_EQ(again.GetInt("negative"), -2147483647 - 1);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(FilePreferencesTest, MissingKeysAndTypeChanges) {
    FilePreferences prefs(path, log);
    EXPECT_EQ(prefs.GetInt("nothing"), 0);
    EXPECT_EQ(prefs.GetString("nothing"), "");
    EXPECT_FALSE(prefs.HasKey("nothing"));

    // A key holds one value: writing the other kind replaces it.
    prefs.SetString("Rated", "yes");
    prefs.SetInt("Rated", 1);
    EXPECT_EQ(prefs.GetString("Rated"), "");
    EXPECT_EQ(prefs.GetInt("Rated"), 1);
    prefs.SetString("Rated", "7");
    EXPECT_EQ(prefs.GetInt("Rated"), 0);

    prefs.SetInt("a", 1);
    prefs.DeleteKey("a");
    prefs.DeleteKey("never there");
    {
        FilePreferences reread(path, log);
        EXPECT_FALSE(reread.HasKey("a"));
        EXPECT_EQ(reread.GetString("Rated"), "7");
    }
    prefs.DeleteAll();
    FilePreferences cleared(path, log);
    EXPECT_FALSE(cleared.HasKey("Rated"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FilePreferencesTest, EveryChangeIsOnDiskAtOnce) {
    FilePreferences prefs(path, log);
    prefs.SetInt("unlock_level", 5);
    // A second process (or a crash right now) sees the change without any close or flush call.
    FilePreferences other(path, log);
    EXPECT_EQ(other.GetInt("unlock_level"), 5);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(FilePreferencesTest, DamagedFilesAreSetAsideAndReplaced) {
    // A valid file to cut and spoil.
    std::string good;
    {
        FilePreferences prefs(path, log);
        prefs.SetString("levelStarString", "3|3|2|1");
        prefs.SetInt("HIGHSCORES", 99000);
        good = Read(path);
    }
    std::string flipped = good;
    flipped[good.find("99000")] = '8';
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"cut after the header", good.substr(0, 18)},
        {"cut in an entry", good.substr(0, good.size() / 2)},
        {"cut in the check line", good.substr(0, good.size() - 3)},
        {"check line missing", good.substr(0, good.rfind("end "))},
        {"a changed digit", flipped},
        {"bytes after the end", good + "i x 1\n"},
        {"garbage", "\x89PNG\r\n\x1a\n not a preference file at all \xff\xfe"},
        {"bad escape", "broadside-prefs 1\ns key %G1\nend 1 00000000\n"},
        {"integer too large", "broadside-prefs 1\ni key 99999999999\nend 1 00000000\n"},
    };
    int aside = 0;
    for (auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        WriteRaw(path, bytes);
        log.lines.clear();
        FilePreferences prefs(path, log);
        ++aside;
        const std::string kept = path + ".damaged-" + std::to_string(aside);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("is damaged"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(kept), std::string::npos) << log.lines[0];
        EXPECT_EQ(Read(kept), bytes);             // kept for inspection, byte for byte
        EXPECT_FALSE(prefs.HasKey("HIGHSCORES"));  // an empty store
        // The replacement is a valid store that takes new writes.
        prefs.SetInt("HIGHSCORES", 5);
        MemoryLog quiet;
        FilePreferences reread(path, quiet);
        EXPECT_EQ(reread.GetInt("HIGHSCORES"), 5);
        EXPECT_TRUE(quiet.lines.empty());
    }
}

TEST_F(FilePreferencesTest, UnreadablePathIsLoggedNotFatal) {
    fs::create_directories(path);  // a folder where the file should be
    FilePreferences prefs(path, log);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot read"), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.lines[0].find("is damaged"), std::string::npos) << log.lines[0];
    prefs.SetInt("x", 1);
    EXPECT_EQ(prefs.GetInt("x"), 1);
    EXPECT_TRUE(fs::is_directory(path));
}

// A file that cannot be read is not a damaged file: it stays where it is,
// byte for byte, the run keeps its preferences in memory and says so once,
// and no write of this run reaches it.
TEST_F(FilePreferencesTest, AFileThatCannotBeReadIsLeftAloneAndNeverWritten) {
    const std::string valid = FilePreferences::Serialize({{"levelScoreString", std::string("900|800|0|0|0|0")}});
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;   // false: not possible here (skipped)
        const char* says;
    };
    const Case cases[] = {
        {"no permission",
         [&](const std::string& p) {
             WriteRaw(p, valid);
             ::chmod(p.c_str(), 0);
             return ::access(p.c_str(), R_OK) != 0;   // root reads it anyway
         },
         "Permission denied"},
        {"far too large",
         [&](const std::string& p) {
             WriteRaw(p, valid);
             fs::resize_file(p, (64u << 20) + 1);   // sparse: costs no disk
             return true;
         },
         "too large"},
        {"a file where a folder should be",
         [&](const std::string& p) {
             WriteRaw(p, valid);
             return true;
         },
         "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string target = path;
        if (std::string_view(c.name) == "a file where a folder should be") target = path + "/prefs.txt";
        if (!c.make(path)) continue;
        const auto before = fs::file_size(path);
        MemoryLog runLog;
        {
            FilePreferences prefs(target, runLog);
            EXPECT_TRUE(prefs.memoryOnly());
            EXPECT_EQ(prefs.GetString("levelScoreString"), "");
            prefs.SetInt("logTime", 7);
            prefs.SetString("levelScoreString", "1|1|1|1|1|1");
            EXPECT_EQ(prefs.GetInt("logTime"), 7);
            prefs.DeleteAll();
        }
        ASSERT_EQ(runLog.lines.size(), 1u);
        EXPECT_NE(runLog.lines[0].find("cannot read"), std::string::npos) << runLog.lines[0];
        EXPECT_NE(runLog.lines[0].find(c.says), std::string::npos) << runLog.lines[0];
        EXPECT_NE(runLog.lines[0].find("memory only"), std::string::npos) << runLog.lines[0];
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(fs::file_size(path), before);
        EXPECT_EQ(Read(path).substr(0, valid.size()), valid);
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename(), "prefs.txt") << "left behind: " << e.path();
    }
}

// A FIFO in the file's place is refused at once: opening it for reading
// would wait for a writer that never comes.
TEST_F(FilePreferencesTest, AFifoIsRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    auto load = std::async(std::launch::async, [&] {
        MemoryLog fifoLog;
        FilePreferences prefs(path, fifoLog);
        prefs.SetInt("x", 1);
        return std::make_pair(prefs.memoryOnly(), fifoLog.lines);
    });
    if (load.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        int unblock = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);   // lets a blocked open go on
        load.wait();
        if (unblock >= 0) ::close(unblock);
        FAIL() << "loading the preferences blocked on a FIFO";
    }
    const auto [memoryOnly, lines] = load.get();
    EXPECT_TRUE(memoryOnly);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is a FIFO, not a regular file"), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::is_fifo(path));
}

TEST_F(FilePreferencesTest, AFailedWriteKeepsTheValueAndSaysSo) {
    const std::string nowhere = (dir / "no such folder" / "prefs.txt").string();
    FilePreferences prefs(nowhere, log);
    prefs.SetInt("unlock_level", 3);
    EXPECT_FALSE(prefs.lastWriteOk());
    EXPECT_EQ(prefs.GetInt("unlock_level"), 3);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("kept in memory"), std::string::npos) << log.lines[0];
    // Once the folder exists the next change writes everything, including the earlier value.
    fs::create_directories(dir / "no such folder");
    prefs.SetInt("unlock_level", 3);
    EXPECT_TRUE(prefs.lastWriteOk());
    MemoryLog quiet;
    EXPECT_EQ(FilePreferences(nowhere, quiet).GetInt("unlock_level"), 3);
}

TEST_F(FilePreferencesTest, LeftoverTemporaryFromACrashIsIgnored) {
    {
        FilePreferences prefs(path, log);
        prefs.SetInt("kept", 1);
    }
    WriteRaw(path + ".tmp", "broadside-prefs 1\ni kept 2\n");  // a write cut short
    FilePreferences prefs(path, log);
    EXPECT_EQ(prefs.GetInt("kept"), 1);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_TRUE(log.lines.empty());
}

// The blob written with counter n: large (so kills land mid-write), full of
// the bytes a naive format would trip on, and different for every n.
std::string Blob(long n) {
    if (n <= 0) return "";
    std::string s = "blob " + std::to_string(n) + std::string("\0\n%", 3);
    s.append(150000 + (n % 7) * 1000, static_cast<char>('a' + n % 26));
    s.append("\n").append(std::to_string(n));
    return s;
}

TEST_F(FilePreferencesTest, KilledWriterLeavesOldOrNewContents) {
    std::mt19937 rng(7);
    long lastSeen = 0;
    int cutMidWrite = 0;  // kills that left a half-written temporary behind
    // 25 kills at least, and more (up to 400) until one has landed inside a
    // write: on a busy machine or a fast disk that window is small.
    for (int round = 0; round < 25 || (cutMidWrite == 0 && round < 400); ++round) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            // The writer: counter first, then its blob, forever.
            MemoryLog childLog;
            FilePreferences prefs(path, childLog);
            // Finish the pair an earlier kill may have cut, so the rule below holds.
            prefs.SetString("blob", Blob(prefs.GetInt("counter")));
            for (long n = prefs.GetInt("counter") + 1;; ++n) {
                prefs.SetInt("counter", static_cast<int>(n));
                prefs.SetString("blob", Blob(n));
                (void)!::write(progress[1], "+", 1);
            }
        }
        // Once the writer has got somewhere, kill it at a random moment.
        ::close(progress[1]);
        char byte;
        ASSERT_EQ(::read(progress[0], &byte, 1), 1);
        ::close(progress[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (fs::exists(path + ".tmp")) ++cutMidWrite;

        MemoryLog readLog;
        FilePreferences prefs(path, readLog);
        EXPECT_TRUE(readLog.lines.empty()) << "round " << round << ": " << readLog.lines.front();
        const long counter = prefs.GetInt("counter");
        const std::string blob = prefs.GetString("blob");
        EXPECT_GE(counter, lastSeen);
        // Killed between the two writes, or after both.
        EXPECT_TRUE(blob == Blob(counter) || blob == Blob(counter - 1)) << "round " << round << " counter " << counter;
        lastSeen = counter;
    }
    EXPECT_GE(lastSeen, 25);  // every writer got at least one pair out
    EXPECT_GT(cutMidWrite, 0) << "no kill landed inside a write";
    for (auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
}

// Changes in a batch reach the file together at the batch's end, in one
// replace; batches nest and the outermost end writes.
TEST_F(FilePreferencesTest, ABatchIsOneWriteAtItsEnd) {
    FilePreferences prefs(path, log);
    prefs.SetInt("before", 1);
    const std::string start = Read(path);
    {
        platform::PreferenceBatch outer(prefs);
        prefs.SetString("levelStarString", "3|0|0");
        {
            platform::PreferenceBatch inner(prefs);
            prefs.SetString("levelScoreString", "900|0|0");
        }
        prefs.SetInt("HIGHSCORES", 900);
        EXPECT_EQ(Read(path), start) << "nothing of the batch is on disk before its end";
        EXPECT_EQ(prefs.GetInt("HIGHSCORES"), 900) << "but the store answers with it";
    }
    FilePreferences reread(path, log);
    EXPECT_EQ(reread.GetString("levelStarString"), "3|0|0");
    EXPECT_EQ(reread.GetString("levelScoreString"), "900|0|0");
    EXPECT_EQ(reread.GetInt("HIGHSCORES"), 900);
    // Outside a batch every change is on disk at once again.
    prefs.SetInt("after", 2);
    EXPECT_EQ(FilePreferences(path, log).GetInt("after"), 2);
}

}  // namespace
