// The tutorial: fall-backs on restart, the areas shown at start, the step
// events, the camera flight of a new zone and the avatar's arrow.
#include <gtest/gtest.h>

#include "prison/prisoner_component.h"
#include "progression/progression_world.h"
#include "progression/unlock_zones_system.h"
#include "tutorial/tutorial_hint_component.h"
#include "tutorial/tutorial_system.h"

using namespace progression_test;

namespace {

// Drives TutorialSystem through a small world and checks where it resumes from a saved state, how
// a TutorSignal moves it on, what it shows and which events it sends. TutorialWorld puts the saved
// state into the player record, then adds the system with numbered steps, each with its own point
// and hint object. A test may adjust the steps, calls Start, then dispatches signals or runs
// frames and looks at the objects. The last test needs no steps: it calls
// TutorialHintComponent::ServedCount directly.
struct TutorialWorld {
    ProgressionWorld w;
    TutorialSystem* tutorial = nullptr;
    std::vector<engine::GameObject*> points, objects;
    engine::GameObject* firstUpgrade = nullptr;
    engine::GameObject* secondUpgrade = nullptr;
    engine::GameObject* security = nullptr;
    engine::GameObject* upgrades = nullptr;

    explicit TutorialWorld(ETutorState saved, bool maxedCell0 = false) {
        w.player.tutorState = saved;
        (*w.player.unlockedPrisonSaves)[0].maximumUpgrades = maxedCell0;
        (*w.player.unlockedPrisonSaves)[1];
        tutorial = w.AddSystem<TutorialSystem>();
        for (size_t i = 0; i < TutorialSystem::kStepCount; ++i) {
            engine::GameObject* p = w.world->CreateObject("Point" + std::to_string(i));
            // Step i has its point at (i, 0, 10), so the position of an arrow tells which step it
            // stands for.
            p->transform.SetPosition({static_cast<float>(i), 0, 10});
            engine::GameObject* o = w.world->CreateObject("Hint" + std::to_string(i));
            // Hints begin hidden, so one found active was switched on by the tutorial.
            o->SetActive(false);
            points.push_back(p);
            objects.push_back(o);
            TutorialSystem::TutorStep step;
            step.tutorPoint = p;
            step.activateObjects = {engine::Ref<engine::GameObject>(o)};
            // A placeholder that does not fit the index: the restart test expects Start to replace
            // it, so that tutorSteps[5], for one, becomes waitingPrisonerN_8.
            step.state = ETutorState::tutorialEnd;
            tutorial->tutorSteps.push_back(step);
        }
        auto hidden = [&](const char* name) {
            engine::GameObject* o = w.world->CreateObject(name);
            o->SetActive(false);
            return o;
        };
        tutorial->playerArrow = w.world->CreateObject("PlayerArrow", w.avatarObject);
        tutorial->tutorArrow = w.world->CreateObject("TutorArrow");
        tutorial->firstUpgradeZone = firstUpgrade = hidden("Cell0Upgrade");
        tutorial->secondUpgradeZone = secondUpgrade = hidden("Cell1Upgrade");
        tutorial->securityUpgrades = security = hidden("SecurityUpgrades");
        tutorial->playerUpgrades = upgrades = hidden("PlayerUpgrades");
    }
    // Changes to the steps and further systems must be in place before this call, since Init hands
    // the systems to each other and initialises them.
    void Start() {
        w.Init();
        w.Frame();
    }
};

TEST(TutorialTest, RestartFallsBackFromStatesThatCannotBeResumed) {
    for (int s = 0; s < 19; ++s) {
        const auto saved = static_cast<ETutorState>(s);
        ETutorState want = saved;
        // The raid lesson (10) resumes: its raid comes again 2 s in.
        if (s == 1 || s == 2) want = ETutorState::moveToSelectPrisoner;
        // The feeding lesson starts over: 15, 16 and 17 go back to waitingPrisonerHungry, while 14
        // and 18 stay as saved.
        if (s >= 15 && s <= 17) want = ETutorState::waitingPrisonerHungry;
        TutorialWorld t(saved);
        t.Start();
        EXPECT_EQ(t.w.player.tutorState, want) << "saved " << s;
        EXPECT_EQ(t.tutorial->tutorSteps[5].state, ETutorState::waitingPrisonerN_8);
        // The state's number is also the index of its step: saved 2 gives want 0, so hint 0 is on
        // and the arrow stands at (0, 0, 10).
        EXPECT_TRUE(t.objects[static_cast<size_t>(want)]->activeSelf());
        EXPECT_EQ(t.tutorial->tutorArrow->transform.position(),
                  t.points[static_cast<size_t>(want)]->transform.position());
    }
}

TEST(TutorialTest, RestartShowsTheAreasTheTutorialHasReached) {
    struct Case {
        ETutorState saved;
        // The last four are the expected visibility of the areas. An area once reached is shown in
        // the later states too, except that the first cell's zone stays hidden when that cell is
        // fully upgraded: compare the two prisonUpgrade rows.
        bool maxed, first, second, security, upgrades;
    } cases[] = {
        {ETutorState::waitingPrisonerN_15, false, false, false, false, false},
        {ETutorState::prisonUpgrade, false, true, true, false, false},
        {ETutorState::prisonUpgrade, true, false, true, false, false},
        {ETutorState::upgradeSecurity, false, true, true, true, false},
        {ETutorState::playerUpgrade, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        TutorialWorld t(c.saved, c.maxed);
        t.Start();
        EXPECT_EQ(t.firstUpgrade->activeSelf(), c.first) << static_cast<int>(c.saved);
        EXPECT_EQ(t.secondUpgrade->activeSelf(), c.second);
        EXPECT_EQ(t.security->activeSelf(), c.security);
        EXPECT_EQ(t.upgrades->activeSelf(), c.upgrades);
    }
}

TEST(TutorialTest, StepEventsNameTheCompletedState) {
    TutorialWorld t(ETutorState::waitingPrisonerN_5);
    t.Start();
    engine::Signals::Get<TutorSignal>().Dispatch();
    // waitingPrisonerN_5 is state 3, but event names count from 1, hence step4. The same signal
    // hides hint 3 and shows hint 4.
    EXPECT_EQ(t.w.EventNames(), std::vector<std::string>{"tutorial_step4_waitingPrisonerN_5"});
    EXPECT_EQ(t.w.player.tutorState, ETutorState::prisonCellCleaning);
    EXPECT_FALSE(t.objects[3]->activeSelf());
    EXPECT_TRUE(t.objects[4]->activeSelf());
}

TEST(TutorialTest, ReachingTheEndSendsTheLastStepThenCompleted) {
    TutorialWorld t(ETutorState::moveToSelectPrisoner);
    t.Start();
    // Set after Start, because a restart from feedPrisoner would fall back to
    // waitingPrisonerHungry.
    t.w.player.tutorState = ETutorState::feedPrisoner;
    engine::Signals::Get<TutorSignal>().Dispatch();
    EXPECT_EQ(t.w.EventNames(),
              (std::vector<std::string>{"tutorial_step18_feedPrisoner", "tutorial_completed"}));
    EXPECT_EQ(t.w.player.tutorState, ETutorState::tutorialEnd);
    engine::Signals::Get<TutorSignal>().Dispatch();
    EXPECT_EQ(t.w.player.tutorState, ETutorState::tutorialEnd) << "the end is final";
    EXPECT_EQ(t.w.analytics.events.size(), 2u);
}

TEST(TutorialTest, ANewZoneShowsItsObjectsWhenTheCameraArrives) {
    TutorialWorld t(ETutorState::waitingPrisonerN_15);
    // Step 8 follows waitingPrisonerN_15, so the signal below enters it and, with showNewZone set,
    // sends the camera there first.
    t.tutorial->tutorSteps[8].showNewZone = true;
    engine::GameObject* lasting = t.w.world->CreateObject("Lasting");
    lasting->SetActive(false);
    t.tutorial->tutorSteps[8].permanentActiveObjects = {engine::Ref<engine::GameObject>(lasting)};
    t.Start();
    engine::Signals::Get<TutorSignal>().Dispatch();
    EXPECT_EQ(t.w.cameraTarget->parent(), nullptr);
    EXPECT_TRUE(t.w.joystick->IsActive());
    // The arrival falls between 0.96 s and 1.02 s after the signal: the hint is still hidden at
    // the first check and shown at the second.
    t.w.Run(0.96f);
    EXPECT_FALSE(t.objects[8]->activeSelf());
    t.w.Run(0.06f);
    EXPECT_TRUE(t.objects[8]->activeSelf());
    EXPECT_TRUE(lasting->activeSelf());
    t.w.Run(1.5f);
    EXPECT_EQ(t.w.cameraTarget->parent(), t.w.avatarObject);
    EXPECT_TRUE(t.firstUpgrade->activeSelf());
}

TEST(TutorialTest, TheDiningRoomStepUnlocksTheKitchenAfterTheFlight) {
    TutorialWorld t(ETutorState::waitingPrisonerHungry);
    auto* zones = t.w.AddSystem<UnlockZonesSystem>();
    Zone kitchen = t.w.MakeZone("KitchenZone", 0.0f, 2);
    kitchen.zone->showUnlockedZone = true;
    zones->dinningRoom = kitchen.zone;
    t.tutorial->tutorSteps[15].showNewZone = true;
    t.Start();
    engine::Signals::Get<TutorSignal>().Dispatch();
    // The unlock waits for the camera: the record is still empty right after the signal and holds
    // zone 2 by 1.1 s.
    EXPECT_TRUE(t.w.player.unlockedZones->empty());
    t.w.Run(1.1f);
    EXPECT_EQ(*t.w.player.unlockedZones, std::vector<int>{2});
    t.w.Run(2.1f);
    EXPECT_TRUE(kitchen.room->activeSelf());
    // Unlocking the kitchen does not complete the step; the state is the one the signal moved to.
    EXPECT_EQ(t.w.player.tutorState, ETutorState::moveToTakeFood);
}

TEST(TutorialTest, TheAvatarsArrowHidesCloserThanFourUnits) {
    TutorialWorld t(ETutorState::takeClothes);
    t.Start();  // resumes at moveToSelectPrisoner, target (0, 0, 10)
    engine::GameObject* arrow = t.tutorial->playerArrow.Get();
    struct Case {
        float z;
        // The target has z = 10, so 6.1 is 3.9 units away and hides the arrow, while 6.0 is
        // exactly 4 and shows it. The last row checks that it hides again after being shown.
        bool shown;
    } cases[] = {{6.1f, false}, {6.0f, true}, {2.0f, true}, {9.0f, false}};
    for (const Case& c : cases) {
        t.w.avatarObject->transform.SetPosition({0, 0, c.z});
        t.w.Frame();
        EXPECT_EQ(arrow->activeSelf(), c.shown) << "distance " << 10.0f - c.z;
    }
    // From (-5, 0, 5) to the target the way is (5, 0, 5), about 7.07 units, so the arrow is shown.
    // It turns about the vertical axis only, which keeps its x and z angles at zero.
    t.w.avatarObject->transform.SetPosition({-5, 0, 5});
    t.w.Frame();
    const glm::vec3 e = arrow->transform.eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(arrow->transform.forward(), glm::normalize(glm::vec3(5, 0, 5))), 1.0f, 1e-3f);
}

// "Serve prisoners 3/5" counts those served: a prisoner called in counts
// once he has his clothes, not while he walks in or waits in the queue.
TEST(TutorialHint, CountsPrisonersServedNotCalled) {
    using S = ECharacterState;
    const struct {
        std::vector<S> present;  // prisoners now in the prison
        int called;              // prisonerCount of the record
        // Called minus those present in either queue state: 3 called with one in each gives 1, and
        // 9 called with one waiting gives 8.
        int served;
    } cases[] = {
        {{}, 0, 0},
        {{S::inQueueToTakeClothes}, 1, 0},
        {{S::stayInQueueToTakeCloth, S::inQueueToTakeClothes}, 3, 1},
        {{S::moveToPrison, S::inPrison}, 2, 2},
        {{S::inPrison, S::stayInQueueToTakeCloth}, 9, 8},  // seven served and gone
    };
    for (const auto& c : cases) {
        ProgressionWorld w;
        w.player.prisonerCount = c.called;
        std::vector<engine::Ref<PrisonerComponent>> present;
        for (S state : c.present) {
            auto* p = w.world->CreateObject("Prisoner")->AddComponent<PrisonerComponent>();
            p->state = state;
            present.emplace_back(p);
        }
        EXPECT_EQ(TutorialHintComponent::ServedCount(w.player, present), c.served) << c.called;
    }
}

}  // namespace
