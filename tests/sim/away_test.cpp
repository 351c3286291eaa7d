// Progress while the game was closed: a start long enough after the last save
// simulates the time away before the first frame and sums it up in the
// "While you were away" window; a short pause starts as always.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/player_data.h"
#include "data/save_codec.h"
#include "engine/core/world.h"
#include "engine/services/file_preferences.h"
#include "engine/time/clock.h"
#include "engine/ui/widgets.h"
#include "framework/bootstrap.h"
#include "game_fixture.h"
#include "host/game_host.h"
#include "logistics/money_system.h"
#include "logistics/stock_component.h"
#include "ui/number_format.h"
#include "world/away_intake.h"
#include "world/away_window.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kNow = 1766538000.0;  // the calendar time the game starts at
constexpr float kPayment = 165.0f;     // a prisoner's own payment (content/templates/prisoner*.json)

class AwayTest : public ::testing::Test {
protected:
    sim_test::TestDataDir testDir;
    const fs::path dir = testDir.path();

    // A running prison: four cells, the tutorial done, saved `ago` seconds
    // before kNow (0: a record from before saves carried their time).
    void Seed(double ago, const json& extra = json::object()) {
        json cells = json::object();
        for (int i = 0; i < 8; ++i)
            cells[std::to_string(i)] = {
                {"prisonUnlocked", i < 4}, {"unlockedBedCount", 1}, {"freeBedCount", 1}};
        json record = {{"tutorState", "tutorialEnd"},
                       {"firstStart", false},
                       {"money", 500.0},
                       {"prisonerCount", 60},
                       {"unlockedZones", json::array({0, 1, 2, 3, 4, 5, 6})},
                       {"unlockedCleaners", json::array()},
                       {"unlockedAdmins", json::array()},
                       {"unlockedPantryWorkers", json::array()},
                       {"unlockedFoodWorkers", json::array()},
                       {"unlockedPrisonSaves", cells},
                       {"lastSaveTime", ago > 0 ? kNow - ago : 0.0}};
        record.update(extra);
        sim_test::StoreRecord(dir, record);
    }

    // The prison of fixtures/away_helpers.json, changed by `edit`, saved at
    // calendar time `savedAt`.
    void SeedPrison(double savedAt, const std::function<void(json&)>& edit = {}) {
        json record =
            json::parse(std::ifstream(std::string(CELLBLOCK_TEST_DIR) + "/fixtures/away_helpers.json"));
        record.erase("comment");
        record["lastSaveTime"] = savedAt;
        if (edit) edit(record);
        sim_test::StoreRecord(dir, record);
    }

    std::unique_ptr<GameHost> Start(bool realClock = false) {
        HostOptions o;
        o.dataDir = dir.string();
        o.realClock = realClock;
        if (!realClock) o.wallClockStart = kNow;
        auto host = std::make_unique<GameHost>(o);
        EXPECT_TRUE(sim_test::Started(*host));
        return host;
    }

    static const PlayerData& Record() { return *Velden::Bootstrap::Instance()->GetPlayerData(); }
    static AwayWindowComponent* Window(GameHost& h) {
        return h.world().FindObjectOfType<AwayWindowComponent>();
    }
};

TEST_F(AwayTest, TheTimeAwayIsMeasuredFromTheLastSave) {
    struct Case {
        const char* name;
        double ago;
        json extra;
        double expected;
    };
    const Case cases[] = {
        {"ten seconds ago", 10, json::object(), 0},
        {"just under a minute", 59, json::object(), 0},
        {"a minute ago", 60, json::object(), 60},
        {"an hour ago", 3600, json::object(), 3600},
        {"a day ago: two hours at most", 86400, json::object(), GameHost::kMaxAwaySeconds},
        {"a record that does not know when it was saved", 0, json::object(), 0},
        {"saved in the future (the clock went back)", -600, json::object(), 0},
        {"a first start", 3600, {{"firstStart", true}}, 0},
    };
    for (const Case& c : cases) {
        Seed(c.ago, c.extra);
        auto host = Start();
        EXPECT_DOUBLE_EQ(host->AwaySeconds(), c.expected) << c.name;
    }
}

