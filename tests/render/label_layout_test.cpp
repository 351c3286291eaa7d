// World labels keep apart: the layout rule on its own, and the labels of the
// default prison's first screen and of a full cell as the renderer lays
// them out.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "data/player_data.h"
#include "data/save_codec.h"
#include "engine/camera/camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/file_preferences.h"
#include "framework/bootstrap.h"
#include "framework/camera_installer.h"
#include "host/game_host.h"
#include "player/player_component.h"
#include "prison/prisoner_component.h"
#include "render/draw_list.h"
#include "render/font.h"
#include "render/label_layout.h"
#include "render/scene_collector.h"
#include "render/ui_batch.h"
#include "render/ui_painter.h"

namespace {

namespace fs = std::filesystem;
using render::LabelBox;
using render::ScreenBox;

// Checks the label layout first on hand-made boxes, then on what the painter gives for a running
// game. For the second part StartHost opens a game, Play advances it by fixed steps, and LayOut
// collects and paints the current frame and hands back the label, obstacle and interface boxes.
// AnyOverlap judges both parts. Boxes are corner pairs in pixels with y down, built here from a
// corner and a size.
ScreenBox Box(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y + h}};
}

// With `same` set, both arguments must be the same list: j then starts after i, so a box is not
// compared with itself. The gap of 0 looks for real overlap, not for labels closer than kGap.
bool AnyOverlap(const std::vector<ScreenBox>& a, const std::vector<ScreenBox>& b, bool same) {
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = same ? i + 1 : 0; j < b.size(); ++j)
            if (a[i].Overlaps(b[j], 0.0f)) return true;
    return false;
}

TEST(LabelLayout, NearerLabelsKeepTheirPlaceAndOthersMoveUpOrGo) {
    constexpr float kGap = render::LabelLayout::kGap;
    struct Case {
        const char* what;
        std::vector<LabelBox> labels;
        std::vector<ScreenBox> obstacles;
        // Pixels upwards. In the second case the farther label ends at 120 and the nearer starts
        // at 110, so it rises 10 plus kGap plus half a pixel. Over the avatar it is 120 - 90 = 30
        // plus the same margin.
        std::vector<float> lifts;  // by source
        // A hidden label reports a lift of 0. In the deep stack the farther label cannot stay on
        // the nearer one, and above that the obstacle fills everything from -10 up to -1000.
        std::vector<bool> hidden;
        // Has a default so that cases without an interface can leave it out.
        std::vector<ScreenBox> interface = {};
    } cases[] = {
        {"apart: untouched",
         {{Box(0, 0, 50, 20), 5, 0}, {Box(100, 0, 50, 20), 9, 1}},
         {},
         {0, 0},
         {false, false}},
        {"overlapping: the farther one rises above the nearer",
         {{Box(0, 100, 50, 20), 9, 0}, {Box(20, 110, 50, 20), 5, 1}},
         {},
         {10 + kGap + 0.5f, 0},
         {false, false}},
        {"over the avatar: lifted clear of it",
         {{Box(0, 100, 40, 20), 5, 0}},
         {Box(10, 90, 20, 60)},
         {30 + kGap + 0.5f},
         {false}},
        {"a stack too deep to clear: the farthest goes",
         {{Box(0, 0, 50, 20), 1, 0}, {Box(0, 0, 50, 20), 2, 1}},
         {Box(-100, -1000, 300, 990)},
         {0, 0},
         {false, true}},
        {"under the interface: gone, while one beside it stays",
         {{Box(0, 10, 50, 20), 1, 0}, {Box(200, 100, 50, 20), 2, 1}},
         {},
         {0, 0},
         {true, false},
         {Box(-10, 0, 120, 60)}},
        {"lifted onto the interface: gone rather than drawn over it",
         {{Box(0, 100, 50, 20), 1, 0}, {Box(0, 100, 50, 20), 2, 1}},
         {},
         {0, 0},
         {false, true},
         {Box(0, 0, 100, 90)}},
    };
    // Not const, because Place writes lift and hidden into the labels themselves.
    for (Case& c : cases) {
        render::LabelLayout layout;
        layout.Place(c.labels, c.obstacles, c.interface);
        for (const LabelBox& l : c.labels) {
            // Looked up by source, so the check does not depend on the order the labels have after
            // Place.
            EXPECT_NEAR(l.lift, c.lifts[static_cast<size_t>(l.source)], 0.01f) << c.what;
            EXPECT_EQ(l.hidden, c.hidden[static_cast<size_t>(l.source)]) << c.what;
        }
        // Hidden labels must be missing from placed(): in the deep stack both labels ask for the
        // same box, and this check would fail if the hidden one were listed.
        EXPECT_FALSE(AnyOverlap(layout.placed(), layout.placed(), true)) << c.what;
        EXPECT_FALSE(AnyOverlap(layout.placed(), c.obstacles, false)) << c.what;
        EXPECT_FALSE(AnyOverlap(layout.placed(), c.interface, false)) << c.what;
    }
}

