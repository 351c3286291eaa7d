// Preferences store, analytics and the recording back-ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/bounded_file.h"
#include "engine/services/file_preferences.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/services/recording_services.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, so a comparison is exact. A file that cannot be opened
// reads as an empty string, the same as an empty file; a test that cares about the difference has
// to check that the file exists.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The parent directory must exist already, and the stream closes on
// return, so a store opened on the next line sees the whole text.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Matches only at the start of the name: rfind with position 0 looks nowhere else. The directory
// is iterated in no fixed order, so a caller that expects several files must sort or compare
// without regard to order.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
}

// Gives each test a fresh directory and log, so files and warnings of one test never reach
// another. The preferences and the analytics tests share it under their own suite names.
class TempDirTest : public ::testing::Test {
protected:
    fs::path dir;
    LogStream log;
    std::vector<std::pair<std::string, LogType>> logLines;
    // Declared last on purpose of lifetime: members are destroyed in reverse order, so the
    // connection goes before the lines its callback fills and the log it came from.
    Connection logConnection;

    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal. After the call it holds the real path.
        char pattern[] = "/tmp/cellblock-services-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // Problems only: the analytics service also logs each event it sends, as a plain message.
        logConnection = log.Subscribe([this](std::string_view m, LogType t) {
            // The view is copied into a string here, since a string_view owns nothing and its text
            // need not outlast the call.
            if (t != LogType::Log) logLines.emplace_back(m, t);
        });
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports trouble through ec instead of throwing. TearDown also
        // runs after a failed SetUp, when dir is still an empty path.
        fs::remove_all(dir, ec);
    }
};

using FilePreferencesTest = TempDirTest;

TEST_F(FilePreferencesTest, ValuesSurviveReopening) {
    // Characters JSON has to escape (newline, quote, backslash, tab) and a two-byte UTF-8
    // character, which must all come back byte for byte.
    const std::string awkward = "line\nbreak \"quoted\" \\ tab\t and \xc3\xa9";
    {
        FilePreferences prefs(dir, "prefs.json", &log);
        prefs.SetString("saveKey", "QUJD");
        // A stored empty string is not an absent key: below, HasKey must be true and GetString
        // must return "" and not the fallback.
        prefs.SetString("empty", "");
        prefs.SetString("awkward", awkward);
        prefs.SetInt("game.sound.state", 0);
        prefs.SetInt("min", INT32_MIN);
        prefs.SetInt("max", INT32_MAX);
        // Set and deleted before anything is written, so the file must never show the key to the
        // next store.
        prefs.SetInt("gone", 7);
        prefs.DeleteKey("gone");
        // Quit: the destructor writes what is pending.
    }
    FilePreferences prefs(dir, "prefs.json", &log);
    EXPECT_EQ(prefs.GetString("saveKey"), "QUJD");
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetString("empty", "fallback"), "");
    EXPECT_EQ(prefs.GetString("awkward"), awkward);
    // The fallback differs from the stored 0, so a lost key would show up as 1.
    EXPECT_EQ(prefs.GetInt("game.sound.state", 1), 0);
    EXPECT_EQ(prefs.GetInt("min"), INT32_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT32_MAX);
    EXPECT_FALSE(prefs.HasKey("gone"));
    // A key of the other kind reads as the fallback.
    EXPECT_EQ(prefs.GetInt("saveKey", 5), 5);
    EXPECT_EQ(prefs.GetString("max", "none"), "none");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(FilePreferencesTest, ManySetsMakeOneWritePerFlush) {
    FilePreferences prefs(dir);
    // The last value set is 99. The later SetInt of 99 is therefore no change, and the final file
    // must hold 99.
    for (int i = 0; i < 100; ++i) prefs.SetInt("counter", i);
    prefs.SetString("saveKey", "a");
    EXPECT_EQ(prefs.WriteCount(), 0u) << "sets must stay in memory";
    EXPECT_FALSE(fs::exists(prefs.FilePath()));

    prefs.Flush();
    // Flush only hands the values to the writer, so the count and the file may be looked at only
    // after this wait.
    prefs.WaitForWrites();
    EXPECT_EQ(prefs.WriteCount(), 1u);
    prefs.Flush();
    prefs.WaitForWrites();
    EXPECT_EQ(prefs.WriteCount(), 1u) << "nothing changed, nothing written";

    // Writing back the values already held, or deleting a missing key, is no change.
    prefs.SetInt("counter", 99);
    prefs.SetString("saveKey", "a");
    prefs.DeleteKey("never-set");
    prefs.Flush();
    prefs.WaitForWrites();
    EXPECT_EQ(prefs.WriteCount(), 1u);

    // One changed key raises the count from 1 to 2, but the file holds the whole store: the
    // untouched counter is written again next to the new saveKey.
    prefs.SetString("saveKey", "b");
    prefs.Flush();
    prefs.WaitForWrites();
    EXPECT_EQ(prefs.WriteCount(), 2u);
    EXPECT_FALSE(prefs.Dirty());
    auto j = nlohmann::json::parse(ReadAll(prefs.FilePath()));
    // The file format: each key maps to an object with a single member, "i" for an integer or "s"
    // for a string. The tag keeps the kind, which is how a read of the other kind can be told
    // apart.
    EXPECT_EQ(j, nlohmann::json::parse(R"({"counter": {"i": 99}, "saveKey": {"s": "b"}})"));
}