TEST_F(AwayTest, ASavedSecondsAgoStartsAsToday) {
    Seed(10);
    auto host = Start();
    const PlayerData before = Record();
    host->CatchUp();
    EXPECT_DOUBLE_EQ(host->world().time.time, 0.0);
    EXPECT_FLOAT_EQ(Record().moneyInStack, before.moneyInStack);
    EXPECT_EQ(Record().prisonerCount, before.prisonerCount);
    ASSERT_NE(Window(*host), nullptr);
    EXPECT_FALSE(Window(*host)->show);
}

TEST_F(AwayTest, AnHourAwayRunsBeforeTheFirstFrameAndIsSummedUp) {
    Seed(3600);
    auto host = Start();
    host->CatchUp();
    EXPECT_NEAR(host->world().time.time, 3600.0, 0.5);
    AwayWindowComponent* window = Window(*host);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->show);
    EXPECT_DOUBLE_EQ(window->summary().seconds, 3600.0);
    auto text = [&](const char* path) {
        return host->world().Find(path)->GetComponent<engine::TextWidget>()->text;
    };
    EXPECT_EQ(text("AwayWindow/Result/Time"), "You were away 1 h 0 min");
    EXPECT_EQ(text("AwayWindow/Result/Served"),
              "Prisoners served: " + std::to_string(window->summary().served));
    // The save after the catch-up carries the present, not the simulated future.
    EXPECT_NEAR(Record().lastSaveTime, kNow, 1.0);
    // Collect closes the window.
    engine::GameObject* collect = host->world().Find("AwayWindow/Result/Collect");
    ASSERT_NE(collect, nullptr);
    ASSERT_TRUE(collect->activeInHierarchy());
    collect->GetComponent<engine::ButtonWidget>()->Click();
    host->Frame(0.5f);
    EXPECT_FALSE(window->show);
}

int NotesInTheMoneyStock(GameHost& h) {
    engine::GameObject* o = h.world().Find("MoneyStock");
    StockComponent* stock = o ? o->GetComponent<StockComponent>() : nullptr;
    return stock ? stock->Count() : -1;
}

int BrokenPieces(const PlayerData& p) {
    int n = 0;
    for (const auto& [id, cell] : *p.unlockedPrisonSaves) n += static_cast<int>(cell.brokenItems.size());
    return n;
}

// Food deliverers for the fixture prison: without them every prisoner gets
// hungry halfway through his term and waits there for a meal.
void HireFoodDeliverers(json& r) {
    r["unlockedFoodWorkers"] = json::array({0, 1});
}

