// The banner that says a zone can be bought, on the default prison: the
// opening balance already pays for the laundry, but the banner waits until the
// tutorial's first lessons are over, then shows while the balance pays for it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "data/player_data.h"
#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "framework/bootstrap.h"
#include "game_fixture.h"
#include "host/game_host.h"
#include "progression/room_life_component.h"
#include "progression/unlock_zone_component.h"
#include "progression/unlock_zones_system.h"

namespace fs = std::filesystem;

TEST(ZoneHint, TheLaundryBannerWaitsForTheFirstLessonsThenFollowsTheBalance) {
    const sim_test::TestDataDir dir;
    HostOptions o;
    o.dataDir = dir.path().string();
    GameHost host(o);  // gone, with its last save, before its directory
    ASSERT_TRUE(sim_test::Started(host));
    engine::GameObject* banner = host.world().Find("ZoneHints/ZoneHint0/Banner");
    ASSERT_NE(banner, nullptr);
    PlayerData& record = *Velden::Bootstrap::Instance()->GetPlayerData();
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) host.Frame(1.0f / 30.0f);
    };

    frames(30);
    ASSERT_EQ(record.tutorState, ETutorState::moveToSelectPrisoner);
    const float price = host.world().Find("LaundryZone")->GetComponent<UnlockZoneComponent>()->cost;
    record.money = price;
    frames(2);
    EXPECT_FALSE(banner->activeSelf()) << "the first lesson has its own hint";

    record.tutorState = ETutorState::unlockSecondPrisonCell;
    frames(2);
    EXPECT_TRUE(banner->activeSelf());

    record.money = price - 1.0f;
    frames(2);
    EXPECT_FALSE(banner->activeSelf()) << "not while the balance falls short";
}

// A bought room shows itself at work: its prisoners busy at the washers or
// showers and the suds or steam coming again and again.
TEST(RoomLife, ABoughtRoomComesAlive) {
    const sim_test::TestDataDir dir;
    GameHost host(sim_test::InMemory(dir));
    ASSERT_TRUE(sim_test::Started(host));
    for (const char* zone : {"LaundryZone", "ShowerZone"}) {
        const std::string room = std::string(zone) + "/Room/";
        auto* worker = host.world().Find(room + "Worker1");
        ASSERT_NE(worker, nullptr) << zone;
        EXPECT_FALSE(worker->activeInHierarchy()) << zone << " shows nothing before it is bought";
        auto* system = host.world().Find("UnlockZonesSystem")->GetComponent<UnlockZonesSystem>();
        system->UnlockZone(host.world().Find(zone)->GetComponent<UnlockZoneComponent>());
        double lastBurst = -1.0;
        int bursts = 0;
        for (int i = 0; i < 30 * 8; ++i) {
            host.Frame(1.0f / 30.0f);
            for (auto& ref : host.world().Find(room + "Life")->GetComponent<RoomLifeComponent>()->bursts)
                if (const engine::ParticleBurst* b = ref.Get(); b && b->startedAt > lastBurst) {
                    lastBurst = b->startedAt;
                    ++bursts;
                }
        }
        EXPECT_TRUE(worker->activeInHierarchy()) << zone;
        EXPECT_TRUE(worker->GetComponent<engine::Animator>()->GetBool(engine::anim::kCleaning)) << zone;
        EXPECT_GE(bursts, 3) << zone << ": the room's work goes on";
    }
}
