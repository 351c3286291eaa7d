// The shader program binaries kept between starts: read back by the driver
// that made them, for the sources they were made from; a file of another
// driver is set aside quietly, a damaged one with a message, and both are
// written anew.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "render/program_cache.h"

namespace {

namespace fs = std::filesystem;

// The cache compares this description as a whole; WriteTwo writes its file under it.
const std::string kDriver =
    "Mesa\nllvmpipe (LLVM 15.0.6, 256 bits)\nOpenGL ES 3.2 Mesa 22.3.6\nOpenGL ES GLSL ES 3.20\n";

// Builds a repeatable binary, so a test can make the expected bytes again instead of keeping them.
// Byte i is (i * 31 + length of the name) & 0xff: "scene" starts 5, 36, 67 and "interface" 9, 40,
// 71. Names of equal length would give equal bytes, and a smaller size gives a prefix of a larger
// one.
render::ProgramCache::Entry MakeEntry(const std::string& name, uint64_t hash, size_t size) {
    render::ProgramCache::Entry e;
    e.name = name;
    e.sourceHash = hash;
    e.format = 0x8741;
    for (size_t i = 0; i < size; ++i) e.binary.push_back(static_cast<char>((i * 31 + name.size()) & 0xff));
    return e;
}

class ProgramCacheTest : public ::testing::Test {
protected:
    fs::path dir, file;
    const uint64_t sceneHash = render::SourceHash("scene vs", "scene fs");
    const uint64_t uiHash = render::SourceHash("ui vs", "ui fs");