TEST_F(FilePreferencesTest, MissingFileAndDirectoryGiveAnEmptyStore) {
    // Neither level exists yet, so the constructor has to create both. A missing file is a normal
    // first start: nothing is logged and nothing is moved aside.
    const fs::path nested = dir / "a" / "b";
    FilePreferences prefs(nested, &log);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_FALSE(prefs.HasKey("saveKey"));
    EXPECT_EQ(prefs.GetInt("game.haptic.state", 1), 1);
    EXPECT_TRUE(logLines.empty());
    EXPECT_TRUE(prefs.CorruptFileMovedTo().empty());
}

TEST_F(FilePreferencesTest, UnusableFileIsMovedAsideAndStoreStartsEmpty) {
    // The first two do not parse. The last two are valid JSON but not an object at the top level,
    // which makes the file just as unusable.
    const std::vector<std::string> contents = {
        "",
        "{\"saveKey\": {\"s\": \"trunc",
        "[1, 2, 3]",
        "\"just text\"",
    };
    for (const std::string& text : contents) {
        SCOPED_TRACE(text);
        // The directory name is the index of the text, taken from its address: "[1, 2, 3]" gives
        // 2. This works only because text is a reference into the vector; a copy would have an
        // unrelated address. Separate directories keep the count of moved files at one for each
        // case.
        const fs::path sub = dir / std::to_string(&text - contents.data());
        fs::create_directories(sub);
        WriteText(sub / "prefs.json", text);
        logLines.clear();

        FilePreferences prefs(sub, &log);
        EXPECT_FALSE(prefs.HasKey("saveKey"));
        EXPECT_FALSE(prefs.HasKey("n"));
        auto aside = FilesStartingWith(sub, "prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], prefs.CorruptFileMovedTo());
        EXPECT_EQ(ReadAll(aside[0]), text) << "the broken file is kept as it was";
        EXPECT_FALSE(fs::exists(sub / "prefs.json"));
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].first.find("prefs.json.corrupt-"), std::string::npos) << logLines[0].first;

        // The store works normally afterwards.
        prefs.SetInt("n", 3);
        prefs.Flush();
        prefs.WaitForWrites();
        // A second store opens the same directory while prefs is alive. That works because the
        // wait above has finished the write, and the temporary store changes nothing, so it has
        // nothing to write back.
        EXPECT_EQ(FilePreferences(sub).GetInt("n"), 3);
    }
}

