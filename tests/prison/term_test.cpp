// The term in a cell: its length by tutorial step, the release and the walk
// off stage, the count label, hunger stopping the clock and feeding.
#include <gtest/gtest.h>

#include "events/signals.h"
#include "logistics/delete_objects_system.h"
#include "logistics/stack_system.h"
#include "prison/prisoner_need_food_system.h"
#include "prison/prisoner_system.h"
#include "prison_world.h"

namespace prison_test {
namespace {

struct TermCase {
    ETutorState state;
    float releasedAfter;
};

class TermTest : public ::testing::TestWithParam<TermCase> {};

// RunUntil gives the seconds run until the release, with 20 as its limit, and the 0.05 of slack
// leaves room for the length of a frame.
TEST_P(TermTest, ReleasedWhenTheTermIsOver) {
    PrisonWorld w;
    w.player.tutorState = GetParam().state;
    Cell& cell = w.AddCell(-17.5f, 2);
    auto* system = w.AddSystem<PrisonerSystem>();
    w.Init();
    PrisonerComponent* p = w.Imprison(cell);
    // Imprison leaves the label alone, so it is written once here and the release has to change it
    // to 0/2.
    cell.prison->RefreshPrisonerCountText(2);

    const float t = w.RunUntil([&] { return !system->freePrisoners.empty(); }, 20.0f);
    EXPECT_NEAR(t, GetParam().releasedAfter, 0.05f);
    EXPECT_TRUE(cell.prison->prisoners.empty());
    EXPECT_TRUE(w.Roster()->allPrisoners.empty());
    EXPECT_EQ(w.Data(0).prisonerCount, 0);
    EXPECT_EQ(w.Data(0).freeBedCount, 2);
    EXPECT_EQ(cell.prison->countText->text, "0/2");
    EXPECT_FALSE(p->radialProgressbar->activeSelf());
    EXPECT_TRUE(p->capsuleCollider->enabled);
    EXPECT_FLOAT_EQ(p->agent->speed, w.config.normalSpeed);
}

// The term set in the config is 10 seconds. The first step gets half of it, 5; the other two get
// all of it.
INSTANTIATE_TEST_SUITE_P(ByTutorStep, TermTest,
                         ::testing::Values(TermCase{ETutorState::waitingPrisonerN_8, 5.0f},
                                           TermCase{ETutorState::unlockSecondPrisonCell, 10.0f},
                                           TermCase{ETutorState::waitingPrisonerN_50, 10.0f}));

TEST(PrisonerSystem, OneReleasePerCellPerFrameAndOffStageOnePerFrame) {
    PrisonWorld w;
    Cell& a = w.AddCell(-17.5f, 2);
    Cell& b = w.AddCell(-12.5f, 1);
    auto* system = w.AddSystem<PrisonerSystem>();
    auto* leaving = w.AddSystem<DeleteObjectsSystem>();
    leaving->timeToDelete = 1e6f;  // the leavers stay in its queue
    w.Init();
    PrisonerComponent* a1 = w.Imprison(a);
    PrisonerComponent* a2 = w.Imprison(a);
    PrisonerComponent* b1 = w.Imprison(b);
    // Twice the term of 10, so all three are overdue before the first frame.
    for (auto* p : {a1, a2, b1}) p->currentTimeInPrison = 20.0f;

    w.Frame();
    // Frame one frees a1 and b1, one from each cell, while a2 waits behind a1 although he is
    // overdue too. Frame two brings the count to 3.
    ASSERT_EQ(system->freePrisoners.size(), 2u);
    EXPECT_EQ(system->freePrisoners[0].Get(), a1);
    EXPECT_EQ(system->freePrisoners[1].Get(), b1);
    w.Frame();
    EXPECT_EQ(system->freePrisoners.size(), 3u);

    // Two arrive off stage together: they leave in two frames.
    for (auto& r : system->freePrisoners) {
        // With the agent off, nothing walks him away from the spot he is put on. After a release
        // movePos is his place off stage, so this stands in for the long walk.
        r->agent->SetEnabled(false);
        r->transform().SetPosition(r->movePos);
    }
    w.Frame();
    EXPECT_EQ(leaving->deleteQueue.size(), 1u);
    w.Frame();
    EXPECT_EQ(leaving->deleteQueue.size(), 2u);
}

// Calls PrisonerFree directly, without waiting for a term; false means an ordinary release and
// true a jailbreak. Cell 1 goes first, so a signal sent for any cell would show as a count of 1
// too early.
TEST(PrisonerSystem, TutorialStepAtFiveOnlyForCellZero) {
    PrisonWorld w;
    w.player.tutorState = ETutorState::waitingPrisonerN_5;
    w.player.prisonerCount = 5;
    Cell& c0 = w.AddCell(-17.5f, 1);
    Cell& c1 = w.AddCell(-12.5f, 1);
    auto* system = w.AddSystem<PrisonerSystem>();
    w.Init();
    int advances = 0;
    auto c = engine::Signals::Get<TutorSignal>().Listen([&] { ++advances; });
    system->PrisonerFree(w.Imprison(c1), false);
    EXPECT_EQ(advances, 0);
    system->PrisonerFree(w.Imprison(c0), false);
    EXPECT_EQ(advances, 1);
}

// Three escapes start in the same instant and the camera must stay with p[0]. Time adds up over
// the Run calls: at 0.6 the target hangs on him, by 4.2 it is back with the avatar and the
// joystick works again, and at 5.2 the bubbles are gone.
TEST(PrisonerSystem, JailbreakFollowsOnlyTheFirstEscapee) {
    PrisonWorld w;
    Cell& cell = w.AddCell(-17.5f, 3);
    auto* system = w.AddSystem<PrisonerSystem>();
    w.Init();
    PrisonerComponent* p[3] = {w.Imprison(cell), w.Imprison(cell), w.Imprison(cell)};
    for (auto* q : p) system->PrisonerFree(q, true);

    EXPECT_TRUE(system->prisonerCam);
    EXPECT_FALSE(w.joystick->IsActive());
    for (auto* q : p) {
        EXPECT_FLOAT_EQ(q->agent->speed, 2.0f * w.config.normalSpeed);
        EXPECT_TRUE(q->emotion->gameObject().activeSelf());
        EXPECT_EQ(q->emotion->popupText->text, "Run!");
    }
    w.Run(0.6f);
    EXPECT_EQ(w.cameraTarget->parent(), &p[0]->gameObject());
    w.Run(3.6f);
    EXPECT_FALSE(system->prisonerCam);
    EXPECT_TRUE(w.joystick->IsActive());
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
    // The bubbles go after five seconds.
    w.Run(1.0f);
    for (auto* q : p) EXPECT_FALSE(q->emotion->gameObject().activeSelf());
}

TEST(PrisonerSystem, CameraTargetSurvivesAnEscapeeLeavingTheStage) {
    PrisonWorld w;
    Cell& cell = w.AddCell(-17.5f, 1);
    auto* system = w.AddSystem<PrisonerSystem>();
    auto* leaving = w.AddSystem<DeleteObjectsSystem>();
    leaving->timeToDelete = 1e6f;  // the leavers stay in its queue
    w.Init();
    PrisonerComponent* p = w.Imprison(cell);
    system->PrisonerFree(p, true);
    w.Run(0.6f);
    // The case counts only while the target is his child, since that is when destroying him could
    // take it along.
    ASSERT_EQ(w.cameraTarget->parent(), &p->gameObject());
    p->agent->SetEnabled(false);
    p->transform().SetPosition(p->movePos);
    w.Frame();
    ASSERT_EQ(leaving->deleteQueue.size(), 1u);
    w.world->Destroy(leaving->deleteQueue[0].Get());
    w.Run(4.0f);
    // Asked through the avatar's field first, since the plain pointer w.cameraTarget could not
    // tell whether the target lived.
    ASSERT_TRUE(w.avatar->cameraTarget);
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
    EXPECT_TRUE(w.joystick->IsActive());
}

// Hunger and feeding.
struct FeedWorld : PrisonWorld {
    PrisonerSystem* prisoners = nullptr;
    PrisonerNeedFoodSystem* food = nullptr;
    StackSystem* stack = nullptr;  // the avatar's pile
    Cell* cell = nullptr;
    // Does the cell, the systems and Init in one go, on the step at which hunger begins. A test
    // can set another step afterwards, before it runs a frame.
    FeedWorld() {
        player.tutorState = ETutorState::waitingPrisonerHungry;
        cell = &AddCell(-17.5f, 2);
        prisoners = AddSystem<PrisonerSystem>();
        food = AddSystem<PrisonerNeedFoodSystem>();
        stack = AddSystem<StackSystem>();
        Init();
    }
    void Carry(std::initializer_list<EItemType> kinds) {
        // Later kinds land higher: the last in the list is the top of the pile.
        for (EItemType k : kinds) stack->pile.emplace_back(SpawnItem(k));
    }
};

TEST(Hunger, NoHungerBeforeTheLesson) {
    for (ETutorState s : {ETutorState::waitingPrisonerN_50, ETutorState::prisonUpgrade}) {
        FeedWorld w;
        w.player.tutorState = s;
        PrisonerComponent* p = w.Imprison(*w.cell);
        w.Run(8.0f);
        EXPECT_FALSE(p->foodNeeded);
        EXPECT_FALSE(p->eatCheck);
    }
}

TEST(Hunger, ClockStandsStillAndResumesFromTheMiddleAfterFeeding) {
    FeedWorld w;
    int advances = 0;
    auto c = engine::Signals::Get<TutorSignal>().Listen([&] { ++advances; });
    PrisonerComponent* p = w.Imprison(*w.cell);
    w.Run(5.1f);
    ASSERT_TRUE(p->foodNeeded);
    EXPECT_TRUE(p->foodNeedImage->activeSelf());
    EXPECT_EQ(advances, 1);
    const float fill = p->radialProgressbarImage->fillAmount();
    const float clock = p->currentTimeInPrison;
    w.Run(3.0f);
    EXPECT_FLOAT_EQ(p->currentTimeInPrison, clock);
    EXPECT_FLOAT_EQ(p->radialProgressbarImage->fillAmount(), fill);

    w.Carry({EItemType::food});
    w.food->OnCheckFoodEnter(w.cell->feed->transform);
    w.food->OnCheckFoodExit();
    EXPECT_FALSE(p->foodNeeded);
    // Whatever time the clock had reached when hunger was noticed, feeding sets it to half the
    // term, 10 / 2 = 5.
    EXPECT_FLOAT_EQ(p->currentTimeInPrison, 5.0f);
    EXPECT_TRUE(w.stack->pile.empty());
    w.Run(0.6f);
    EXPECT_FALSE(p->foodNeedImage->activeSelf());
    EXPECT_FLOAT_EQ(p->agent->speed, 0.0f);
    const float released = w.RunUntil([&] { return !w.prisoners->freePrisoners.empty(); }, 10.0f);
    // RunUntil counts from its own start, and 0.6 seconds had already run since the meal: 0.6 plus
    // about 4.4 makes the 5 still due.
    EXPECT_NEAR(released + 0.6f, 5.0f, 0.05f);
    EXPECT_TRUE(p->eatCheck);
}

TEST(Hunger, TwoHungryFedHighestMealFirstATenthApart) {
    FeedWorld w;
    PrisonerComponent* first = w.Imprison(*w.cell);
    PrisonerComponent* second = w.Imprison(*w.cell);
    for (auto* p : {first, second}) {
        p->foodNeeded = true;
        p->eatCheck = true;
    }
    // The clothes lie on top at index 2 and must be passed over; the meal at index 1 goes first,
    // then the one at 0.
    w.Carry({EItemType::food, EItemType::food, EItemType::prisonCloth});
    ItemComponent* lower = w.stack->pile[0].Get();
    ItemComponent* upper = w.stack->pile[1].Get();
    ItemComponent* clothes = w.stack->pile[2].Get();

    w.food->OnCheckFoodEnter(w.cell->feed->transform);
    EXPECT_FALSE(first->foodNeeded);
    EXPECT_TRUE(second->foodNeeded);
    EXPECT_TRUE(upper->Flying());
    // The lower meal stays on the pile (the pile re-lays itself, so it moves).
    ASSERT_EQ(w.stack->pile.size(), 2u);
    EXPECT_EQ(w.stack->pile[0].Get(), lower);
    // 0.08 is short of the tenth of a second between meals, and 0.08 + 0.04 = 0.12 is past it.
    w.Run(0.08f);
    EXPECT_TRUE(second->foodNeeded);
    w.Run(0.04f);
    EXPECT_FALSE(second->foodNeeded);
    EXPECT_TRUE(lower->Flying());
    ASSERT_EQ(w.stack->pile.size(), 1u);
    EXPECT_EQ(w.stack->pile[0].Get(), clothes);
}

TEST(Hunger, FeedingZoneAdvancesTheLessonWithoutFood) {
    FeedWorld w;
    w.player.tutorState = ETutorState::feedPrisoner;
    int advances = 0;
    auto c = engine::Signals::Get<TutorSignal>().Listen([&] { ++advances; });
    PrisonerComponent* p = w.Imprison(*w.cell);
    p->foodNeeded = true;
    // The pile is empty, yet entering the zone sends the signal once; he stays hungry because no
    // meal was there to give.
    w.food->OnCheckFoodEnter(w.cell->feed->transform);
    EXPECT_EQ(advances, 1);
    EXPECT_TRUE(p->foodNeeded);
}

}  // namespace
}  // namespace prison_test
