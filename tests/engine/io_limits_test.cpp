// Reading what comes from outside: only regular files of bounded size, JSON
// with a bound on its nesting, and one game per data directory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/base/bounded_file.h"
#include "engine/base/json_limits.h"
#include "engine/services/data_dir_lock.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh directory of its own, so that files and locks of one test can't affect
// another.
class IoLimitsTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp writes the name it chose over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/cellblock-io-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(IoLimitsTest, OnlyRegularFilesWithinTheLimitAreRead) {
    // `make` gets an empty-but-for-`f` directory and returns the path to read. `why` is a part of
    // the expected message; an empty one is found in every string and so demands nothing.
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;
        FileRead result;
        const char* why;
    };
    // The contents are captured by value because the returned function runs long after the
    // argument is gone. The temporary stream closes at the end of its statement, so the bytes are
    // in the file before it is read.
    const auto text = [](const std::string& contents) {
        return [contents](const fs::path& d) {
            std::ofstream(d / "f", std::ios::binary) << contents;
            return d / "f";
        };
    };
    const Case cases[] = {
        {"a small file", text("hello"), FileRead::ok, ""},
        {"an empty file", text(""), FileRead::ok, ""},
        {"exactly the limit", text(std::string(64, 'x')), FileRead::ok, ""},
        {"one byte past the limit", text(std::string(65, 'x')), FileRead::refused, "larger than 64 bytes"},
        {"no such file", [](const fs::path& d) { return d / "none"; }, FileRead::missing, ""},
        {"a directory on the way is a file", [](const fs::path& d) { return d / "f" / "g"; },
         FileRead::missing, ""},
        {"a pipe without a writer",
         [](const fs::path& d) {
             // A plain open of a pipe for reading waits for a writer, and none ever comes here, so
             // a reader that blocked would hang the test instead of failing it.
             mkfifo((d / "p").c_str(), 0644);
             return d / "p";
         },
         FileRead::refused, "not a regular file"},
        {"/dev/zero", [](const fs::path&) { return fs::path("/dev/zero"); }, FileRead::refused,
         "not a regular file"},
        {"/dev/urandom", [](const fs::path&) { return fs::path("/dev/urandom"); }, FileRead::refused,
         "not a regular file"},
        {"a directory", [](const fs::path& d) { return d; }, FileRead::refused, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case names its directory. This works only while `c` is a reference into
        // the array, not a copy.
        const fs::path sub = dir / std::to_string(&c - cases);
        fs::create_directories(sub);
        std::ofstream(sub / "f") << "";  // for the path that runs through a file
        const fs::path path = c.make(sub);
        std::string out, why;
        EXPECT_EQ(ReadBoundedFile(path.string(), 64, out, why), c.result);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        if (c.result == FileRead::ok) {
            EXPECT_LE(out.size(), 64u);
        }
    }
}

TEST(JsonLimits, NothingDeeperThanTheLimitIsBuilt) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // Depth 2 gives {"a": {"a": 1}}: one opening per level, a number in the innermost object, then
    // as many closing braces.
    const auto deepObjects = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "{\"a\": ";
        return text + "1" + std::string(static_cast<size_t>(depth), '}');
    };
    // `valid` and `tooDeep` are independent: text nested past the limit is still valid JSON, and
    // it gives a value and no error.
    struct Case {
        const char* name;
        std::string text;
        bool valid, tooDeep;
        std::vector<std::string> deepKeys;
    };
    // The outermost bracket is at depth 0, so with a limit of 5 six brackets end at depth 5 and
    // pass, while the seventh is at depth 6 and is too deep.
    const Case cases[] = {
        {"flat", R"({"a": 1, "b": [1, 2]})", true, false, {}},
        {"exactly the limit (depths 0 to 5)", nested(6), true, false, {}},
        {"one past the limit", nested(7), true, true, {}},
        {"a million deep", nested(1000000), true, true, {}},
        {"deep under one key of two",
         R"({"ok": {"s": "x"}, "bad": )" + nested(100000) + "}",
         true,
         true,
         {"bad"}},
        {"deep objects", deepObjects(100000), true, true, {"a"}},
        {"not JSON", "{\"a\": ", false, false, {}},
        {"beyond a double", "[1e400]", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LimitedJson j = ParseJsonLimited(c.text, 5);
        EXPECT_EQ(!j.value.is_discarded(), c.valid) << j.error;
        EXPECT_EQ(j.tooDeep, c.tooDeep);
        // Only cases that list keys compare them, so the deep arrays without a key say nothing
        // about `deepKeys`.
        if (!c.deepKeys.empty()) {
            EXPECT_EQ(j.deepKeys, c.deepKeys);
        }
        if (c.valid) {
            EXPECT_TRUE(j.error.empty());
            EXPECT_NO_THROW(j.value.dump());  // what was built can be printed without running out of stack
        }
    }
}

TEST_F(IoLimitsTest, OneGamePerDataDirectory) {
    std::string error;
    auto first = DataDirLock::Acquire(dir.string(), error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_TRUE(error.empty()) << error;
    // A second holder, even in the same process, is turned away by name.
    auto second = DataDirLock::Acquire(dir.string(), error);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(error.find(dir.string() + " is in use by another Cellblock"), std::string::npos) << error;
    // The first holder must go before the next attempt. The lock taken in the check below is a
    // temporary, released at the end of its statement, which leaves the directory free for the
    // child process.
    first.reset();
    error.clear();
    EXPECT_NE(DataDirLock::Acquire(dir.string(), error), nullptr) << "released with its holder";

    // A holder killed outright releases it too: the kernel drops the lock.
    int ready[2];
    // The pipe puts the two processes in order: the parent waits for the child's byte, and so
    // doesn't try the lock before the child has.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string e;
        auto held = DataDirLock::Acquire(dir.string(), e);
        const char byte = held ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        // Keeps the child alive with `held` in scope, so that its destructor doesn't release the
        // lock before the kill.
        pause();
        // Should pause return, _exit ends the child without running destructors or going on into
        // the rest of the tests.
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    EXPECT_EQ(DataDirLock::Acquire(dir.string(), error), nullptr);
    // SIGKILL can't be caught, so no code of the child gets to release the lock.
    kill(child, SIGKILL);
    // Waits until the child is really gone; without this the next attempt could come while it
    // still holds the lock. It also reaps the process.
    waitpid(child, nullptr, 0);
    EXPECT_NE(DataDirLock::Acquire(dir.string(), error), nullptr) << error;
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
