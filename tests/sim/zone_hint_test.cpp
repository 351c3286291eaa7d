// The banner that says a zone can be bought, on the default prison: the
// opening balance already pays for the laundry, but the banner waits until the
// tutorial's first lessons are over, then shows while the balance pays for it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/bootstrap.h"
#include "host/game_host.h"

namespace fs = std::filesystem;

TEST(ZoneHint, TheLaundryBannerWaitsForTheFirstLessonsThenFollowsTheBalance) {
    const fs::path dir = fs::temp_directory_path() / ("cellblock-zone-hint-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    HostOptions o;
    o.dataDir = dir.string();
    auto owned = std::make_unique<GameHost>(o);
    GameHost& host = *owned;
    std::string errors;
    ASSERT_TRUE(host.Start(errors)) << errors;
    engine::GameObject* banner = host.world().Find("ZoneHints/ZoneHint0/Banner");
    ASSERT_NE(banner, nullptr);
    PlayerData& record = *Velden::Bootstrap::Instance()->GetPlayerData();
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) host.Frame(1.0f / 30.0f);
    };

    frames(30);
    ASSERT_EQ(record.tutorState, ETutorState::moveToSelectPrisoner);
    ASSERT_GE(record.money, 300.0f) << "the opening balance pays for the laundry";
    EXPECT_FALSE(banner->activeSelf()) << "the first lesson has its own hint";

    record.tutorState = ETutorState::unlockSecondPrisonCell;
    frames(2);
    EXPECT_TRUE(banner->activeSelf());

    record.money = 299.0f;
    frames(2);
    EXPECT_FALSE(banner->activeSelf()) << "not while the balance falls short";
    owned.reset();  // waits for the last save before its directory goes
    fs::remove_all(dir);
}