// The world labels of `host`'s current frame as the renderer lays them out
// on a portrait phone screen.
struct LaidOut {
    std::vector<ScreenBox> placed, obstacles, interface;
    std::vector<LabelBox> labels;  // as asked for, with where each went
};

// Needs a started host. Without a camera or a font it records a failure and returns empty lists,
// since ASSERT cannot be used in a function that returns a value.
LaidOut LayOut(GameHost& host) {
    const glm::vec2 screen(540, 960);
    LaidOut out;
    auto* camera = host.world().FindObjectOfType<engine::Camera>();
    if (!camera) {
        ADD_FAILURE() << "no camera";
        return out;
    }
    render::SceneCollector collector;
    render::DrawList list;
    // The aspect is the 540 to 960 of the screen passed to Draw; the two must agree, or labels
    // would land away from the things they belong to.
    collector.Collect(host.world(), camera->ProjectionMatrix(screen.x / screen.y) * camera->ViewMatrix(),
                      0.0f, list);
    render::FontAtlas font;
    std::string error;
    if (!font.LoadDefault(error)) {
        ADD_FAILURE() << error;
        return out;
    }
    render::UiBatch batch;
    batch.UseFont(font);
    render::UiPainter painter(batch);
    // Must come after Collect, which finds the avatar, and before Draw, which lays the labels out
    // around it.
    painter.SetAvatar(collector.avatarFeet(), collector.avatarHeight());
    painter.Draw(collector.found(), camera, screen);
    // Copied out, because the painter and its lists end with this function.
    out.placed = painter.labelBoxes();
    out.obstacles = painter.labelObstacles();
    out.interface = painter.interfaceBoxes();
    out.labels = painter.labelRequests();
    return out;
}

// Returns null after recording a failure, so callers must check the pointer before they use it.
std::unique_ptr<GameHost> StartHost(const std::string& dataDir, bool persist) {
    HostOptions options;
    options.dataDir = dataDir;
    options.persist = persist;
    auto host = std::make_unique<GameHost>(options);
    std::string errors;
    if (!host->Start(errors)) {
        ADD_FAILURE() << errors;
        return nullptr;
    }
    // The same size as in LayOut; change both together, so that the camera is framed for the
    // screen the labels are laid out on.
    for (auto* c : host->world().FindObjectsOfType<Velden::CameraInstaller>()) c->SetScreenSize({540, 960});
    return host;
}

// Game time in steps of a sixtieth of a second, run as fast as the machine allows: one second is
// about 60 frames. Zero seconds plays none.
void Play(GameHost& host, float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) host.Frame(1.0f / 60.0f);
}

// Only makes up the name, with the process id to keep runs apart. Creating and removing the
// directory is left to others.
fs::path TempDir(const char* what) {
    return fs::temp_directory_path() / (std::string("cellblock-") + what + "-" + std::to_string(getpid()));
}

TEST(LabelLayout, TheDefaultPrisonsFirstScreenHasNoOverlappingLabels) {
    auto host = StartHost(TempDir("labels").string(), false);
    ASSERT_TRUE(host);
    Play(*host, 1.0f);
    const LaidOut l = LayOut(*host);
    // The lower bounds on the counts matter: with empty lists the overlap checks below would pass
    // without testing anything.
    EXPECT_GE(l.placed.size(), 3u) << "the call caption and the stock counts at least";
    ASSERT_EQ(l.obstacles.size(), 1u) << "the avatar";
    EXPECT_FALSE(AnyOverlap(l.placed, l.placed, true));
    EXPECT_FALSE(AnyOverlap(l.placed, l.obstacles, false));
    EXPECT_GE(l.interface.size(), 2u) << "the money counter and the hint bar";
    EXPECT_FALSE(AnyOverlap(l.placed, l.interface, false)) << "a world label over the interface";
}

