// The baked font kept between starts: a second start reads the same atlas
// back, and a cache that is broken or baked from other font files is baked
// afresh and replaced. A bake shipped with the game serves a first start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/font.h"

namespace {

namespace fs = std::filesystem;

// Bakes a font atlas from private copies of two DejaVu files and loads it again under changed
// conditions, comparing the results glyph by glyph. SetUp gives each test a fresh directory with
// the copies and a cache path, and TearDown deletes it. The tests load once to get a reference
// bake, spoil a file, then load into new atlases. fromCache() tells whether an atlas was read or
// baked, and ExpectSame shows that both ways give the same font.
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

class FontCacheTest : public ::testing::Test {
protected:
    fs::path dir;
    fs::path regular, bold, cache;
    void SetUp() override {
        if (!fs::exists(fs::path(kFontDir) / "DejaVuSans.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        // The process id keeps runs at the same time apart. Tests within one process share the
        // name, so TearDown has to clear it: copy_file throws when its target already exists.
        dir = fs::temp_directory_path() / ("cellblock-font-cache-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Copies, so that a test may make them look changed.
        regular = dir / "DejaVuSans.ttf";
        bold = dir / "DejaVuSans-Bold.ttf";
        fs::copy_file(fs::path(kFontDir) / "DejaVuSans.ttf", regular);
        fs::copy_file(fs::path(kFontDir) / "DejaVuSans-Bold.ttf", bold);
        // The "data" directory is not made here, so Load has to create it before it can write the
        // cache.
        cache = dir / "data" / "font-atlas.cache";
    }
    void TearDown() override {
        // TearDown also runs after a skip, and with an error_code remove_all reports trouble
        // instead of throwing.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A failed ASSERT leaves only this helper, so the calling test still runs its next lines.
    void Load(render::FontAtlas& font) {
        std::string error;
        ASSERT_TRUE(font.Load(regular.string(), bold.string(), error, cache.string())) << error;
    }
    static void ExpectSame(const render::FontAtlas& a, const render::FontAtlas& b) {
        EXPECT_EQ(a.pixels(), b.pixels());
        EXPECT_FLOAT_EQ(a.LineHeight(20.0f), b.LineHeight(20.0f));
        EXPECT_FLOAT_EQ(a.ascent(), b.ascent());
        for (render::FontFace face : {render::FontFace::regular, render::FontFace::bold}) {
            // One-byte ASCII, a blank, an accented letter, symbols further up, and 0x1F600, which
            // no longer fits in 16 bits.
            for (uint32_t cp : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{' '}, uint32_t{0xE9}, uint32_t{0x20AC},
                                uint32_t{0x2713}, uint32_t{0x1F600}}) {
                const render::Glyph& x = a.Find(face, cp);
                const render::Glyph& y = b.Find(face, cp);
                EXPECT_EQ(x.uvMin, y.uvMin) << cp;
                EXPECT_EQ(x.uvMax, y.uvMax) << cp;
                EXPECT_EQ(x.offsetMin, y.offsetMin) << cp;
                EXPECT_FLOAT_EQ(x.advance, y.advance) << cp;
                EXPECT_EQ(x.visible, y.visible) << cp;
            }
            EXPECT_EQ(a.Measure(face, "Cell 3 \u2022 500 \u20AC", 24.0f),
                      b.Measure(face, "Cell 3 \u2022 500 \u20AC", 24.0f));
        }
    }
};

TEST_F(FontCacheTest, SecondStartReadsTheBakeBack) {
    render::FontAtlas first, second;
    Load(first);
    EXPECT_FALSE(first.fromCache());
    ASSERT_TRUE(fs::exists(cache));
    Load(second);
    EXPECT_TRUE(second.fromCache());
    ExpectSame(first, second);
}

TEST_F(FontCacheTest, BrokenOrOutdatedCacheIsBakedAfreshAndReplaced) {
    render::FontAtlas baked;
    Load(baked);
    // Taken while the cache is good. Each case leaves a fresh bake of the same glyphs behind, so
    // half of this size still cuts the file short in later cases.
    const auto size = fs::file_size(cache);
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& cache, const fs::path& font, uintmax_t size);
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& c, const fs::path&,
                       uintmax_t) { std::ofstream(c, std::ios::binary) << "not a font"; }},
        {"cut short", [](const fs::path& c, const fs::path&, uintmax_t n) { fs::resize_file(c, n / 2); }},
        {"one byte too many",
         [](const fs::path& c, const fs::path&, uintmax_t) { std::ofstream(c, std::ios::app) << 'x'; }},
        {"font file changed",
         [](const fs::path&, const fs::path& f, uintmax_t) {
             // Only the write time moves, not the bytes, so the new bake must still equal the
             // first one although the cache counts as outdated.
             fs::last_write_time(f, fs::last_write_time(f) + std::chrono::hours(1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(cache, regular, size);
        render::FontAtlas again, after;
        Load(again);
        EXPECT_FALSE(again.fromCache());
        ExpectSame(baked, again);
        Load(after);
        EXPECT_TRUE(after.fromCache()) << "the fresh bake replaced the cache";
    }
}

TEST_F(FontCacheTest, FirstStartReadsTheShippedBakeWhereItFitsTheFonts) {
    render::FontAtlas baked;
    Load(baked);
    const fs::path shipped = dir / "shipped" / "font-atlas.cache";
    fs::create_directories(shipped.parent_path());
    // Moved rather than copied, so the data directory holds no cache and the shipped file still
    // matches the fonts it was baked from.
    fs::rename(cache, shipped);
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& shipped, const fs::path& font);
        bool read;  // whether the first start reads it rather than baking
    };
    const Case cases[] = {
        {"as shipped", [](const fs::path&, const fs::path&) {}, true},
        {"cut short", [](const fs::path& s, const fs::path&) { fs::resize_file(s, fs::file_size(s) / 2); },
         false},
        {"font file changed",
         [](const fs::path&, const fs::path& f) {
             fs::last_write_time(f, fs::last_write_time(f) + std::chrono::hours(1));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(cache, ec);  // a first start: nothing in the data directory
        c.spoil(shipped, regular);
        render::FontAtlas first;
        std::string error;
        // Called directly because the Load helper passes no shipped path.
        ASSERT_TRUE(first.Load(regular.string(), bold.string(), error, cache.string(), shipped.string()))
            << error;
        // fromCache() is true for the shipped bake as well, so only the check on the cache file
        // below tells the two sources apart.
        EXPECT_EQ(first.fromCache(), c.read);
        ExpectSame(baked, first);
        // A bake of its own is kept in the data directory for the next start.
        EXPECT_EQ(fs::exists(cache), !c.read);
    }
}

}  // namespace
