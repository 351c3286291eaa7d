// Calling prisoners for free beds and their arrival: the booking list, the
// dwell in the selection zone, the automatic call, lining up behind the
// queue's start point with one escort, moving up after a prisoner is
// dressed, and the walk into the cell.
#include <gtest/gtest.h>

#include "../prison/prison_world.h"
#include "events/signals.h"
#include "intake/prisoner_queue_system.h"
#include "intake/select_prisoner_system.h"
#include "intake/select_zone_component.h"
#include "intake/signals.h"
#include "logistics/delete_objects_system.h"
#include "logistics/stock_system.h"
#include "prison/prisoner_system.h"

namespace prison_test {
namespace {

// Two fixtures drive the two halves of the intake separately. In SelectWorld a dwell in the zone,
// a hired admin or a direct call makes SelectPrisonerSystem send CreatePrisonerSignal with one
// cell id per booked bed. In QueueWorld the tests pass such a list straight to CreatePrisoner,
// then send PrisonerTakeItemSignal themselves to move the front prisoner on. Time passes through
// Run and RunUntil, so many checks sit just before or just after a delay ends.
struct CallRecorder {
    std::vector<std::vector<int>> calls;
    // The listener captures this, so a recorder has to stay at the address where it was built.
    // Empty lists are kept too, which lets tests tell an empty call from no call.
    engine::Connection c = engine::Signals::Get<CreatePrisonerSignal>().Listen(
        [this](const std::vector<int32_t>& ids) { calls.push_back(ids); });
};

// The constructor builds the zone and its widgets but starts no system, so a test can add cells
// and hire admins before Start runs Init.
struct SelectWorld : PrisonWorld {
    SelectPrisonerSystem* select = nullptr;
    engine::GameObject* zoneObject = nullptr;
    engine::ImageWidget* ring = nullptr;
    engine::GameObject* bubble = nullptr;
    engine::TextWidget* bubbleText = nullptr;
    SelectWorld() {
        zoneObject = world->CreateObject("SelectZone");
        ring = world->CreateObject("Ring", zoneObject)->AddComponent<engine::ImageWidget>();
        bubble = world->CreateObject("Bubble");
        bubbleText = world->CreateObject("Text", bubble)->AddComponent<engine::TextWidget>();
        bubble->SetActive(false);
        auto* zone = zoneObject->AddComponent<SelectZoneComponent>();
        zone->triggerImage = ring;
        zone->bubble = bubble;
        zone->bubbleText = bubbleText;
    }
    void Start() {
        select = AddSystem<SelectPrisonerSystem>();
        auto* prisoners = AddSystem<PrisonerSystem>();
        (void)prisoners;
        Init();
    }
};

TEST(Selection, BooksEveryFreeBedInCellOrder) {
    SelectWorld w;
    w.AddCell(-17.5f, 2);
    w.AddCell(-12.5f, 3);
    w.Start();
    CallRecorder rec;
    w.select->CallPrisoners();
    ASSERT_EQ(rec.calls.size(), 1u);
    // A cell id appears once per free bed: two beds in cell 0 and three in cell 1 give five
    // entries, the same five that prisonerCount shows.
    EXPECT_EQ(rec.calls[0], (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_EQ(w.player.prisonerCount, 5);
    for (int id : {0, 1}) {
        EXPECT_EQ(w.Data(id).freeBedCount, 0);
        // Booking alone fills the cell's count; no prisoner has to arrive first.
        EXPECT_EQ(w.Data(id).prisonerCount, w.Data(id).unlockedBedCount);
    }
    // No free bed left: an empty call that changes nothing.
    w.select->CallPrisoners();
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_TRUE(rec.calls[1].empty());
    EXPECT_EQ(w.player.prisonerCount, 5);
}

TEST(Selection, DwellDrainsTheRingThenCalls) {
    SelectWorld w;
    w.AddCell(-17.5f, 1);
    w.Start();
    CallRecorder rec;
    w.select->OnSelectZoneEnter(w.zoneObject->transform);
    w.Run(0.5f);
    // The ring empties over a dwell of one second, so half a second leaves about half of it.
    EXPECT_NEAR(w.ring->fillAmount(), 0.5f, 0.03f);
    w.Run(0.4f);
    w.select->OnSelectZoneExit();
    EXPECT_TRUE(rec.calls.empty());
    // Leaving after 0.9 s makes no call, and the nearly empty ring is full again within 0.32 s.
    w.Run(0.32f);
    EXPECT_FLOAT_EQ(w.ring->fillAmount(), 1.0f);

    w.select->OnSelectZoneEnter(w.zoneObject->transform);
    // A little over the one-second dwell, so the call has been made whatever the rounding of the
    // last frame.
    w.Run(1.02f);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0], std::vector<int>{0});
    // Standing on does not call again.
    w.Run(2.0f);
    EXPECT_EQ(rec.calls.size(), 1u);
}

TEST(Selection, ACallWithNoFreeBedSaysWhyForAMoment) {
    struct Case {
        const char* what;
        bool brokenBed;
        const char* bubble;
    } cases[] = {{"every bed taken", false, "All cells are full"},
                 {"the only bed broken", true, "Repair the bed first"}};
    for (const Case& c : cases) {
        SelectWorld w;
        w.AddCell(-17.5f, 1);
        w.Start();
        // Both cases have no free bed; the broken item is the one difference, so it alone decides
        // which text is shown.
        w.Data(0).freeBedCount = 0;
        if (c.brokenBed) w.Data(0).brokenItems = {{EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1}};
        w.select->OnSelectZoneEnter(w.zoneObject->transform);
        w.Run(1.02f);
        EXPECT_TRUE(w.bubble->activeSelf()) << c.what;
        EXPECT_EQ(w.bubbleText->text, c.bubble) << c.what;
        // The bubble came up during the run before, so one more kBubbleTime is enough to take it
        // past its end.
        w.Run(SelectPrisonerSystem::kBubbleTime);
        EXPECT_FALSE(w.bubble->activeSelf()) << c.what << ": the bubble goes again";
    }
    // A call that books a bed shows no bubble.
    SelectWorld w;
    w.AddCell(-17.5f, 1);
    w.Start();
    w.select->OnSelectZoneEnter(w.zoneObject->transform);
    w.Run(1.02f);
    EXPECT_FALSE(w.bubble->activeSelf());
}

TEST(Selection, RaidKeepsTheZoneShut) {
    SelectWorld w;
    w.AddCell(-17.5f, 1);
    w.Start();
    CallRecorder rec;
    w.raid.Set(true);
    w.select->OnSelectZoneEnter(w.zoneObject->transform);
    // Longer than the one-second dwell, so without the raid a call would have been recorded by
    // now.
    w.Run(1.5f);
    EXPECT_TRUE(rec.calls.empty());
}

TEST(Selection, HiredAdminCallsEverySecond) {
    SelectWorld w;
    w.AddCell(-17.5f, 1);
    // With no bed to book, the admin's calls come out empty and change no counts, so the calls
    // themselves can be counted: three in 3.1 s.
    w.Data(0).freeBedCount = 0;
    w.player.unlockedAdmins->push_back(0);
    w.Start();
    CallRecorder rec;
    w.Run(3.1f);
    ASSERT_EQ(rec.calls.size(), 3u);
    for (auto& c : rec.calls) EXPECT_TRUE(c.empty());
    EXPECT_EQ(w.player.prisonerCount, 0);
}

// The systems' references to templates and points are filled in before Init. Prisoners and the
// escort are then made by the queue system itself when a test calls CreatePrisoner.
struct QueueWorld : PrisonWorld {
    PrisonerQueueSystem* queueSystem = nullptr;
    PrisonerSystem* prisonerSystem = nullptr;
    DeleteObjectsSystem* leaving = nullptr;
    engine::GameObject* policePoint = nullptr;
    explicit QueueWorld(int beds = 3) {
        AddCell(-17.5f, beds);
        policePoint = world->CreateObject("PolicemanPoint");
        policePoint->transform.SetPosition({-3, 0, -18});
        AddSystem<StockSystem>();
        prisonerSystem = AddSystem<PrisonerSystem>();
        queueSystem = AddSystem<PrisonerQueueSystem>();
        leaving = AddSystem<DeleteObjectsSystem>();
        leaving->timeToDelete = 1e6f;  // the leavers stay in its queue
        queueSystem->money = moneyTemplate->GetComponent<ItemComponent>();
        queueSystem->policeman = policemanTemplate->GetComponent<PolicemanComponent>();
        queueSystem->policemanPoint = policePoint;
        Init();
    }
    // A snapshot in queue order. Tests keep it to follow a prisoner after he has left
    // changingClothQueue.
    std::vector<PrisonerComponent*> Line() const {
        std::vector<PrisonerComponent*> v;
        for (auto& r : queueSystem->changingClothQueue) v.push_back(r.Get());
        return v;
    }
    // An empty queue counts as not waiting, as does a reference whose object is gone, so RunUntil
    // cannot end early with nobody in line.
    bool AllWaiting() const {
        for (auto& r : queueSystem->changingClothQueue)
            if (!r || r->state != ECharacterState::stayInQueueToTakeCloth) return false;
        return !queueSystem->changingClothQueue.empty();
    }
};

TEST(ArrivalQueue, ThreeCalledLineUpOneUnitApartWithOneEscort) {
    QueueWorld w;
    w.queueSystem->CreatePrisoner({0, 0, 0});
    ASSERT_EQ(w.Roster()->allPrisoners.size(), 3u);
    // The cell lists its prisoners and shows 3/3 as soon as they are created, while they are still
    // walking to the queue.
    EXPECT_EQ(w.cells[0].prison->prisoners.size(), 3u);
    EXPECT_EQ(w.cells[0].prison->countText->text, "3/3");
    EXPECT_EQ(w.queueSystem->policemans.size(), 1u);
    for (auto* p : w.Line()) {
        EXPECT_EQ(p->state, ECharacterState::inQueueToTakeClothes);
        EXPECT_TRUE(p->animator->GetBool(engine::anim::kHandsUp));
    }

    // A result below the limit means the condition came true in time; the other RunUntil checks
    // read the same way.
    EXPECT_LT(w.RunUntil([&] { return w.AllWaiting(); }, 30.0f), 30.0f);
    w.Run(0.6f);
    const glm::vec3 front = w.queueStart->transform.position();
    std::vector<PrisonerComponent*> line = w.Line();
    for (size_t i = 0; i < line.size(); ++i) {
        // Slots run from the start point towards negative z, so the third prisoner, i = 2, stands
        // two units behind the front.
        const glm::vec3 slot = front - glm::vec3(0, 0, static_cast<float>(i));
        EXPECT_EQ(line[i]->movePos, slot) << i;
        EXPECT_LT(glm::distance(line[i]->transform().position(), slot), 0.01f) << i;
        EXPECT_FALSE(line[i]->agent->enabled);
        EXPECT_FALSE(line[i]->animator->GetBool(engine::anim::kHandsUp));
    }
    // The escort has reached his point and walks out again, then goes.
    EXPECT_TRUE(w.queueSystem->policemans.empty());
    // The escort is off the queue system's list but his object still exists. He turns up in
    // deleteQueue later, and the huge timeToDelete keeps him there to be counted.
    size_t police = w.world->FindObjectsOfType<PolicemanComponent>().size();
    EXPECT_EQ(police, 1u);
    EXPECT_LT(w.RunUntil([&] { return w.leaving->deleteQueue.size() == 1; }, 30.0f), 30.0f);
}

TEST(ArrivalQueue, OthersMoveUpOneAndAHalfSecondsAfterTheFrontIsDressed) {
    QueueWorld w;
    w.queueSystem->CreatePrisoner({0, 0, 0});
    ASSERT_LT(w.RunUntil([&] { return w.AllWaiting(); }, 30.0f), 30.0f);
    std::vector<PrisonerComponent*> line = w.Line();
    engine::Ref<ItemComponent> clothes = w.SpawnItem(EItemType::prisonCloth);
    // The test puts the clothes in his hand and sends the signal itself, with no touch by the
    // avatar.
    line[0]->item = clothes;
    engine::Signals::Get<PrisonerTakeItemSignal>().Dispatch(line[0]);
    EXPECT_EQ(w.queueSystem->changingClothQueue.size(), 2u);

    const glm::vec3 front = w.queueStart->transform.position();
    // Just past the half second after which the prisoner changes: his model is swapped and he sets
    // off for the cell.
    w.Run(0.52f);
    EXPECT_EQ(line[0]->state, ECharacterState::moveToPrison);
    EXPECT_FALSE(line[0]->currentModel->activeSelf());
    EXPECT_TRUE(line[0]->prisonerModel->activeSelf());
    EXPECT_FALSE(line[0]->capsuleColliderTrigger->enabled);
    // The animator reference moves to the new model, so one fetched before the change no longer
    // drives what is seen.
    EXPECT_EQ(line[0]->animator.Get(), line[0]->prisonerModel->GetComponent<engine::Animator>());
    EXPECT_FALSE(w.moneyStock->items.empty());
    // 1.42 s after the signal the others still hold their old slots; the next 0.1 s crosses the
    // 1.5 s mark and moves them up.
    w.Run(0.9f);
    EXPECT_EQ(line[1]->movePos, front - glm::vec3(0, 0, 1));
    EXPECT_EQ(line[1]->state, ECharacterState::stayInQueueToTakeCloth);
    w.Run(0.1f);
    EXPECT_EQ(line[1]->movePos, front);
    EXPECT_EQ(line[2]->movePos, front - glm::vec3(0, 0, 1));
    EXPECT_EQ(line[1]->state, ECharacterState::inQueueToTakeClothes);
    EXPECT_FALSE(clothes);  // gone half a second after the change
}

TEST(ArrivalQueue, DressedPrisonerWalksIntoHisCellAndTheDoorCloses) {
    QueueWorld w(1);
    w.Frame();  // doors start
    w.queueSystem->CreatePrisoner({0});
    ASSERT_LT(w.RunUntil([&] { return w.AllWaiting(); }, 30.0f), 30.0f);
    PrisonerComponent* p = w.Line()[0];
    // He is given no item here; the signal alone starts the change and the walk.
    engine::Signals::Get<PrisonerTakeItemSignal>().Dispatch(p);
    ASSERT_LT(w.RunUntil([&] { return p->state == ECharacterState::inPrison; }, 40.0f), 40.0f);
    EXPECT_TRUE(p->radialProgressbar->activeSelf());
    EXPECT_FALSE(p->capsuleCollider->enabled);
    EXPECT_FLOAT_EQ(p->agent->speed, w.config.inPrisonSpeed);
    EXPECT_TRUE(p->animator->GetBool(engine::anim::kInPrison));
    EXPECT_EQ(w.cells[0].prison->countText->text, "1/1");
    w.Run(0.4f);
    // The check is one-sided: the leaf may be at most 0.01 below its closed height, 0.4 s after he
    // is in.
    EXPECT_GT(w.cells[0].leaf->transform.position().y, w.cells[0].door->closePosition.y - 0.01f);
}

TEST(ArrivalQueue, FirstBatchInTheTutorialShowsTheSpawnPoint) {
    QueueWorld w;
    w.player.tutorState = ETutorState::moveToSelectPrisoner;
    int advances = 0;
    auto c = engine::Signals::Get<TutorSignal>().Listen([&] { ++advances; });
    // An empty call brings no prisoner and must not advance the tutorial.
    w.queueSystem->CreatePrisoner({});
    EXPECT_EQ(advances, 0);
    w.queueSystem->CreatePrisoner({0});
    EXPECT_EQ(advances, 1);
    // The joystick is off and the camera target detached as soon as the call returns, before a
    // frame has run.
    EXPECT_FALSE(w.joystick->IsActive());
    EXPECT_EQ(w.cameraTarget->parent(), nullptr);
    // After these 3.54 s the camera target is back under the avatar and the player has control
    // again.
    w.Run(1.02f + 1.5f + 1.02f);
    EXPECT_TRUE(w.joystick->IsActive());
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
}

}  // namespace
}  // namespace prison_test