TEST_F(FilePreferencesTest, MalformedEntryIsSetAsideAlone) {
    // One bad entry next to a valid saved game: only that entry goes, kept
    // under KEY.corrupt as its JSON text; the file is not moved aside.
    struct Case {
        const char* name;
        std::string entry;
    };
    // Each entry breaks the rule of one known tag with a fitting value. 4294967296 is 2^32, too
    // large for a 32-bit integer, and must be refused rather than cut down to 0.
    const Case cases[] = {
        {"plain string", R"("plain string")"},
        {"fraction", R"({"i": 1.5})"},
        {"beyond 32 bits", R"({"i": 4294967296})"},
        {"two kinds", R"({"i": 1, "s": "both"})"},
        {"null", "null"},
        {"empty object", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path sub = dir / c.name;
        fs::create_directories(sub);
        // The bad entry stands between two good ones, so the checks show that loading carries on
        // past it as well as keeping what came before.
        WriteText(sub / "prefs.json",
                  R"({"saveKey": {"s": "QUJD"}, "game.sound.state": )" + c.entry + R"(, "z": {"i": 7}})");
        logLines.clear();
        {
            FilePreferences prefs(sub, &log);
            EXPECT_TRUE(prefs.CorruptFileMovedTo().empty());
            EXPECT_TRUE(FilesStartingWith(sub, "prefs.json.corrupt-").empty());
            EXPECT_EQ(prefs.GetString("saveKey"), "QUJD");
            EXPECT_EQ(prefs.GetInt("z"), 7);
            EXPECT_FALSE(prefs.HasKey("game.sound.state"));
            // Both sides are parsed before comparing, so spacing in the kept text does not matter.
            // The text is stored as an ordinary string value under the new key.
            EXPECT_EQ(nlohmann::json::parse(prefs.GetString("game.sound.state.corrupt")),
                      nlohmann::json::parse(c.entry));
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_NE(logLines[0].first.find("game.sound.state"), std::string::npos) << logLines[0].first;
        }
        // The repaired store is what the next start reads, without a warning.
        logLines.clear();
        // Nobody called Flush on the first store, so the repair itself must count as a change that
        // is on disk by the time that store ends. Otherwise this open would meet the bad entry
        // again and log a second warning.
        FilePreferences again(sub, &log);
        EXPECT_EQ(again.GetString("saveKey"), "QUJD");
        EXPECT_TRUE(again.HasKey("game.sound.state.corrupt"));
        EXPECT_TRUE(logLines.empty());
    }
}

// The store keeps the write before the newest as a second generation; what
// the newest lost, the previous one gives back, and damage never takes the
// previous one's place.
TEST_F(FilePreferencesTest, DamageInTheNewestFallsBackOnThePreviousGeneration) {
    // The values differ from those in the newest files below, OLD= against NEW= and 0 against 1,
    // so each result shows which generation it came from.
    const std::string previous = R"({"saveKey": {"s": "OLD="}, "game.sound.state": {"i": 0}})";
    // The brackets balance, so this is well-formed JSON, but handling it with one call per level
    // could exhaust the stack. Only this entry may be lost: saveKey still reads NEW=, while the
    // sound state falls back to the previous 0.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* name;
        std::optional<std::string> newest;  // nullopt: no newest file at all
        std::string saveKey, sound;         // what the store then reads ("" absent)
        const char* setAside;               // a key kept aside, or a moved file
    };
    const Case cases[] = {
        {"newest not JSON", R"({"saveKey": {"s": "NEW=")", "OLD=", "0", "prefs.json.corrupt-"},
        {"newest missing", std::nullopt, "OLD=", "0", ""},
        {"one entry of the newest malformed", R"({"saveKey": {"s": 12}, "game.sound.state": {"i": 1}})",
         "OLD=", "1", "saveKey.corrupt"},
        {"an entry nested 100,000 deep", R"({"saveKey": {"s": "NEW="}, "game.sound.state": )" + deep + "}",
         "NEW=", "0", "game.sound.state.corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path sub = dir / c.name;
        fs::create_directories(sub);
        WriteText(sub / "prefs.json.previous", previous);
        if (c.newest) WriteText(sub / "prefs.json", *c.newest);
        logLines.clear();
        {
            FilePreferences prefs(sub, &log);
            EXPECT_EQ(prefs.GetString("saveKey"), c.saveKey);
            EXPECT_EQ(
                prefs.HasKey("game.sound.state") ? std::to_string(prefs.GetInt("game.sound.state")) : "",
                c.sound);
            // This reads the previous generation directly, whatever GetString chose. In the deeply
            // nested case GetString gives NEW= and this still gives OLD=.
            EXPECT_EQ(prefs.GetPreviousString("saveKey"), std::optional<std::string>("OLD="));
            // The text setAside decides the check: a name beginning with prefs.json is a file
            // prefix, other text is a key in the store, and an empty text, as for the missing
            // newest, checks neither.
            if (std::string(c.setAside).rfind("prefs.json", 0) == 0) {
                EXPECT_EQ(FilesStartingWith(sub, c.setAside).size(), 1u);
            } else if (*c.setAside) {
                EXPECT_TRUE(prefs.HasKey(c.setAside));
            }
            EXPECT_LE(logLines.size(), 1u) << "said once";
            // Makes sure there is a change to write when the store ends. An ordinary write would
            // turn the newest generation into the previous one; after damage it must not, or OLD=
            // would be gone from the reopened store.
            prefs.SetInt("n", 1);
        }
        // The write after a damaged newest keeps the previous generation as it was.
        FilePreferences reopened(sub);
        EXPECT_EQ(reopened.GetPreviousString("saveKey"), std::optional<std::string>("OLD="));
        EXPECT_EQ(reopened.GetInt("n"), 1);
    }
}

TEST_F(FilePreferencesTest, EachWriteKeepsTheOneBeforeAsThePreviousGeneration) {
    {
        FilePreferences prefs(dir);
        for (const char* value : {"first", "second", "third"}) {
            prefs.SetString("saveKey", value);
            prefs.Flush();
            // Needed on every round: a snapshot still waiting gives way to a newer one, so without
            // the wait "second" might never reach the disk and could not become the previous
            // generation.
            prefs.WaitForWrites();
        }
    }
    FilePreferences reopened(dir);
    EXPECT_EQ(reopened.GetString("saveKey"), "third");
    EXPECT_EQ(reopened.GetPreviousString("saveKey"), std::optional<std::string>("second"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));

    // A reader that found the newest value damaged puts the previous one
    // back; the damaged generation never becomes the previous one.
    reopened.SetString("saveKey", "second");
    // Must come before the Flush it is meant for. An ordinary write would move "third", the value
    // treated as damaged here, into the previous place; with this call both generations end up
    // holding "second".
    reopened.KeepPreviousGeneration();
    reopened.Flush();
    reopened.WaitForWrites();
    EXPECT_EQ(FilePreferences(dir).GetPreviousString("saveKey"), std::optional<std::string>("second"));
}

// Only a regular file of bounded size is read: a pipe would hang the start,
// a device fill memory. The store refuses to open and names the file.
TEST_F(FilePreferencesTest, SpecialOrHugeFilesAreRefusedByName) {
    struct Case {
        const char* name;
        // Receives the path where the store will look for its file and must put something there.
        // The parent directory already exists.
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"/dev/urandom", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }},
        {"a directory", [](const fs::path& p) { fs::create_directories(p); }},
        {"larger than the limit",
         [](const fs::path& p) {
             // Starts from valid content and grows to one byte over the limit, the smallest size
             // that must be refused. Resizing avoids building the whole content in memory.
             WriteText(p, "{}");
             fs::resize_file(p, kMaxStoreFileBytes + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index names the directory because the case names will not do: joining dir with an
        // absolute path such as "/dev/zero" would discard dir and point at the device itself.
        const fs::path sub = dir / std::to_string(&c - cases);
        fs::create_directories(sub);
        c.make(sub / "prefs.json");
        // The constructor itself must throw. If it returns, ADD_FAILURE records that without
        // leaving the test, so the remaining cases still run.
        try {
            FilePreferences prefs(sub, &log);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find((sub / "prefs.json").string()), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(FilePreferencesTest, SecondCorruptionDoesNotOverwriteTheFirst) {
    for (int round = 0; round < 2; ++round) {
        // The store of each round only opens and ends; the constructor does the moving. The rounds
        // follow each other at once, so the name for the moved file must be new even when two are
        // made moments apart.
        WriteText(dir / "prefs.json", "garbage " + std::to_string(round));
        FilePreferences prefs(dir);
    }
    auto aside = FilesStartingWith(dir, "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Indexing is allowed because the ASSERT above stops the test unless there are two files. The
    // texts are sorted since the directory lists the files in any order.
    std::vector<std::string> texts = {ReadAll(aside[0]), ReadAll(aside[1])};
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"garbage 0", "garbage 1"}));
}

TEST_F(FilePreferencesTest, UncreatableDirectoryIsAClearError) {
    // A regular file stands where a parent directory is needed, so creation fails whatever the
    // user's rights.
    WriteText(dir / "file", "x");
    try {
        FilePreferences prefs(dir / "file" / "data");
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "file" / "data").string()), std::string::npos)
            << e.what();
    }
}