    void SetUp() override {
        dir = fs::temp_directory_path() / ("cellblock-program-cache-" + std::to_string(::getpid()));
        // Only the path is prepared: each test starts with neither the file nor its directories in
        // place.
        fs::remove_all(dir);
        file = dir / "data" / "programs.cache";  // the data directory is made on the first save
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed cleanup cannot turn into a
        // test failure.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A cache of two programs, as a first start leaves it.
    void WriteTwo() {
        render::ProgramCache cache(file.string());
        // Open comes before Store even though there is no file yet, since it tells the cache which
        // driver the stored binaries belong to.
        cache.Open(kDriver);
        cache.Store(MakeEntry("scene", sceneHash, 7000));
        cache.Store(MakeEntry("interface", uiHash, 300));
        ASSERT_TRUE(cache.Save());
        ASSERT_TRUE(fs::exists(file));
    }
    static std::vector<char> Bytes(const fs::path& p) {
        // Reads raw bytes without the cache's own parsing; a missing file gives an empty vector.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ProgramCacheTest, TheSameDriverReadsEveryBinaryBackForItsSources) {
    WriteTwo();
    render::ProgramCache cache(file.string());
    cache.Open(kDriver);
    EXPECT_TRUE(cache.message().empty()) << cache.message();
    EXPECT_FALSE(cache.changed());
    // Find needs both the name and the source hash to match. The two lookups further down each get
    // one of them wrong and return nullptr.
    const render::ProgramCache::Entry* scene = cache.Find("scene", sceneHash);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->binary, MakeEntry("scene", sceneHash, 7000).binary);
    EXPECT_EQ(scene->format, 0x8741u);
    ASSERT_NE(cache.Find("interface", uiHash), nullptr);
    EXPECT_EQ(cache.Find("interface", uiHash)->binary.size(), 300u);
    // A changed shader has another hash, and is compiled; the hash sees
    // where one source ends and the next begins.
    EXPECT_EQ(cache.Find("scene", render::SourceHash("scene vs", "scene fs changed")), nullptr);
    // Both pairs join to "abc", so a hash over the plain concatenation would make them equal.
    EXPECT_NE(render::SourceHash("ab", "c"), render::SourceHash("a", "bc"));
    EXPECT_EQ(cache.Find("shadow", sceneHash), nullptr);
    // Nothing new: nothing written.
    const auto written = fs::last_write_time(file);
    // Save reports success when there is nothing to write; the unchanged write time shows that the
    // file was not touched.
    EXPECT_TRUE(cache.Save());
    EXPECT_EQ(fs::last_write_time(file), written);
}

TEST_F(ProgramCacheTest, AnotherDriverFindsNothingAndItsBinariesReplaceTheOld) {
    WriteTwo();
    // One changed line of the driver's description is another driver.
    for (const std::string& other :
         {std::string("Mesa\nllvmpipe (LLVM 16.0.6, 256 bits)\nOpenGL ES 3.2 Mesa 23.1\n"), kDriver + "x",
          std::string()}) {
        // No turn of this loop saves, so each one opens the file WriteTwo left, and madeBy() still
        // names its driver. The three descriptions differ by a version, by one added character and
        // by being empty.
        render::ProgramCache cache(file.string());
        cache.Open(other);
        EXPECT_TRUE(cache.message().empty()) << "a driver update is no damage: " << cache.message();
        EXPECT_EQ(cache.madeBy(), kDriver);
        EXPECT_EQ(cache.Find("scene", sceneHash), nullptr);
        EXPECT_TRUE(cache.entries().empty());
    }
    render::ProgramCache updated(file.string());
    updated.Open("another driver\n");
    // Only one program is stored for the new driver. The file then holds that one entry of 50
    // bytes, and "interface" is not carried over from the old driver.
    updated.Store(MakeEntry("scene", sceneHash, 50));
    ASSERT_TRUE(updated.Save());
    render::ProgramCache mine(file.string()), theirs(file.string());
    mine.Open(kDriver);
    // The replacement works in both directions: the first driver no longer finds its own binary in
    // the file it once wrote.
    EXPECT_EQ(mine.Find("scene", sceneHash), nullptr);
    theirs.Open("another driver\n");
    ASSERT_NE(theirs.Find("scene", sceneHash), nullptr);
    EXPECT_EQ(theirs.Find("scene", sceneHash)->binary.size(), 50u);
    EXPECT_EQ(theirs.entries().size(), 1u) << "the old driver's binaries are gone";
}

TEST_F(ProgramCacheTest, ARefusedOrRebuiltProgramReplacesItsBinaryOnly) {
    WriteTwo();
    render::ProgramCache cache(file.string());
    cache.Open(kDriver);
    cache.Drop("scene");  // the driver would not load it
    // Dropping an entry is enough to make the cache due for saving, even if no new binary
    // followed.
    EXPECT_TRUE(cache.changed());
    cache.Store(MakeEntry("scene", sceneHash, 10));
    cache.Store(MakeEntry("scene", sceneHash, 20));  // stored twice: the last one holds
    ASSERT_TRUE(cache.Save());
    render::ProgramCache again(file.string());
    again.Open(kDriver);
    // Two entries, not three or four: storing under a known name replaces the entry. The untouched
    // "interface" survives the drop and the rewrite with its 300 bytes.
    ASSERT_EQ(again.entries().size(), 2u);
    EXPECT_EQ(again.Find("scene", sceneHash)->binary.size(), 20u);
    EXPECT_EQ(again.Find("interface", uiHash)->binary.size(), 300u);
}

TEST_F(ProgramCacheTest, ADamagedFileIsReportedIgnoredAndWrittenAnew) {
    WriteTwo();
    // Kept as the source for spoiling and as the expected content after each repair.
    const std::vector<char> good = Bytes(file);
    auto put = [&](std::vector<char> bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a cache opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    struct Case {
        const char* name;
        // The lambdas capture `good`, `put` and `file` by reference, so they may only run while
        // this test's locals exist, as they do in the loop below.
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"empty", [&] { put({}); }},
        {"garbage",
         [&] {
             put({'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 'c', 'h', 'e', ' ', 'a', 't', 'a', 'l', 'l'});
         }},
        {"cut short",
         [&] { put(std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))); }},
        {"one byte too many",
         [&] {
             auto b = good;
             b.push_back('x');
             put(b);
         }},
        {"a byte of a binary flipped",
         [&] {
             auto b = good;
             // Flips a single bit and keeps the length, so a check of sizes alone would not notice
             // it.
             b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40);
             put(b);
         }},
        {"far too large (never read whole)", [&] { fs::resize_file(file, uintmax_t{300} << 20); }},
        {"the checksum flipped",
         [&] {
             auto b = good;
             // The checksum stands at the end of the file; here the entries are intact and only
             // the sum is wrong.
             b.back() = static_cast<char>(b.back() ^ 1);
             put(b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each turn ends with the good file written again, so every case starts from the same
        // state. The size case relies on this: it stretches an existing file to 300 << 20 =
        // 314572800 bytes.
        c.spoil();
        render::ProgramCache cache(file.string());
        cache.Open(kDriver);
        EXPECT_NE(cache.message().find("damaged"), std::string::npos) << cache.message();
        EXPECT_NE(cache.message().find(file.string()), std::string::npos) << "names the file";
        EXPECT_EQ(cache.Find("scene", sceneHash), nullptr);
        // One bad byte discards the whole file, entries that might still be intact included.
        EXPECT_TRUE(cache.entries().empty());
        // Even before anything is compiled the damaged file is due for replacing.
        EXPECT_TRUE(cache.changed());
        // The same entries in the same order as in WriteTwo, which the byte comparison at the end
        // depends on. That comparison also means the file may hold nothing that differs from run
        // to run, such as a time.
        cache.Store(MakeEntry("scene", sceneHash, 7000));
        cache.Store(MakeEntry("interface", uiHash, 300));
        ASSERT_TRUE(cache.Save());
        render::ProgramCache after(file.string());
        after.Open(kDriver);
        EXPECT_TRUE(after.message().empty()) << after.message();
        EXPECT_EQ(Bytes(file), good) << "written anew as a first start writes it";
    }
}

TEST_F(ProgramCacheTest, NoFileOrNoPathIsAnEmptyCacheWithoutComplaint) {
    render::ProgramCache none(file.string());
    none.Open(kDriver);
    EXPECT_TRUE(none.message().empty());
    EXPECT_TRUE(none.entries().empty());
    // A missing file, unlike a damaged one, does not make the cache due for saving, so Save
    // succeeds without creating anything.
    EXPECT_FALSE(none.changed());
    EXPECT_TRUE(none.Save());
    EXPECT_FALSE(fs::exists(file)) << "nothing to keep, nothing written";

    render::ProgramCache pathless;
    pathless.Open(kDriver);
    // Without a path even a stored entry is not written: Save still returns true and the test
    // directory never appears.
    pathless.Store(MakeEntry("scene", sceneHash, 10));
    EXPECT_TRUE(pathless.Save());
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(ProgramCacheTest, AnUnwritablePlaceFailsTheSaveAndNothingElse) {
    fs::create_directories(dir);
    // A regular file named "data" blocks both the directory and the cache file below it. Unlike a
    // read-only directory, this stops a root user too.
    std::ofstream(dir / "data") << "a file where the directory should be";
    render::ProgramCache cache(file.string());
    cache.Open(kDriver);
    cache.Store(MakeEntry("scene", sceneHash, 10));
    EXPECT_FALSE(cache.Save());
    // A failed Save must not clear the mark, or a later Save would take the cache as already
    // written and skip it.
    EXPECT_TRUE(cache.changed()) << "still to be written";
    EXPECT_NE(cache.Find("scene", sceneHash), nullptr) << "this run keeps what it has";
}

}  // namespace