// A full cell seen from its front: its "3/3" count stands where the
// prisoners' term rings and hunger bubbles come up.
TEST(LabelLayout, AFullCellsCountAndItsPrisonersBubblesKeepApart) {
    const fs::path dir = TempDir("full-cell");
    // Leftovers under the same name would be loaded as a saved game, and the first host must start
    // from nothing.
    fs::remove_all(dir);
    PlayerData record;
    {
        // The game's own first record, with the tutorial done and cell 0 full.
        auto first = StartHost(dir.string(), true);
        ASSERT_TRUE(first);
        // Copied while the first host is alive. It ends with this block, before its directory is
        // wiped and written anew.
        record = *Velden::Bootstrap::Instance()->GetPlayerData();
    }
    fs::remove_all(dir);
    record.firstStart = false;
    record.tutorState = ETutorState::tutorialEnd;
    record.prisonerCount = 3;
    // A reference, so the changes below go into the record that is saved.
    PrisonData& cell = record.unlockedPrisonSaves->at(0);
    cell.prisonUpgrades = {{EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1},
                           {EPrisonInventory::bed_2, EPrisonUpgradeType::bed_1},
                           {EPrisonInventory::bed_3, EPrisonUpgradeType::bed_1}};
    // The counts have to agree with each other and with prisonerCount above: three beds, three
    // prisoners, all serving, none free.
    cell.unlockedBedCount = cell.prisonerCount = cell.servingCount = 3;
    cell.freeBedCount = 0;
    {
        // The block closes these preferences before the next host opens the same directory.
        engine::FilePreferences prefs(dir);
        prefs.SetString(SaveCodec::kSaveKey, SaveCodec::Serialize(record));
    }
    auto host = StartHost(dir.string(), true);
    ASSERT_TRUE(host);
    // Past half the term the prisoners are hungry: every one shows his bubble.
    Play(*host, host->config().timeOfImprisonment * 0.55f);
    std::vector<PrisonerComponent*> prisoners = host->world().FindObjectsOfType<PrisonerComponent>();
    ASSERT_EQ(prisoners.size(), 3u);
    for (PrisonerComponent* p : prisoners) {
        // Both the bubble and the ring must be showing, or there would be nothing for the cell's
        // count to collide with.
        ASSERT_TRUE(p->foodNeedImage && p->foodNeedImage->activeSelf()) << "not hungry yet";
        ASSERT_TRUE(p->radialProgressbar && p->radialProgressbar->activeSelf());
    }
    // The avatar stands before the cell, so the camera looks at its front.
    auto* cell0 = host->world().Find("Cells/Cell0");
    ASSERT_NE(cell0, nullptr);
    auto* avatar = host->world().FindObjectOfType<PlayerComponent>();
    ASSERT_NE(avatar, nullptr);
    const glm::vec3 front = cell0->transform.position() + glm::vec3(0.0f, 0.0f, -6.0f);
    avatar->transform().SetPosition(front);
    // The transform and the body, where there is one, are given the same target, so they do not
    // disagree about where the avatar stands.
    if (engine::Rigidbody* body = avatar->rb.Get()) body->MovePosition(front);
    // Gives the camera time to follow the avatar before the frame is laid out.
    Play(*host, 1.0f);

    const LaidOut l = LayOut(*host);
    // Where they would stand unmoved, the count and the bubbles collide.
    std::vector<ScreenBox> asked;
    // box is the place asked for; the lift is kept apart from it, so these are the labels as if
    // nothing had moved.
    for (const LabelBox& b : l.labels) asked.push_back(b.box);
    EXPECT_TRUE(AnyOverlap(asked, asked, true)) << "the fixture no longer shows the collision";
    // One count plus a ring and a bubble for each of three prisoners makes 7, so none of them may
    // be hidden to avoid an overlap.
    EXPECT_GE(l.placed.size(), 1u + 2u * prisoners.size()) << "the count, each ring and each bubble";
    EXPECT_FALSE(AnyOverlap(l.placed, l.placed, true));
    EXPECT_FALSE(AnyOverlap(l.placed, l.obstacles, false));
    // The host works in this directory, so it has to end before the directory is removed.
    host.reset();
    fs::remove_all(dir);
}

}  // namespace