TEST_F(FilePreferencesTest, FailedWriteStaysPendingAndIsRetried) {
    FilePreferences prefs(dir, &log);
    prefs.SetInt("k", 1);
    // A directory where the temporary file must go makes every write fail,
    // even for root.
    fs::create_directories(dir / "prefs.json.tmp" / "blocker");
    prefs.Flush();
    prefs.WaitForWrites();
    prefs.Flush();  // the failed values are handed over again
    prefs.WaitForWrites();
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_EQ(prefs.WriteCount(), 0u);
    // Two flushes have failed by now, yet one line is expected. The value stays in memory as dirty
    // and the write count stays at 0.
    ASSERT_EQ(logLines.size(), 1u) << "one error per streak of failures";
    EXPECT_EQ(logLines[0].second, LogType::Error);

    fs::remove_all(dir / "prefs.json.tmp");
    // No value has been set since the failure, so this write succeeds only if the store still
    // regards k as pending.
    prefs.Flush();
    prefs.WaitForWrites();
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_EQ(FilePreferences(dir).GetInt("k"), 1);
}

// A process killed in the middle of a write leaves the last completed write.
TEST_F(FilePreferencesTest, KilledDuringWriteKeepsLastCompletedWrite) {
    struct Case {
        const char* name;
        bool killBeforeRename;  // else: killed while the temporary file is half written
    };
    for (Case c : {Case{"before rename", true}, Case{"half-written temporary", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path sub = dir / (c.killBeforeRename ? "rename" : "partial");
        // The store is created after the fork, inside the child, because a fork copies only the
        // calling thread and would leave a writer started earlier behind. The parent touches the
        // directory only once the child is dead.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FilePreferences prefs(sub);
            prefs.SetInt("key", 1);
            prefs.Flush();
            prefs.SetInt("key", 2);
            prefs.SetString("note", "second");
            prefs.Flush();
            prefs.WaitForWrites();  // else the third snapshot may replace this one
            prefs.SetInt("key", 3);
            // 65,536 characters, so cutting the temporary file to 1000 bytes ends it in the middle
            // of the data and leaves it unreadable as JSON.
            prefs.SetString("note", std::string(1 << 16, 'x'));
            const fs::path tmp = sub / "prefs.json.tmp";
            const bool before = c.killBeforeRename;
            // Set only after the second write has finished, so the third is the one that meets it.
            // It runs when the temporary file exists but has not yet taken the place of the real
            // one.
            prefs.beforeRenameForTest = [tmp, before] {
                if (!before) fs::resize_file(tmp, 1000);  // as if the write stopped part way
                raise(SIGKILL);
            };
            prefs.Flush();
            prefs.WaitForWrites();  // the writer is killed on its way
            // Leaves without running the rest of the test program in the child. Should the kill
            // not happen, the parent sees a normal exit and its WIFSIGNALED check fails.
            _exit(3);               // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        EXPECT_TRUE(fs::exists(sub / "prefs.json.tmp")) << "the third write was under way";

        FilePreferences reopened(sub, &log);
        // Both values must come from the second write. A 3 here, or a long note beside a 2, would
        // mean that part of the unfinished write got through.
        EXPECT_EQ(reopened.GetInt("key"), 2);
        EXPECT_EQ(reopened.GetString("note"), "second");
        EXPECT_FALSE(fs::exists(sub / "prefs.json.tmp")) << "the stale temporary file is cleared";
        EXPECT_TRUE(reopened.CorruptFileMovedTo().empty());
    }
    // A leftover temporary file is no damage to the store, so neither reopening may log a problem.
    EXPECT_TRUE(logLines.empty());
}

// Flush only hands the values over: the caller never waits on the disk, a
// snapshot the writer has not taken up yet gives way to a newer one, and the
// store's end waits for the last write.
TEST_F(FilePreferencesTest, WriterRunsBehindTheCallerAndKeepsOnlyTheNewestSnapshot) {
    // The mutex guards both flags, which the test and the writer share. They are declared outside
    // the block of the store, so they outlive the writer that uses them.
    std::mutex m;
    std::condition_variable cv;
    bool inRename = false, release = false;
    {
        FilePreferences prefs(dir, &log);
        // Runs on the writer's side and holds it until release is set; waiting gives up the lock,
        // so the test can go on. For the second write release is already true and the hook passes
        // straight through.
        prefs.beforeRenameForTest = [&] {
            std::unique_lock lock(m);
            inRename = true;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
        };
        prefs.SetInt("k", 1);
        prefs.Flush();
        {
            // The writer holds the first snapshot, short of its rename.
            std::unique_lock lock(m);
            // Makes sure the writer has taken up the first snapshot. Without this wait a later one
            // could replace it, and the count at the end would be 1 instead of 2.
            cv.wait(lock, [&] { return inRename; });
        }
        // Snapshots 2, 3 and 4 all arrive while the writer is held, each replacing the one before.
        // A Flush that waited for the disk would hang here, as release is set only further down.
        for (int k = 2; k <= 4; ++k) {
            prefs.SetInt("k", k);
            prefs.Flush();  // returns while the writer is held
        }
        EXPECT_EQ(prefs.WriteCount(), 0u);
        EXPECT_TRUE(prefs.Dirty());
        EXPECT_FALSE(fs::exists(prefs.FilePath()));
        {
            std::lock_guard lock(m);
            // Changed under the lock, so the writer cannot miss it between testing the flag and
            // going to sleep.
            release = true;
        }
        cv.notify_all();
        prefs.WaitForWrites();
        EXPECT_EQ(prefs.WriteCount(), 2u) << "the first snapshot and the newest; 2 and 3 gave way";
        EXPECT_EQ(nlohmann::json::parse(ReadAll(prefs.FilePath())),
                  nlohmann::json::parse(R"({"k": {"i": 4}})"));

        // The hook may be replaced here because WaitForWrites has returned and no write is running
        // it. The two values that follow are left unflushed on purpose, for the destructor to
        // write.
        prefs.beforeRenameForTest = nullptr;
        prefs.SetInt("k", 5);
        prefs.SetString("last", "on quit");
    }
    FilePreferences reopened(dir);
    EXPECT_EQ(reopened.GetInt("k"), 5) << "the store's end flushes and waits for the write";
    EXPECT_EQ(reopened.GetString("last"), "on quit");
    EXPECT_TRUE(logLines.empty());
}

TEST(MemoryPreferencesTest, CountsOnlyFlushesWithChanges) {
    MemoryPreferences prefs;
    prefs.Flush();
    EXPECT_EQ(prefs.FlushCount(), 0);
    prefs.SetString("saveKey", "x");
    prefs.SetInt("game.sound.state", 1);
    prefs.Flush();
    prefs.Flush();
    EXPECT_EQ(prefs.FlushCount(), 1);
    prefs.SetString("saveKey", "x");  // same value
    prefs.DeleteKey("missing");
    prefs.Flush();
    EXPECT_EQ(prefs.FlushCount(), 1);
    // Deleting a key that exists is a change, unlike deleting the missing one above, so the next
    // Flush raises the count from 1 to 2.
    prefs.DeleteKey("saveKey");
    EXPECT_TRUE(prefs.Dirty());
    prefs.Flush();
    EXPECT_EQ(prefs.FlushCount(), 2);
    EXPECT_FALSE(prefs.HasKey("saveKey"));
    EXPECT_EQ(prefs.GetInt("game.sound.state"), 1);
    EXPECT_EQ(prefs.GetString("game.sound.state", "fb"), "fb");
}

using JsonLinesAnalyticsTest = TempDirTest;

TEST_F(JsonLinesAnalyticsTest, AppendsOneLinePerEventAcrossRuns) {
    {
        JsonLinesAnalytics analytics(dir, &log);
        ASSERT_TRUE(analytics.IsInitialized());
        // A fixed clock makes the time field predictable. The half second has an exact binary
        // form, so the parsed number can be compared for equality.
        analytics.now = [] { return 1700000000.5; };
        analytics.DesignEvent("first_game_launch", 0.0f);
        // The newline in the name must be written escaped. A raw one would split the event over
        // two lines, and parsing them one by one below would throw.
        analytics.DesignEvent("odd \"name\"\n", 2.5f);
    }
    {
        // A second run on the same directory must add to the file. If it started the file afresh,
        // one event would be left instead of three.
        JsonLinesAnalytics analytics(dir, &log);
        analytics.now = [] { return 1700000001.0; };
        analytics.DesignEvent("tutorial_started", 0.0f);
    }
    std::istringstream lines(ReadAll(dir / "analytics.jsonl"));
    std::vector<nlohmann::json> events;
    // Every line has to be a complete JSON value by itself, since parse throws on anything else.
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0],
              nlohmann::json::parse(R"({"event":"first_game_launch","value":0.0,"time":1700000000.5})"));
    EXPECT_EQ(events[1]["event"], "odd \"name\"\n");
    EXPECT_EQ(events[1]["value"], 2.5);
    EXPECT_EQ(events[2]["event"], "tutorial_started");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(JsonLinesAnalyticsTest, UnopenableFileWarnsOnceAndStillReportsReady) {
    fs::create_directories(dir / "analytics.jsonl");  // a directory in the way
    JsonLinesAnalytics analytics(dir, &log);
    // Ready all the same: the first launch must be able to finish without analytics.
    EXPECT_TRUE(analytics.IsInitialized());
    EXPECT_FALSE(analytics.Writing());
    // Marks where the lines of the dropped events would begin. With one warning the loop below
    // starts at index 1 and accepts further lines as long as none contains "cannot".
    const size_t warnings = logLines.size();
    EXPECT_EQ(warnings, 1u);
    analytics.DesignEvent("call_police1", 0.0f);  // dropped, no crash
    analytics.DesignEvent("call_police2", 0.0f);
    for (size_t i = warnings; i < logLines.size(); ++i)
        EXPECT_EQ(logLines[i].first.find("cannot"), std::string::npos)
            << "one warning only: " << logLines[i].first;
}

}  // namespace
