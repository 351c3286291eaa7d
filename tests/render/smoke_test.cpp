// Runs the built `cellblock` binary: off-screen screenshots of the game and of
// the prison under a virtual X server, and its error exits.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/look/look.h"
#include "host/game_host.h"
#include "render/program_cache.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string output;
};

Result RunShell(const std::string& command) {
    Result r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

class CellblockBinary : public ::testing::Test {
protected:
    fs::path dir;
    std::string prefix;  // how to reach a display, if one is needed

    void SetUp() override {
        if (std::string(CELLBLOCK_BIN).empty())
            GTEST_SKIP() << "cellblock was not built (CELLBLOCK_WINDOW=OFF)";
        if (!fs::exists(CELLBLOCK_BIN)) GTEST_SKIP() << "build the cellblock target first: " << CELLBLOCK_BIN;
        dir = fs::temp_directory_path() / ("cellblock-render-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // GL drivers keep allocations for the life of the process; a leak report
        // from them would fail a sanitizer run for nothing of ours.
        prefix = "env ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ";
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // Sets `prefix` to reach a display; false (with the reason) when none can be had.
    bool NeedDisplay(std::string& why) {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return true;
        Result probe = RunShell("xvfb-run -a -s '-screen 0 1280x1024x24' true");
        if (probe.status != 0) {
            why = "no DISPLAY and xvfb-run cannot start a virtual display: " + probe.output;
            return false;
        }
        prefix += "xvfb-run -a -s '-screen 0 1280x1024x24' ";
        return true;
    }
    Result Cellblock(const std::string& args) { return RunShell(prefix + Quote(CELLBLOCK_BIN) + " " + args); }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::array<uint8_t, 3>> pixels;
};

Picture Load(const fs::path& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.pixels.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = {data[i * 3], data[i * 3 + 1], data[i * 3 + 2]};
    stbi_image_free(data);
    return p;
}

size_t DistinctColours(const Picture& p) {
    std::set<uint32_t> seen;
    for (auto& c : p.pixels) seen.insert(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
    return seen.size();
}

// Pixels of the colour's hue under any light: same chromaticity (within
// `tolerance`), not too dark.
size_t PixelsOfColour(const Picture& p, glm::vec4 colour, float tolerance = 0.025f) {
    const glm::vec3 target = glm::vec3(colour) / (colour.r + colour.g + colour.b);
    size_t n = 0;
    for (auto& c : p.pixels) {
        glm::vec3 v(c[0], c[1], c[2]);
        float sum = v.r + v.g + v.b;
        if (sum < 60.0f) continue;
        if (glm::length(v / sum - target) < tolerance) ++n;
    }
    return n;
}

// The distinct shades among the pixels of the colour's hue.
size_t ShadesOfColour(const Picture& p, glm::vec4 colour) {
    const glm::vec3 target = glm::vec3(colour) / (colour.r + colour.g + colour.b);
    std::set<uint32_t> seen;
    for (auto& c : p.pixels) {
        glm::vec3 v(c[0], c[1], c[2]);
        float sum = v.r + v.g + v.b;
        if (sum >= 60.0f && glm::length(v / sum - target) < 0.025f)
            seen.insert(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
    }
    return seen.size();
}

void ExpectLivelyPicture(const fs::path& png, glm::vec4 avatarBody) {
    ASSERT_TRUE(fs::exists(png));
    Picture p = Load(png);
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);
    EXPECT_GT(DistinctColours(p), 200u) << "the picture is (nearly) blank";
    EXPECT_GT(PixelsOfColour(p, avatarBody), 30u) << "the avatar's body colour is missing";
}

TEST_F(CellblockBinary, ScreenshotOfThePrison) {
    std::string why;
    if (!NeedDisplay(why)) GTEST_SKIP() << why;
    // The avatar's colour as the content gives it.
    HostOptions options;
    options.dataDir = (dir / "probe").string();
    options.persist = false;
    GameHost host(options);
    std::string errors;
    ASSERT_TRUE(host.Start(errors)) << errors;
    engine::GameObject* avatar = host.world().Find("Avatar");
    ASSERT_NE(avatar, nullptr);
    auto* look = avatar->GetComponentInChildren<engine::FigureLook>();
    ASSERT_NE(look, nullptr);

    const fs::path png = dir / "prison.png";
    Result r = Cellblock("--screenshot " + Quote(png.string()) + " --frames 120 --stats --data-dir " +
                         Quote((dir / "data").string()));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("99th percentile"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("first frame: "), std::string::npos) << r.output;
    ExpectLivelyPicture(png, look->bodyColor);
}

TEST_F(CellblockBinary, FlatShapesAtEveryHeightShowAndOnlyFloorsCarryTiles) {
    // Flat shapes are drawn in runs by height (raised, at floor height, the
    // land below) and solids before them: each must still show, with tiles
    // exactly on what lies at floor height.
    std::string why;
    if (!NeedDisplay(why)) GTEST_SKIP() << why;
    const fs::path png = dir / "flat.png";
    Result r = Cellblock("--scene " + Quote(std::string(CELLBLOCK_TEST_DIR) + "/fixtures/flat_layers.json") +
                         " --screenshot " + Quote(png.string()) + " --frames 2 --data-dir " +
                         Quote((dir / "data").string()));
    ASSERT_EQ(r.status, 0) << r.output;
    const Picture p = Load(png);
    ASSERT_EQ(p.width, 540);
    enum Surface { flat, stripes, tiled };
    struct Case {
        const char* what;
        glm::vec4 colour;
        Surface surface;
    } cases[] = {
        {"raised plane", {0.9f, 0.9f, 0.1f, 1}, flat},
        {"floor", {0.2f, 0.3f, 0.9f, 1}, tiled},
        {"rug on the floor", {0.9f, 0.2f, 0.2f, 1}, tiled},
        {"pad on the floor", {0.8f, 0.2f, 0.8f, 1}, tiled},
        {"land below", {0.2f, 0.8f, 0.2f, 1}, stripes},
    };
    for (const Case& c : cases) {
        EXPECT_GT(PixelsOfColour(p, c.colour), 2000u) << c.what;
        switch (c.surface) {
            case tiled:
                EXPECT_GT(ShadesOfColour(p, c.colour), 2u) << c.what << ": no grout lines";
                break;
            case stripes:
                EXPECT_EQ(ShadesOfColour(p, c.colour), 2u) << c.what << ": the lawn's two mown stripes";
                break;
            case flat:
                EXPECT_EQ(ShadesOfColour(p, c.colour), 1u) << c.what << ": one flat colour";
                break;
        }
    }
    // The box: its lit top and its darker sides; the squashed one still lit, not black.
    EXPECT_GT(PixelsOfColour(p, {0.1f, 0.8f, 0.8f, 1}), 1000u);
    EXPECT_GT(ShadesOfColour(p, {0.1f, 0.8f, 0.8f, 1}), 2u);
    // (A saturated orange shifts most under the tinted light, hence the wider match.)
    EXPECT_GT(PixelsOfColour(p, {0.95f, 0.55f, 0.1f, 1}, 0.06f), 1000u) << "a box of no height";
}

// The shader programs a start links are kept in the data directory as the
// driver's binaries and loaded by the next start; whatever is wrong with that
// file (damaged, or binaries the driver refuses) costs a compile, never the
// picture.
TEST_F(CellblockBinary, ProgramCacheLoadsOrFallsBackToCompilingWithTheSamePicture) {
    std::string why;
    if (!NeedDisplay(why)) GTEST_SKIP() << why;
    const fs::path data = dir / "data", cache = data / "programs.cache";
    int run = 0;
    auto Shot = [&](std::string& output) {
        const fs::path png = dir / ("shot" + std::to_string(++run) + ".png");
        Result r =
            Cellblock("--scene " + Quote(std::string(CELLBLOCK_TEST_DIR) + "/fixtures/flat_layers.json") +
                      " --screenshot " + Quote(png.string()) + " --frames 2 --stats --data-dir " +
                      Quote(data.string()));
        EXPECT_EQ(r.status, 0) << r.output;
        output = r.output;
        return Load(png);
    };
    std::string out;
    const Picture first = Shot(out);
    ASSERT_EQ(first.width, 540);
    if (out.find("keeps no program binaries") != std::string::npos)
        GTEST_SKIP() << "this driver hands out no program binaries";
    EXPECT_NE(out.find("shader programs: 0 from the cache, 5 compiled"), std::string::npos) << out;
    ASSERT_TRUE(fs::exists(cache));

    EXPECT_EQ(Shot(out).pixels, first.pixels);
    EXPECT_NE(out.find("shader programs: 5 from the cache, 0 compiled"), std::string::npos) << out;
    EXPECT_EQ(out.find("damaged"), std::string::npos) << out;

    // Binaries of the right driver's name that it cannot load (a driver
    // rebuilt under the same version, say): refused, compiled, replaced.
    render::ProgramCache probe(cache.string());
    probe.Open("");
    const std::string driver = probe.madeBy();
    ASSERT_FALSE(driver.empty());
    render::ProgramCache spoilt(cache.string());
    spoilt.Open(driver);
    ASSERT_EQ(spoilt.entries().size(), 5u);
    const std::vector<render::ProgramCache::Entry> kept = spoilt.entries();
    for (render::ProgramCache::Entry e : kept) {
        for (size_t i = 0; i < e.binary.size(); i += 7) e.binary[i] = static_cast<char>(~e.binary[i]);
        spoilt.Store(e);
    }
    ASSERT_TRUE(spoilt.Save());
    EXPECT_EQ(Shot(out).pixels, first.pixels);
    EXPECT_NE(out.find("shader programs: 0 from the cache, 5 compiled"), std::string::npos) << out;
    EXPECT_EQ(Shot(out).pixels, first.pixels);
    EXPECT_NE(out.find("shader programs: 5 from the cache, 0 compiled"), std::string::npos) << out;

    // A damaged file: said so, compiled, written anew.
    fs::resize_file(cache, fs::file_size(cache) - 100);
    EXPECT_EQ(Shot(out).pixels, first.pixels);
    EXPECT_NE(out.find("programs.cache is damaged"), std::string::npos) << out;
    EXPECT_NE(out.find("shader programs: 0 from the cache, 5 compiled"), std::string::npos) << out;
    EXPECT_EQ(Shot(out).pixels, first.pixels);
    EXPECT_NE(out.find("shader programs: 5 from the cache, 0 compiled"), std::string::npos) << out;
}

TEST_F(CellblockBinary, BadContentExitsTwoWithOneLinePerError) {
    // Content is checked before any window opens, so no display is needed.
    const fs::path scene = dir / "bad.json";
    std::ofstream(scene) << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchComponent"}]},
                                             {"name": "B", "components": [{"type": "MeshLook", "sise": [1, 1, 1]}]}]})";
    Result r = Cellblock("--scene " + Quote(scene.string()) + " --screenshot " +
                         Quote((dir / "x.png").string()) + " --data-dir " + Quote(dir.string()));
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("NoSuchComponent"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("sise"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(CellblockBinary, CommandLineErrorsAndHelp) {
    Result help = Cellblock("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--scene", "--data-dir", "--seed", "--script", "--screenshot", "--frames", "--stats", "--now"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(Cellblock("--frames 0 --screenshot x.png").status, 2);
    EXPECT_EQ(Cellblock("--now 1800000000").status, 2) << "the calendar is set for screenshot runs only";
    EXPECT_EQ(Cellblock("--no-such-option").status, 2);
    EXPECT_EQ(Cellblock("--script " + Quote((dir / "missing.txt").string())).status, 2);
}

}  // namespace