// The window sums up what the hour changed in the record. With helpers the
// prison goes on without the player: the admin calls prisoners for the free
// beds, the clothes deliverers dress them (they pay into the money stock),
// the cleaners repair what is broken; with food deliverers too, terms end
// and the beds fill again all hour. Where that brings less than the guards'
// intake (see away_intake.h), the guards make up the rest: a prison without
// helpers comes back to exactly their intake.
TEST_F(AwayTest, HelpersKeepThePrisonGoingWhileAway) {
    const auto noHelpers = [](json& r) {
        for (const char* list : {"unlockedAdmins", "unlockedCleaners", "unlockedPantryWorkers"})
            r[list] = json::array();
    };
    enum class Guards { none, topUp, all };
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        int minServed;  // by the helpers; 0: none at all
        float minMoney;
        Guards guards;
    };
    const Case cases[] = {
        // The two free beds fill; then the prisoners wait, hungry, for a meal.
        {"the admin, two cleaners and two clothes deliverers", {}, 2, 100.0f, Guards::topUp},
        {"with two food deliverers too", HireFoodDeliverers, 20, 1000.0f, Guards::none},
        {"no helpers", noHelpers, 0, 0.0f, Guards::all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedPrison(kNow - 3600, c.edit);
        auto host = Start();
        const PlayerData before = Record();
        host->CatchUp();
        const PlayerData& after = Record();
        AwayWindowComponent* window = Window(*host);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->show);
        const AwayWindowComponent::Summary& sum = window->summary();
        EXPECT_DOUBLE_EQ(sum.seconds, 3600.0);
        EXPECT_FLOAT_EQ(sum.money, after.moneyInStack - before.moneyInStack);
        // The guards' prisoners are shown, but the record counts only those
        // the helpers took in.
        EXPECT_EQ(sum.served, after.prisonerCount - before.prisonerCount + sum.guards);
        const AwayIntake intake =
            GuardsIntake(before, *Velden::Bootstrap::Instance()->config, kPayment, sum.seconds);
        ASSERT_GT(intake.money, 0.0f);
        EXPECT_GE(sum.money, intake.money - 0.5f);
        EXPECT_EQ(sum.guards, c.guards == Guards::none ? 0 : intake.prisoners);
        if (c.guards == Guards::all) {
            EXPECT_NEAR(sum.money, intake.money, 0.5f);
        }
        // Pieces broken while away, less those repaired, is what the record gained.
        EXPECT_GE(sum.broken, BrokenPieces(after) - BrokenPieces(before));
        auto text = [&](const char* path) {
            return host->world().Find(path)->GetComponent<engine::TextWidget>()->text;
        };
        // In the HUD's format (131.4K), as the player reads money everywhere.
        EXPECT_EQ(text("AwayWindow/Result/Money"), "Your prisoners paid " + MoneyText(sum.money));
        EXPECT_EQ(text("AwayWindow/Result/Served"), "Prisoners served: " + std::to_string(sum.served));
        EXPECT_EQ(text("AwayWindow/Result/Broken"), "Pieces broken: " + std::to_string(sum.broken));
        EXPECT_EQ(text("AwayWindow/Result/Guards"),
                  sum.guards > 0 ? std::to_string(sum.guards) + " of them let in by the guards" : "");
        // Collect pays what lies in the stock into the balance (the stock
        // starts empty: what lay there at the save was paid out at the start),
        // and its coins fly to the counter; the stock is left empty.
        auto* money = host->world().FindObjectOfType<MoneySystem>();
        ASSERT_NE(money, nullptr);
        const float balance = after.money;
        const int notes = NotesInTheMoneyStock(*host);
        EXPECT_EQ(notes > 0, sum.money > 0.0f);
        host->world().Find("AwayWindow/Result/Collect")->GetComponent<engine::ButtonWidget>()->Click();
        EXPECT_EQ(money->Coins().size(), sum.money > 0.0f ? size_t{MoneySystem::kRewardCoins} : size_t{0});
        EXPECT_FLOAT_EQ(Record().money, balance + sum.money);
        EXPECT_NEAR(Record().moneyInStack, 0.0f, 0.01f);
        EXPECT_EQ(NotesInTheMoneyStock(*host), 0);
        host->Frame(0.1f);
        EXPECT_EQ(text("LogisticsHud/MoneyPanel/MoneyText"), MoneyText(balance))
            << "counts up as the coins land";
        for (int i = 0; i < 40; ++i) host->Frame(0.05f);
        EXPECT_EQ(text("LogisticsHud/MoneyPanel/MoneyText"), MoneyText(Record().money));
        if (c.minServed > 0) {
            EXPECT_GE(sum.served - sum.guards, c.minServed);
            EXPECT_GE(sum.money, c.minMoney);
            // The cleaners repaired the toilet broken at the save, or what broke since.
            EXPECT_LT(BrokenPieces(after), BrokenPieces(before) + sum.broken);
        } else {
            EXPECT_EQ(after.prisonerCount, before.prisonerCount);
            EXPECT_EQ(BrokenPieces(after), BrokenPieces(before) + sum.broken);
        }
    }
}

// Saved ten seconds ago, the helpers' prison plays on exactly as a record
// that never knew its save time: nothing runs before the first frame.
TEST_F(AwayTest, ThePrisonSavedSecondsAgoStartsAsToday) {
    auto play = [&](double savedAt) {
        SeedPrison(savedAt);
        auto host = Start();
        host->CatchUp();
        EXPECT_DOUBLE_EQ(host->world().time.time, 0.0);
        EXPECT_FALSE(Window(*host)->show);
        for (int i = 0; i < 300; ++i) host->Frame(0.1f);
        PlayerData record = Record();
        record.lastSaveTime = 0.0;
        return record;
    };
    const PlayerData recent = play(kNow - 10);
    const PlayerData timeless = play(0.0);
    EXPECT_EQ(recent, timeless);
    EXPECT_GT(recent.prisonerCount, 96) << "the admin called nobody";
}

