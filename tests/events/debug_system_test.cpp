// The development log panel: which log messages it collects, the debug
// button in development and release builds, and the analytics service
// writing each event it sends to the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/world.h"
#include "engine/services/json_lines_analytics.h"
#include "engine/ui/register.h"
#include "engine/ui/widgets.h"
#include "events/debug_system.h"
#include "events/register.h"
#include "support/system_world.h"

namespace {

void RegisterAll(engine::ComponentRegistry& r) {
    engine::RegisterUiComponents(r);
    RegisterEventsComponents(r);
}

struct DebugSystemTest : ::testing::Test {
    test_support::SystemWorld w{RegisterAll};
    DebugSystem* debug = nullptr;
    engine::GameObject* panel = nullptr;
    engine::ButtonWidget* button = nullptr;
    engine::TextWidget* log = nullptr;
    engine::TextWidget* cell = nullptr;

    // Creates the panel with its two text fields and the button, then the system that points at
    // them. The build flag and the references are set before Frame and Init, so start-up code
    // finds them filled in. Each test has to call this first, as the pointers are null until then.
    void Build(bool developmentBuild) {
        engine::World& world = *w.world;
        panel = world.CreateObject("Panel");
        log = world.CreateObject("Log", panel)->AddComponent<engine::TextWidget>();
        cell = world.CreateObject("Cell", panel)->AddComponent<engine::TextWidget>();
        button = world.CreateObject("Button")->AddComponent<engine::ButtonWidget>();
        w.CreateSystemsObject();
        debug = w.AddSystem<DebugSystem>();
        debug->developmentBuild = developmentBuild;
        debug->cellIndex = 1;
        debug->debugPanel = panel;
        debug->debugButton = button;
        debug->textField = log;
        debug->cellField = cell;
        PrisonData second;
        second.prisonUnlocked = true;
        second.unlockedBedCount = 3;
        second.prisonerCount = 2;
        // Entry 1 is the one that cellIndex selects; entry 0 is a default cell beside it.
        w.player.unlockedPrisonSaves = std::map<int, PrisonData>{{0, PrisonData{}}, {1, second}};
        w.Frame();
        w.Init();
    }
};

TEST_F(DebugSystemTest, CollectsOnlyPlainMessagesThatNameAnEventEachAfterABlankLine) {
    Build(true);
    struct Case {
        const char* message;
        engine::LogType type;
        bool kept;
    };
    // A message needs both the Log type and the text eventName. Rows two and three have the text
    // but the wrong type, row four has the type but not the text.
    const Case cases[] = {
        {R"(analytics: {"eventName":"buy_cell_2","value":0.0})", engine::LogType::Log, true},
        {R"(analytics: {"eventName":"buy_cell_3","value":0.0})", engine::LogType::Warning, false},
        {"eventName in an error", engine::LogType::Error, false},
        {"a plain message about nothing", engine::LogType::Log, false},
        {"second eventName", engine::LogType::Log, true},
    };
    std::string expected;
    for (const Case& c : cases) {
        w.world->log.Write(c.message, c.type);
        // Two newlines go before each kept message, the first one too. A rejected message leaves
        // expected unchanged, so the check in the loop catches a wrongly kept one at once.
        if (c.kept) expected += std::string("\n\n") + c.message;
        EXPECT_EQ(debug->analyticsText, expected) << c.message;
    }
    EXPECT_EQ(log->text, expected);
}

TEST_F(DebugSystemTest, TheButtonTogglesThePanelInADevelopmentBuild) {
    Build(true);
    EXPECT_TRUE(button->gameObject().activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(debug->debugShow);
    // The inspected cell's saved state shows beside the log.
    EXPECT_NE(cell->text.find("beds 3"), std::string::npos) << cell->text;
    EXPECT_NE(cell->text.find("prisoners 2"), std::string::npos) << cell->text;
    EXPECT_EQ(debug->data, FindPrisonData(w.player, 1));
    button->Click();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DebugSystemTest, InAReleaseBuildTheButtonIsHiddenAndDoesNothing) {
    Build(false);
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_FALSE(button->Click());  // an inactive button takes no taps
    // Calling the handler directly goes round the inactive button, so this shows that the handler
    // itself respects the build flag.
    debug->DebugButtonClicked();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(debug->debugShow);
}

TEST(AnalyticsLogTest, EachEventSentAlsoGoesToTheLogNamingTheEvent) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("cb_analytics_log_" + std::to_string(::getpid()));
    engine::LogStream logStream;
    std::vector<std::pair<std::string, engine::LogType>> seen;
    // The message arrives as a string_view, so it is copied into a string that outlives the call.
    auto c = logStream.Subscribe([&](std::string_view m, engine::LogType t) { seen.emplace_back(m, t); });
    {
        // The inner block destroys the analytics object before its directory is removed.
        engine::JsonLinesAnalytics analytics(dir, &logStream);
        analytics.DesignEvent("buy_cell_2", 0.0f);
    }
    std::filesystem::remove_all(dir);
    // A wrong count ends the test here, before seen[0] is read from a possibly empty vector.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, engine::LogType::Log);
    EXPECT_NE(seen[0].first.find(R"("eventName":"buy_cell_2")"), std::string::npos) << seen[0].first;
}

}  // namespace
