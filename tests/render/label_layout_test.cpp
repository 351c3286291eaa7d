// World labels keep apart: the layout rule on its own, and the labels of the
// default prison's first screen as the renderer lays them out.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "engine/camera/camera.h"
#include "framework/camera_installer.h"
#include "render/draw_list.h"
#include "render/font.h"
#include "render/label_layout.h"
#include "render/scene_collector.h"
#include "render/ui_batch.h"
#include "render/ui_painter.h"
#include "host/game_host.h"

namespace {

using render::LabelBox;
using render::ScreenBox;

ScreenBox Box(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y + h}};
}

bool AnyOverlap(const std::vector<ScreenBox>& a, const std::vector<ScreenBox>& b, bool same) {
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = same ? i + 1 : 0; j < b.size(); ++j)
            if (a[i].Overlaps(b[j], 0.0f)) return true;
    return false;
}

TEST(LabelLayout, NearerLabelsKeepTheirPlaceAndOthersMoveUpOrGo) {
    struct Case {
        const char* what;
        std::vector<LabelBox> labels;
        std::vector<ScreenBox> obstacles;
        std::vector<float> lifts;  // by source
        std::vector<bool> hidden;
    } cases[] = {
        {"apart: untouched",
         {{Box(0, 0, 50, 20), 5, 0}, {Box(100, 0, 50, 20), 9, 1}},
         {},
         {0, 0},
         {false, false}},
        {"overlapping: the farther one rises above the nearer",
         {{Box(0, 100, 50, 20), 9, 0}, {Box(20, 110, 50, 20), 5, 1}},
         {},
         {12.5f, 0},
         {false, false}},
        {"over the avatar: lifted clear of it",
         {{Box(0, 100, 40, 20), 5, 0}},
         {Box(10, 90, 20, 60)},
         {32.5f},
         {false}},
        {"a stack too deep to clear: the farthest goes",
         {{Box(0, 0, 50, 20), 1, 0}, {Box(0, 0, 50, 20), 2, 1}},
         {Box(-100, -1000, 300, 990)},
         {0, 0},
         {false, true}},
    };
    for (Case& c : cases) {
        render::LabelLayout layout;
        layout.Place(c.labels, c.obstacles);
        for (const LabelBox& l : c.labels) {
            EXPECT_NEAR(l.lift, c.lifts[static_cast<size_t>(l.source)], 0.01f) << c.what;
            EXPECT_EQ(l.hidden, c.hidden[static_cast<size_t>(l.source)]) << c.what;
        }
        EXPECT_FALSE(AnyOverlap(layout.placed(), layout.placed(), true)) << c.what;
        EXPECT_FALSE(AnyOverlap(layout.placed(), c.obstacles, false)) << c.what;
    }
}

TEST(LabelLayout, TheDefaultPrisonsFirstScreenHasNoOverlappingLabels) {
    HostOptions options;
    options.dataDir =
        (std::filesystem::temp_directory_path() / ("cellblock-labels-" + std::to_string(getpid()))).string();
    options.persist = false;
    GameHost host(options);
    std::string errors;
    ASSERT_TRUE(host.Start(errors)) << errors;
    const glm::vec2 screen(540, 960);
    for (auto* c : host.world().FindObjectsOfType<Velden::CameraInstaller>()) c->SetScreenSize(screen);
    for (int i = 0; i < 60; ++i) host.Frame(1.0f / 60.0f);

    auto* camera = host.world().FindObjectOfType<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    render::SceneCollector collector;
    render::DrawList list;
    collector.Collect(host.world(), camera->ProjectionMatrix(screen.x / screen.y) * camera->ViewMatrix(),
                      0.0f, list);
    render::FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.LoadDefault(error)) << error;
    render::UiBatch batch;
    batch.UseFont(font);
    render::UiPainter painter(batch);
    painter.SetAvatar(collector.avatarFeet(), collector.avatarHeight());
    painter.Draw(collector.found(), camera, screen);

    const auto& boxes = painter.labelBoxes();
    EXPECT_GE(boxes.size(), 3u) << "the call caption and the stock counts at least";
    ASSERT_EQ(painter.labelObstacles().size(), 1u) << "the avatar";
    EXPECT_FALSE(AnyOverlap(boxes, boxes, true));
    EXPECT_FALSE(AnyOverlap(boxes, painter.labelObstacles(), false));
}

}  // namespace