// The window runs on real time. Its catch-up steps that clock with the
// frames, so a wait in real milliseconds (a prisoner changing, a raid) lasts
// as long as in play and does not stretch over simulated minutes.
TEST_F(AwayTest, TheWindowsClockStepsThroughTheTimeAway) {
    SeedPrison(engine::RealClock::SystemWallSeconds() - 3600, HireFoodDeliverers);
    auto host = Start(/*realClock=*/true);
    ASSERT_GT(host->AwaySeconds(), 3599.0);
    const double realBefore = host->world().time.realTime;
    host->CatchUp();
    EXPECT_GT(host->world().time.realTime - realBefore, 3599.0);
    const AwayWindowComponent::Summary& sum = Window(*host)->summary();
    EXPECT_GE(sum.served, 20);
    EXPECT_GE(sum.money, 1000.0f);
}

// The catch-up saves as often as play does, but nothing of it goes to disk
// until it is done: a game closed halfway keeps the record it had when the
// catch-up began, and the record that comes of it is written once, after.
TEST_F(AwayTest, TheTimeAwayGoesToDiskOnceItIsDone) {
    SeedPrison(kNow - 3600, HireFoodDeliverers);
    auto host = Start();
    host->Flush();  // the start's own save
    const auto onDisk = [&] {
        const fs::path copy = dir.string() + "-copy";
        fs::remove_all(copy);
        fs::create_directories(copy);
        fs::copy_file(dir / engine::FilePreferences::kDefaultFileName,
                      copy / engine::FilePreferences::kDefaultFileName);
        std::optional<PlayerData> read;
        {
            engine::FilePreferences prefs(copy.string());
            read = SaveCodec::Deserialize(prefs.GetString(SaveCodec::kSaveKey, ""));
        }
        fs::remove_all(copy);
        return read;
    };
    const std::optional<PlayerData> before = onDisk();
    ASSERT_TRUE(before.has_value());
    // Halfway through the hour (frames of kCatchUpStep): prisoners have been
    // served and saved many times, none of it on disk.
    ASSERT_TRUE(host->BeginCatchUp());
    ASSERT_TRUE(host->AdvanceCatchUp(static_cast<int>(1800 / GameHost::kCatchUpStep)));
    ASSERT_GT(Record().prisonerCount, before->prisonerCount);
    EXPECT_EQ(onDisk(), before);
    while (host->AdvanceCatchUp(1000)) {
    }
    ASSERT_GE(Window(*host)->summary().served, 20);
    host->Flush();
    const std::optional<PlayerData> after = onDisk();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->prisonerCount, Record().prisonerCount);
    EXPECT_GT(after->prisonerCount, before->prisonerCount);
}

TEST(AwayWindowText, Durations) {
    const std::pair<double, const char*> cases[] = {
        {45, "45 s"}, {60, "1 min 0 s"}, {725, "12 min 5 s"}, {3600, "1 h 0 min"}, {7200, "2 h 0 min"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(AwayWindowComponent::DurationText(seconds), text) << seconds;
}

}  // namespace

// A clock set back two hours and put right again, five times over, while
// only seconds of real time pass: a start behind the last save credits
// nothing and says so, the start after it only what really passed, and a
// real hour away afterwards is credited in full.
TEST_F(AwayTest, AClockSetBackAndForthNeverPaysTwice) {
    Seed(1);
    double real = kNow;  // the calendar as it really is
    std::vector<std::string> warnings;
    const auto play = [&](double clockReads, double seconds) {
        HostOptions o;
        o.dataDir = dir.string();
        o.wallClockStart = clockReads;
        o.logSink = [&](std::string_view m, engine::LogType t) {
            // Of the clock; the seed's cells get their furniture back once, too.
            if (t != engine::LogType::Log && m.find("repaired") == std::string_view::npos)
                warnings.emplace_back(m);
        };
        GameHost host(o);
        EXPECT_TRUE(sim_test::Started(host));
        const double away = host.AwaySeconds();
        host.CatchUp();
        for (double t = 0; t < seconds; t += 0.1) host.Frame(0.1f);
        real += seconds;
        return away;
    };
    double credited = 0.0;
    for (int cycle = 0; cycle < 5; ++cycle) {
        SCOPED_TRACE(cycle);
        warnings.clear();
        credited += play(real - 7200.0, 10.0);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("before the last save"), std::string::npos) << warnings[0];
        warnings.clear();
        credited += play(real, 10.0);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    EXPECT_EQ(credited, 0.0);
    // Counted from the last save: at most the ten seconds played after it more.
    real += 3600.0;
    const double hour = play(real, 0.0);
    EXPECT_GE(hour, 3600.0);
    EXPECT_LE(hour, 3610.0);
}
