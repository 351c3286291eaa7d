// The logistics area as the game loads it: content files, the framework's
// start-up, physics triggers and the avatar walking in on the joystick.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/ui/joystick.h"
#include "engine/ui/widgets.h"
#include "framework/bootstrap.h"
#include "host/game_host.h"
#include "logistics/stack_system.h"
#include "logistics/stock_component.h"
#include "logistics/stock_system.h"

namespace {

// Owns the host running the real content, with saving turned off so that one run leaves no
// progress for the next. The avatar pointer is null until Start has found it.
struct SceneRun {
    GameHost host;
    engine::GameObject* avatar = nullptr;
    SceneRun()
        : host(HostOptions{
              .scenePath = std::string(CELLBLOCK_TEST_DIR) + "/fixtures/logistics_scene.json",
              .dataDir = (std::filesystem::temp_directory_path() / "cellblock-logistics-test").string(),
              .persist = false,
              .logSink = {},
              .wallClockStart = {}}) {}
    // Records the host's errors as a test failure, and also returns false when the scene has no
    // object called Avatar, since the other helpers dereference it.
    bool Start() {
        std::string errors;
        const bool ok = host.Start(errors);
        EXPECT_TRUE(ok) << errors;
        avatar = host.world().Find("Avatar");
        return ok && avatar;
    }
    std::vector<engine::Ref<ItemComponent>>& Pile() {
        return host.world().FindObjectOfType<StackSystem>()->pile;
    }
    // Steers toward (x, z) until within `radius`, at most `seconds`.
    void WalkTo(float x, float z, float radius = 0.2f, float seconds = 10.0f) {
        // Steers in a straight line with no way round obstacles, aiming afresh each frame. If time
        // runs out it simply stops, and the caller's later expectations have to notice.
        engine::Joystick* stick = host.joystick();
        for (float t = 0; t < seconds; t += 0.02f) {
            const glm::vec3 p = avatar->transform.position();
            const glm::vec2 d(x - p.x, z - p.z);
            // Leaving the loop here also keeps a zero-length vector from reaching normalize.
            if (glm::length(d) < radius) break;
            stick->SetInput(glm::normalize(d));
            host.Frame(0.02f);
        }
        // Without this the avatar would keep walking during the following Idle.
        stick->SetInput({0, 0});
    }
    void Idle(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) host.Frame(0.02f);
    }
};

TEST(LogisticsScene, AvatarFillsItsPileAtTheClothesStockAndEmptiesItInTheTrash) {
    SceneRun run;
    ASSERT_TRUE(run.Start());
    run.Idle(0.1f);
    // Past the tutorial, so that the stock gives.
    Velden::Bootstrap::Instance()->GetPlayerData()->tutorState = ETutorState::tutorialEnd;
    StockComponent* clothes = run.host.world().Find("ClothesStock")->GetComponent<StockComponent>();
    ASSERT_NE(clothes, nullptr);
    EXPECT_EQ(clothes->Count(), 30) << "production stocks start full";
    EXPECT_EQ(run.host.world().FindObjectOfType<StockSystem>()->stocks.size(), 2u);

    run.WalkTo(3, -15.5f);
    run.Idle(1.0f);
    EXPECT_EQ(run.Pile().size(), 5u);
    // Five items fill the pile, and 30 - 5 leaves 25.
    EXPECT_EQ(clothes->Count(), 25);
    auto* label = run.host.world().Find("Avatar/StackText/Text")->GetComponent<engine::TextWidget>();
    EXPECT_EQ(label->text, "MAX");

    // Two legs, first sideways and then south, because WalkTo cannot turn a corner by itself.
    run.WalkTo(7, -15.5f);
    run.WalkTo(7, -18.0f, 0.3f);
    run.Idle(1.2f);
    EXPECT_TRUE(run.Pile().empty());
    run.Idle(3.0f);
    EXPECT_GT(clothes->Count(), 25) << "the machine makes new clothes";
}

}  // namespace
