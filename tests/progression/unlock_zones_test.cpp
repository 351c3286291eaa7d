// Zone unlocking: the dwell-to-open cycle on a zone's floor marker, buying,
// the free room unlocks by prisoner count and the dining room of the tutorial.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/look/look.h"
#include "intake/signals.h"
#include "progression/unlock_zones_system.h"
#include "progression_world.h"
#include "workers/nav_mesh_system.h"

using namespace progression_test;

namespace {

// Exercises the opening of seven zones with ids 0 to 6, where laundry costs 150, shower 400 and
// the rest are free. A priced zone is entered at its trigger, dwelt on and bought in the window; a
// free room opens when CreatePrisoners brings the count to its threshold, and the kitchen through
// UnlockDinningRoom. The paths meet in the player's unlockedZones, which Unlocked copies out in
// the order of opening. SetUp assigns the window and the rooms before Init, so the price and
// prisoner labels are already written when a test begins.
struct ZonesTest : ::testing::Test {
    ProgressionWorld w;
    Window win = w.MakeWindow<UnlockZoneWindowComponent>("ZoneWindow");
    UnlockZoneWindowComponent* window = win.object->GetComponent<UnlockZoneWindowComponent>();
    MoneySystem* money = w.AddSystem<MoneySystem>();
    NavMeshSystem* nav = w.AddSystem<NavMeshSystem>();
    UnlockZonesSystem* zones = w.AddSystem<UnlockZonesSystem>();
    Zone laundry = w.MakeZone("LaundryZone", 150.0f, 0, {-15, 0, -4});
    Zone shower = w.MakeZone("ShowerZone", 400.0f, 1, {-15, 0, 4});
    Zone kitchen = w.MakeZone("KitchenZone", 0.0f, 2, {14, 0, 2});
    Zone cleaner = w.MakeZone("CleanerRoom", 0.0f, 3);
    Zone admin = w.MakeZone("AdminRoom", 0.0f, 4);
    Zone worker = w.MakeZone("WorkerRoom", 0.0f, 5);
    Zone deliver = w.MakeZone("DeliverRoom", 0.0f, 6);

    void SetUp() override {
        zones->buyWindow = window;
        zones->dinningRoom = kitchen.zone;
        zones->cleanerRoom = cleaner.zone;
        zones->adminRoom = admin.zone;
        zones->workerRoom = worker.zone;
        zones->deliverRoom = deliver.zone;
        kitchen.zone->showUnlockedZone = true;
        w.Init();
        w.Frame();
    }
    std::vector<int> Unlocked() const { return *w.player.unlockedZones; }
    // Raises the count before the signal, because the system reads the count from the player's
    // record while handling it. The list stays empty, so CreatePrisoners(0) adds nobody and just
    // makes the system look at the thresholds again.
    void CreatePrisoners(int added) {
        w.player.prisonerCount += added;
        engine::Signals::Get<CreatePrisonerSignal>().Dispatch(std::vector<int32_t>{});
    }
};

TEST_F(ZonesTest, LabelShowsThePriceAndTheTriggerIsFound) {
    EXPECT_EQ(laundry.trigger->GetComponentInChildren<engine::TextWidget>()->text, "150");
    EXPECT_EQ(laundry.zone->boxCollider.Get(), laundry.trigger->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(kitchen.trigger->GetComponentInChildren<engine::TextWidget>()->text, "")
        << "a free zone shows no price";
}

TEST_F(ZonesTest, FillDrainsOverOneSecondAndTheWindowOpensOnTheFrameItRunsOut) {
    w.config.timeToOpenWindow = 1.0f;
    w.Enter(laundry.trigger);
    EXPECT_EQ(zones->currentUnlockZone(), laundry.zone);
    w.Run(0.5f);
    EXPECT_NEAR(laundry.fill->fillAmount(), 0.5f, 1e-3f);
    w.Run(0.48f);
    EXPECT_FALSE(window->show);
    // A frame is 0.02 s, so 0.5 + 0.48 + 0.02 makes exactly the one second set above. At 0.98 s
    // the window must still be closed.
    w.Frame();  // one second has accumulated
    EXPECT_TRUE(window->show);
    EXPECT_EQ(laundry.fill->fillAmount(), 0.0f);
    EXPECT_EQ(win.price->text, "150");
    EXPECT_FALSE(win.noMoney->activeSelf());
}

TEST_F(ZonesTest, LeavingOneFrameEarlyResetsAndReenteringStartsFromAFullFill) {
    w.Enter(laundry.trigger);
    w.Run(0.98f);
    w.Exit(kZoneTag);
    EXPECT_EQ(zones->currentUnlockZone(), nullptr);
    EXPECT_EQ(zones->currentTime(), 0.0f);
    w.Run(0.3f);
    EXPECT_NEAR(laundry.fill->fillAmount(), 1.0f, 1e-4f) << "refilled";
    w.Enter(laundry.trigger);
    w.Frame();
    // One frame into a new visit: 1 - 0.02 = 0.98. Had the 0.98 s of the first visit been kept,
    // this frame would have opened the window.
    EXPECT_NEAR(laundry.fill->fillAmount(), 0.98f, 1e-3f);
    EXPECT_FALSE(window->show);
}

TEST_F(ZonesTest, ExitButtonForgetsTheZoneUntilTheAvatarComesBack) {
    w.Enter(laundry.trigger);
    w.Run(1.0f);
    ASSERT_TRUE(window->show);
    win.exit->Click();
    EXPECT_FALSE(window->show);
    // Twice the dwell without an Exit or a new Enter, so an exit button that merely hid the window
    // would let it open again here.
    w.Run(2.0f);
    EXPECT_FALSE(window->show) << "standing on does not reopen it";
}

TEST_F(ZonesTest, ZoneEnteredDuringARaidIsIgnored) {
    w.raid.Set(true);
    w.Enter(laundry.trigger);
    w.Run(2.0f);
    EXPECT_FALSE(window->show);
    EXPECT_EQ(zones->currentUnlockZone(), nullptr);
}

TEST_F(ZonesTest, ZoneBoughtWithExactlyTheBalance) {
    w.player.money = 150.0f;
    // Taken before the purchase because the mesh may have been built already during Init; the
    // purchase must add exactly one build.
    const int builds = nav->BuildCount();
    w.Enter(laundry.trigger);
    w.Run(1.0f);
    win.buy->Click();
    EXPECT_EQ(w.player.money, 0.0f);
    EXPECT_EQ(Unlocked(), std::vector<int>{0});
    EXPECT_FALSE(laundry.zone->boxCollider->enabled);
    EXPECT_TRUE(laundry.room->activeSelf());
    EXPECT_FALSE(laundry.fence->activeSelf());
    EXPECT_FALSE(window->show);
    EXPECT_EQ(zones->currentUnlockZone(), nullptr);
    EXPECT_EQ(nav->BuildCount(), builds + 1);
    EXPECT_EQ(w.EventNames(), std::vector<std::string>{"unlock_laundry"});
    EXPECT_EQ(w.HapticCount(), 1u);
}

TEST_F(ZonesTest, TooLittleMoneyBuysNothingAndKeepsTheWindowOpen) {
    w.player.money = 399.0f;
    w.Enter(shower.trigger);
    w.Run(1.0f);
    EXPECT_TRUE(win.noMoney->activeSelf());
    win.buy->Click();
    EXPECT_EQ(w.player.money, 399.0f);
    EXPECT_TRUE(Unlocked().empty());
    EXPECT_TRUE(window->show);
}

TEST_F(ZonesTest, DesignEventsNameOnlyTheLaundryAndTheShower) {
    struct Case {
        Zone* zone;
        std::vector<std::string> events;
    } cases[] = {{&laundry, {"unlock_laundry"}}, {&shower, {"unlock_shower"}}, {&cleaner, {}}};
    for (const Case& c : cases) {
        w.analytics.events.clear();
        zones->UnlockZone(c.zone->zone);
        EXPECT_EQ(w.EventNames(), c.events) << c.zone->zone->gameObject().name;
    }
}

TEST_F(ZonesTest, PurchaseShowcaseRevealsOnArrivalAndReturnsTheCamera) {
    laundry.zone->showUnlockedZone = true;
    laundry.zone->cameraPoint->transform.SetPosition({-15, 8, -10});
    engine::GameObject* fx = w.world->CreateObject("UnlockFX");
    auto* burst = fx->AddComponent<engine::ParticleBurst>();
    fx->SetActive(false);
    laundry.zone->unlockFX = fx;
    zones->UnlockZone(laundry.zone);
    EXPECT_FALSE(w.joystick->IsActive());
    EXPECT_EQ(w.cameraTarget->parent(), nullptr);
    EXPECT_FALSE(laundry.room->activeSelf()) << "revealed when the camera arrives";
    // Long enough for the camera to arrive, which is when the room and the effect appear. The next
    // run covers a hold of one second and the way back, 2.24 s in all, after which the joystick
    // and the camera belong to the avatar again.
    w.Run(0.82f);
    EXPECT_TRUE(laundry.room->activeSelf());
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_GE(burst->startedAt, 0.0) << "the purchase lands with a burst";
    w.Run(1.0f + 0.42f);
    EXPECT_TRUE(w.joystick->IsActive());
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
    EXPECT_EQ(w.cameraTarget->transform.localPosition(), glm::vec3(0.0f));
}

// Each signal opens at most one room, the first one missing in the order cleaner, admin, worker,
// deliver. Five prisoners meet all four default thresholds, so the calls open 3, then 4, 5 and 6,
// and the fifth call finds nothing left to open.
TEST_F(ZonesTest, TwoThresholdsReachedAtOnceUnlockOnlyTheFirstMissingRoom) {
    CreatePrisoners(5);
    EXPECT_EQ(Unlocked(), std::vector<int>{3});
    CreatePrisoners(0);
    EXPECT_EQ(Unlocked(), (std::vector<int>{3, 4}));
    CreatePrisoners(0);
    CreatePrisoners(0);
    CreatePrisoners(0);
    EXPECT_EQ(Unlocked(), (std::vector<int>{3, 4, 5, 6})) << "each room once";
    EXPECT_TRUE(w.EventNames().empty());
}

// A room that opens at a prisoner count says on its floor how far the
// prison is from it, counts up as prisoners come, and goes quiet once open.
TEST_F(ZonesTest, ALockedRoomSaysHowManyPrisonersItWaitsFor) {
    const auto label = [](const Zone& z) { return z.zone->costText.Get()->text; };
    EXPECT_EQ(label(cleaner), "PRISONERS 0/" + std::to_string(w.config.prisonerCountToUnlockCleanerRoom));
    // Changed after Init, so the labels must take the thresholds from the config at each signal:
    // the cleaner's text turns from the default count to 2/4.
    w.config.prisonerCountToUnlockCleanerRoom = 4;
    w.config.prisonerCountToUnlockAdminZone = 10;
    w.config.prisonerCountToUnlockPantryWorkerZone = 20;
    w.config.prisonerCountToUnlockDinningWorker = 20;
    CreatePrisoners(2);
    EXPECT_EQ(label(cleaner), "PRISONERS 2/4");
    EXPECT_EQ(label(admin), "PRISONERS 2/10");
    CreatePrisoners(2);
    EXPECT_EQ(Unlocked(), std::vector<int>{3});
    EXPECT_EQ(label(cleaner), "") << "open: nothing left to wait for";
    EXPECT_EQ(label(admin), "PRISONERS 4/10");
    // Brings the count to 34, past every threshold, but this signal opens the admin room alone.
    // The worker room stays closed, and its label is capped at 20/20 instead of reading 34/20.
    CreatePrisoners(30);
    EXPECT_EQ(label(admin), "") << "the count never reads past its threshold";
    EXPECT_EQ(label(worker), "PRISONERS 20/20") << "reached, it opens with the next call";
    EXPECT_EQ(label(kitchen), "") << "the kitchen opens with a lesson, not a count";
}

TEST_F(ZonesTest, RoomsBelowTheirThresholdAreSkipped) {
    w.config.prisonerCountToUnlockCleanerRoom = 10;
    w.config.prisonerCountToUnlockAdminZone = 3;
    // The cleaner room comes first but needs ten. It must not block the admin room behind it,
    // which needs just the three that are here.
    CreatePrisoners(3);
    EXPECT_EQ(Unlocked(), std::vector<int>{4});
}

TEST_F(ZonesTest, FreeZoneWithoutShowcaseJumpsTheCameraBackASecondLater) {
    w.joystick->DeactivateJoystick();  // a showcase of another system took it
    w.cameraTarget->SetParent(nullptr, true);
    w.cameraTarget->transform.SetPosition({5, 5, 5});
    zones->UnlockFreeZone(cleaner.zone);
    EXPECT_TRUE(cleaner.room->activeSelf());
    EXPECT_EQ(Unlocked(), std::vector<int>{3});
    // The room opens at once, while the camera and the joystick come back after a full second:
    // 0.98 s is one frame short, and the next frame completes it.
    w.Run(0.98f);
    EXPECT_FALSE(w.joystick->IsActive());
    w.Frame();
    EXPECT_TRUE(w.joystick->IsActive());
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
    EXPECT_EQ(w.cameraTarget->transform.localPosition(), glm::vec3(0.0f));
}

TEST_F(ZonesTest, DiningRoomOfTheTutorialOpensWithItsShowcaseThenTheTutorialGoesOn) {
    SignalCounter<TutorSignal> tutor;
    w.player.tutorState = ETutorState::lookHungryPrisonerAndUnlockDinningRoom;
    zones->UnlockDinningRoom();
    EXPECT_EQ(w.EventNames(), std::vector<std::string>{"unlock_kitchen"});
    EXPECT_EQ(Unlocked(), std::vector<int>{2});
    // The zone is saved at once, but the room appears between 1.9 and 2.0 s after the call. The
    // tutorial signal comes with the reveal, so the lesson can't go on before the room is there to
    // see.
    w.Run(1.0f + 0.9f);
    EXPECT_FALSE(kitchen.room->activeSelf());
    EXPECT_EQ(tutor.count, 0);
    w.Run(0.1f);
    EXPECT_TRUE(kitchen.room->activeSelf());
    EXPECT_EQ(tutor.count, 1);
}

TEST_F(ZonesTest, DiningRoomAlreadyOpenAdvancesTheTutorialAtOnce) {
    // Id 2 is the kitchen. With it saved beforehand the call must skip the purchase event and the
    // showcase and must not add the id twice, yet still send the tutorial signal and bring the
    // camera back.
    w.player.unlockedZones->push_back(2);
    SignalCounter<TutorSignal> tutor;
    w.cameraTarget->SetParent(nullptr, true);
    zones->UnlockDinningRoom();
    EXPECT_EQ(tutor.count, 1);
    EXPECT_TRUE(w.EventNames().empty());
    EXPECT_EQ(Unlocked(), std::vector<int>{2});
    w.Run(0.98f);
    EXPECT_EQ(w.cameraTarget->parent(), nullptr);
    w.Run(0.6f);
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
}

}  // namespace
