// The hired helpers at work: clothes deliverers serving the queue head,
// food deliverers feeding hungry prisoners in order of creation, cleaners
// repairing the nearest broken piece, and all of them freezing in a raid.
#include <gtest/gtest.h>

#include <vector>

#include "intake/signals.h"
#include "security/signals.h"
#include "workers_world.h"

namespace workers_test {
namespace {

// The limit is inclusive and height counts too. Some tests pass Euler angles, which are compared
// as plain numbers without wrapping: 359 and 0 degrees count as far apart.
bool Near(const glm::vec3& a, const glm::vec3& b, float d = 0.05f) {
    return glm::distance(a, b) <= d;
}

// Returns the first piece of that kind in the cell's own order, or null when there is none. Break
// uses the result without a check, so the kind it is given must exist in the cell.
PrisonItemComponent* ItemOf(const prison_test::Cell& c, EPrisonInventory kind) {
    for (PrisonItemComponent* i : c.items)
        if (i->itemData.itemType == kind) return i;
    return nullptr;
}

// Counts the carried items whose own object is switched on and skips empty references. The result
// can be lower than stack.size(): in a raid the goods are hidden but stay in the stack.
int Visible(const WorkerStack& stack) {
    int n = 0;
    for (auto& r : stack)
        if (r && r->gameObject().activeSelf()) ++n;
    return n;
}

TEST(PantryWorkers, SpawnUnrotatedLoadAFullPileAndWaitAtThePost) {
    WorkersWorld w;
    w.Fill(*w.clothesStock, 10);
    // The hire has to be entered before StartSystems, which creates the helpers for the hires it
    // finds. The 0 stands for the first hiring zone.
    w.player.unlockedPantryWorkers->push_back(0);
    w.StartSystems();
    ASSERT_EQ(w.pantry->pantryWorkers.size(), 1u);
    PantryWorkerComponent* d = w.pantry->pantryWorkers[0].Get();
    const glm::vec3 post = w.pantryZone->workerPos->transform.position();
    EXPECT_TRUE(Near(d->transform().position(), post));
    EXPECT_TRUE(
        Near(d->transform().eulerAngles(), glm::vec3(0.0f)));  // the template's 90 degrees do not count
    EXPECT_TRUE(d->stack.empty());

    // RunUntil gives back the time that passed until the condition held, so a result below the
    // limit means the state was reached and not that time ran out.
    ASSERT_LT(w.RunUntil([&] { return d->state == EPantryWorkerState::takeItems; }, 20.0f), 20.0f);
    const float loading = w.RunUntil([&] { return d->stack.size() == 3u; }, 2.0f);
    // A full pile is three sets and each takes timeToSendItem, 0.1 s in this world, so loading
    // lasts about 0.3 s and leaves 7 of the 10 sets in the stock.
    EXPECT_NEAR(loading, 0.3f, 0.05f);
    EXPECT_EQ(w.clothesStock->items.size(), 7u);
    // Nobody in the queue: home, and there he waits with his full pile.
    w.Frame();
    EXPECT_EQ(d->state, EPantryWorkerState::moveToStartPoint);
    ASSERT_LT(w.RunUntil([&] { return d->state == EPantryWorkerState::stay; }, 20.0f), 20.0f);
    w.Run(1.0f);
    EXPECT_EQ(d->state, EPantryWorkerState::stay);
    EXPECT_TRUE(Near(d->transform().position(), post, 0.3f));
    // The second set rests right above the first.
    const glm::vec3 a = d->stack[0]->transform().position(), b = d->stack[1]->transform().position();
    // Same x and z with a greater y means the sets are piled straight up, without drifting
    // sideways.
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
    EXPECT_GT(b.y, a.y);
}

TEST(PantryWorkers, ServeOnlyTheWaitingQueueHeadInQueueOrder) {
    WorkersWorld w;
    w.Fill(*w.clothesStock, 3);
    w.player.unlockedPantryWorkers->push_back(0);
    w.StartSystems();
    PantryWorkerComponent* d = w.pantry->pantryWorkers[0].Get();
    ASSERT_LT(w.RunUntil([&] { return d->stack.size() == 3u; }, 20.0f), 20.0f);

    // As the intake does with its changing-room queue: a prisoner who has
    // been handed his clothes leaves the queue at once.
    std::vector<PrisonerComponent*> served;
    std::vector<bool> itemSetFirst;
    // The listener captures the two vectors and the world by reference. The connection is declared
    // after them and is therefore destroyed before them.
    engine::Connection c = engine::Signals::Get<PrisonerTakeItemSignal>().Listen([&](PrisonerComponent* p) {
        served.push_back(p);
        // Taken at the moment of the signal, this shows that the prisoner already holds his item
        // when listeners hear of it.
        itemSetFirst.push_back(p->item.Get() != nullptr);
        auto& line = w.changingClothQueue;
        for (auto it = line.begin(); it != line.end(); ++it)
            if (it->Get() == p) {
                // Erasing invalidates the iterator, so the loop has to stop here. Removing the
                // served prisoner also makes the next one the head, which lets the deliverer carry
                // on.
                line.erase(it);
                break;
            }
    });
    // The head gets the walking state, while the two behind him are created already waiting. If
    // the deliverer looked past the head, he would serve one of them during the next three
    // seconds.
    PrisonerComponent* first = w.QueuePrisoner({-5, 0, -16}, ECharacterState::inQueueToTakeClothes);
    PrisonerComponent* second = w.QueuePrisoner({-5, 0, -17});
    PrisonerComponent* third = w.QueuePrisoner({-5, 0, -18});
    // The head is still walking to his place: nobody is chosen.
    w.Run(3.0f);
    EXPECT_TRUE(served.empty());
    EXPECT_NE(d->state, EPantryWorkerState::moveToPrisoner);

    // The state is switched by hand, as nothing in this test walks the head to his place. From
    // here on all three can be served, and three sets are just enough for them.
    first->state = ECharacterState::stayInQueueToTakeCloth;
    ASSERT_LT(w.RunUntil([&] { return served.size() == 3u; }, 30.0f), 30.0f);
    EXPECT_EQ(served, (std::vector<PrisonerComponent*>{first, second, third}));
    EXPECT_EQ(itemSetFirst, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(d->stack.empty());
    // With an empty pile he goes back to the stock.
    w.Run(0.1f);
    // He heads for the stock although it is empty too: all three sets that were in it have been
    // handed out.
    EXPECT_EQ(d->state, EPantryWorkerState::moveToStock);
}

TEST(PantryWorkers, GiveUpAPrisonerServedByTheAvatar) {
    WorkersWorld w;
    w.Fill(*w.clothesStock, 3);
    w.player.unlockedPantryWorkers->push_back(0);
    w.StartSystems();
    PantryWorkerComponent* d = w.pantry->pantryWorkers[0].Get();
    ASSERT_LT(w.RunUntil([&] { return d->stack.size() == 3u; }, 20.0f), 20.0f);
    PrisonerComponent* head = w.QueuePrisoner({-5, 0, -16});
    ASSERT_LT(w.RunUntil([&] { return d->state == EPantryWorkerState::moveToPrisoner; }, 2.0f), 2.0f);
    // By now he is on his way but has not handed anything over, which the full pile below
    // confirms.
    w.Run(0.5f);
    // The queue alone is emptied; the prisoner still exists and keeps his waiting state. The
    // deliverer therefore has to notice the loss from the queue, not from the prisoner.
    w.changingClothQueue.clear();  // the avatar was quicker
    w.Frame();
    EXPECT_EQ(d->state, EPantryWorkerState::moveToStartPoint);
    // Turning back costs nothing: the three sets stay with him and the prisoner has received none.
    EXPECT_EQ(d->stack.size(), 3u);
    EXPECT_FALSE(head->item);
}

TEST(FoodWorkers, FeedTheFirstCreatedHungryPrisonerFirstAndOnlyStillHunger) {
    WorkersWorld w;
    w.Fill(*w.foodStock, 6);
    prison_test::Cell& near = w.AddCell(-10.0f, 3);
    prison_test::Cell& far = w.AddCell(10.0f, 3);
    // The prisoner created first sits in the cell listed second, so going by the order of cells
    // and going by the order of creation would lead to different first visits.
    w.Roster()->allPrisons = {near.prison, far.prison};
    PrisonerComponent* firstCreated = w.Imprison(far);
    PrisonerComponent* a = w.Imprison(near);
    PrisonerComponent* b = w.Imprison(near);
    for (PrisonerComponent* p : {firstCreated, a, b}) {
        // Away from the entry point, where the deliverer stands.
        p->transform().SetPosition(p->prison->transform().position() +
                                   glm::vec3(p == b ? 1.5f : -1.5f, 0, 1.5f));
        p->foodNeeded = true;
        // A term that has already begun makes a change visible: if the meal reset it or time were
        // added, it would no longer be 4.
        p->currentTimeInPrison = 4.0f;
    }
    w.player.unlockedFoodWorkers->push_back(0);
    w.StartSystems();
    FoodWorkerComponent* d = w.food->foodWorkers[0].Get();
    // The hire faces the way of the template's startRotation field, which the fixture sets to 180
    // degrees about y.
    EXPECT_TRUE(Near(d->transform().eulerAngles(), glm::vec3(0, 180, 0), 0.1f));

    std::vector<PrisonComponent*> cellsVisited;
    // The condition also keeps the log. On each check it notes the target cell if it differs from
    // the last one noted, so a long walk to one cell gives one entry. It ends the run when none of
    // the three is hungry.
    const float t = w.RunUntil(
        [&] {
            if (d->state == EFoodWorkerState::moveToPrisonCell &&
                (cellsVisited.empty() || cellsVisited.back() != d->prison.Get()))
                cellsVisited.push_back(d->prison.Get());
            return !firstCreated->foodNeeded && !a->foodNeeded && !b->foodNeeded;
        },
        60.0f);
    ASSERT_LT(t, 60.0f);
    ASSERT_FALSE(cellsVisited.empty());
    // Just the first visit is fixed by this test; the order of the later ones is left open.
    EXPECT_EQ(cellsVisited.front(), far.prison);
    // A deliverer's meal stills the hunger; the term goes on from where it stopped.
    for (PrisonerComponent* p : {firstCreated, a, b}) EXPECT_FLOAT_EQ(p->currentTimeInPrison, 4.0f);
    // Pile empty, nobody hungry: off to reload.
    w.Run(0.2f);
    EXPECT_TRUE(d->stack.empty());
    EXPECT_EQ(d->state, EFoodWorkerState::moveToTakeFood);
}

TEST(FoodWorkers, WaitAtThePostWithAFullPileUntilSomeoneIsHungry) {
    WorkersWorld w;
    w.Fill(*w.foodStock, 6);
    prison_test::Cell& cell = w.AddCell(-10.0f, 3);
    w.Roster()->allPrisons = {cell.prison};
    PrisonerComponent* p = w.Imprison(cell);
    p->transform().SetPosition(cell.prison->transform().position() + glm::vec3(-1.5f, 0, 1.5f));
    w.player.unlockedFoodWorkers->push_back(0);
    w.StartSystems();
    FoodWorkerComponent* d = w.food->foodWorkers[0].Get();
    // With nobody hungry he goes from loading to his post and then stays there, still holding
    // three meals.
    ASSERT_LT(w.RunUntil([&] { return d->state == EFoodWorkerState::moveToStartPoint; }, 20.0f), 20.0f);
    EXPECT_EQ(d->stack.size(), 3u);
    ASSERT_LT(w.RunUntil([&] { return d->state == EFoodWorkerState::stay; }, 20.0f), 20.0f);
    w.Run(1.0f);
    EXPECT_EQ(d->state, EFoodWorkerState::stay);
    p->foodNeeded = true;
    // A single frame is enough for the waiting deliverer to see the hunger and set out.
    w.Frame();
    EXPECT_EQ(d->state, EFoodWorkerState::moveToPrisonCell);
    EXPECT_EQ(d->prison.Get(), cell.prison);
    ASSERT_LT(w.RunUntil([&] { return !p->foodNeeded; }, 30.0f), 30.0f);
    // One prisoner takes one meal, so two of the three are left.
    EXPECT_EQ(d->stack.size(), 2u);
}

// Two cells whose pieces can be broken and repaired, each piece with a progress ring. The pointer
// to the left cell is taken before the right one is added, so this relies on AddCell leaving
// earlier cells where they are in memory.
struct CleanerWorld : WorkersWorld {
    prison_test::Cell* left = nullptr;
    prison_test::Cell* right = nullptr;
    CleanerWorld() {
        left = &AddCell(-10.0f, 3);
        right = &AddCell(10.0f, 3);
        Roster()->allPrisons = {left->prison, right->prison};
        // Pieces spread out inside the cells.
        const glm::vec3 spots[] = {{-1.5f, 0, 1.5f}, {-1.5f, 0, -1.0f}, {1.5f, 0, 1.5f}, {0, 0, 2.5f}};
        for (prison_test::Cell* c : {left, right})
            for (size_t i = 0; i < c->items.size(); ++i) {
                // The pieces are matched to the spots by index. There are four spots, so a cell
                // may hold at most four pieces.
                c->items[i]->transform().SetLocalPosition(spots[i]);
                // One second of cleaning repairs a piece, so a currentTime above 0.5 in the tests
                // means he is past the middle of the job.
                c->items[i]->timeToRecover = 1.0f;
                c->items[i]->prison = c->prison;
                engine::GameObject* frame = world->CreateObject("Ring", &c->items[i]->gameObject());
                // The ring starts hidden. It is the parent of the fill image, which is why the
                // tests reach it through the parent of radialPB's object.
                frame->SetActive(false);
                c->items[i]->radialPB =
                    world->CreateObject("Fill", frame)->AddComponent<engine::ImageWidget>();
            }
    }
    // Breaking a piece touches two places that must agree: the piece in the scene and the cell's
    // saved data. A broken bed also takes one from the free beds; other furniture does not change
    // that count.
    void Break(prison_test::Cell& c, EPrisonInventory kind) {
        PrisonItemComponent* item = ItemOf(c, kind);
        item->SetDestroyState(true);
        PrisonData& data = Data(c.prison->saveID);
        data.brokenItems.emplace_back(kind, item->itemData.modelType);
        if (item->IsBed()) data.freeBedCount -= 1;
    }
};

TEST(Cleaners, RepairTheNearestBrokenPieceThenTheNextThenGoHome) {
    CleanerWorld w;
    w.player.unlockedCleaners->push_back(0);
    w.Break(*w.left, EPrisonInventory::bed_1);
    w.Break(*w.right, EPrisonInventory::bed_2);
    w.Break(*w.right, EPrisonInventory::tv);
    // These are read after the breaks, so they already lack the broken beds. Each cell gets one
    // back: in the right cell two pieces are repaired, but the television is not a bed.
    const int freeLeft = w.Data(0).freeBedCount, freeRight = w.Data(1).freeBedCount;
    w.StartSystems();
    CleanerComponent* c = w.cleaning->cleaners[0].Get();
    const glm::vec3 post = c->startPos;

    std::vector<PrisonItemComponent*> order;
    bool ringShown = false;
    const float t = w.RunUntil(
        [&] {
            // A piece is noted when it becomes the new target, and moments without a target are
            // skipped, so the list holds each target once in the order he chose them.
            if (PrisonItemComponent* item = c->prisonItem.Get();
                item && (order.empty() || order.back() != item))
                order.push_back(item);
            // Once seen, the ring stays noted, because it is hidden again before the run ends.
            if (c->state == ECleanerState::clean && c->prisonItem && c->prisonItem->currentTime > 0.5f)
                ringShown = ringShown || c->prisonItem->radialPB->gameObject().parent()->activeSelf();
            // A repair also has to remove the piece from the saved list. Waiting for both lists to
            // empty covers the scene and the save together.
            return w.Data(0).brokenItems.empty() && w.Data(1).brokenItems.empty();
        },
        120.0f);
    ASSERT_LT(t, 120.0f);
    // The cleaner starts from the right of the prison: the right cell's bed
    // is nearest, then its television, then the far cell's bed.
    EXPECT_EQ(order, (std::vector<PrisonItemComponent*>{ItemOf(*w.right, EPrisonInventory::bed_2),
                                                        ItemOf(*w.right, EPrisonInventory::tv),
                                                        ItemOf(*w.left, EPrisonInventory::bed_1)}));
    EXPECT_EQ(w.Data(0).freeBedCount, freeLeft + 1);
    EXPECT_EQ(w.Data(1).freeBedCount, freeRight + 1);
    // His progress shows on the piece's ring while he cleans; the ring goes when it is done.
    EXPECT_TRUE(ringShown);
    // A finished repair resets the piece completely, so that the next break would start again from
    // zero progress and a hidden ring.
    for (PrisonItemComponent* item : order) {
        EXPECT_FALSE(item->destroyed);
        EXPECT_FLOAT_EQ(item->currentTime, 0.0f);
        EXPECT_FALSE(item->radialPB->gameObject().parent()->activeSelf());
        EXPECT_FLOAT_EQ(item->radialPB->fillAmount(), 0.0f);
    }
    ASSERT_LT(
        w.RunUntil(
            [&] { return c->state == ECleanerState::stay && Near(c->transform().position(), post, 0.2f); },
            60.0f),
        60.0f);
    // This gives him time to turn back to the template's startRotation, 180 degrees about y, after
    // he has arrived.
    w.Run(1.0f);
    EXPECT_NEAR(c->transform().eulerAngles().y, 180.0f, 1.0f);
}

TEST(Cleaners, OnEqualDistanceTheEarlierPieceWins) {
    CleanerWorld w;
    w.Break(*w.right, EPrisonInventory::tv);    // later cell
    w.Break(*w.left, EPrisonInventory::bed_1);  // earlier cell
    // No cleaner is hired here; the system is started just so that NearestBroken can be asked
    // directly.
    w.StartSystems();
    const glm::vec3 bed = ItemOf(*w.left, EPrisonInventory::bed_1)->transform().position();
    const glm::vec3 tv = ItemOf(*w.right, EPrisonInventory::tv)->transform().position();
    // The midpoint is equally far from both pieces, so distance cannot decide and the cell listed
    // first wins. The later question, asked from the television itself, shows that distance comes
    // first otherwise.
    const glm::vec3 between = (bed + tv) * 0.5f;
    EXPECT_EQ(w.cleaning->NearestBroken(between), ItemOf(*w.left, EPrisonInventory::bed_1));
    EXPECT_EQ(w.cleaning->NearestBroken(tv), ItemOf(*w.right, EPrisonInventory::tv));
}

// A raid freezes every kind of helper where he stands; afterwards each goes
// on as his kind does.
TEST(Helpers, FreezeDuringARaidAndResumeAfterIt) {
    CleanerWorld w;
    w.Fill(*w.clothesStock, 2);  // he stands at the stock, waiting for more
    w.Fill(*w.foodStock, 3);
    w.Break(*w.right, EPrisonInventory::tv);
    w.player.unlockedPantryWorkers->push_back(0);
    w.player.unlockedFoodWorkers->push_back(0);
    w.player.unlockedCleaners->push_back(0);
    w.StartSystems();
    PantryWorkerComponent* pantry = w.pantry->pantryWorkers[0].Get();
    FoodWorkerComponent* food = w.food->foodWorkers[0].Get();
    CleanerComponent* cleaner = w.cleaning->cleaners[0].Get();
    // The stock held two sets and a full pile is three, so the deliverer is still loading when the
    // raid begins, while the cleaner is in the middle of a repair.
    ASSERT_LT(w.RunUntil([&] { return cleaner->state == ECleanerState::clean && pantry->stack.size() == 2u; },
                         60.0f),
              60.0f);
    PrisonItemComponent* tv = ItemOf(*w.right, EPrisonInventory::tv);
    const float cleaned = tv->currentTime;

    w.raid.Set(true);
    // The places are noted before another frame runs, so any step taken during the raid would show
    // in the comparison.
    const glm::vec3 at[] = {pantry->transform().position(), food->transform().position(),
                            cleaner->transform().position()};
    w.Fill(*w.clothesStock, 1);  // the running loading goes on during the raid
    w.Run(3.0f);
    // Each kind of helper has its own state type, so the state is reduced to a flag here. The
    // agent and the animator are reached through the shared WorkerComponent.
    struct Frozen {
        const char* who;
        WorkerComponent* worker;
        bool jailbreak;
    } frozen[] = {
        {"clothes deliverer", pantry, pantry->state == EPantryWorkerState::jailbreak},
        {"food deliverer", food, food->state == EFoodWorkerState::jailbreak},
        {"cleaner", cleaner, cleaner->state == ECleanerState::jailbreak},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(frozen[i].who);
        EXPECT_TRUE(frozen[i].jailbreak);
        EXPECT_TRUE(Near(frozen[i].worker->transform().position(), at[i], 0.01f));
        EXPECT_FALSE(frozen[i].worker->agent->enabled);
        EXPECT_TRUE(frozen[i].worker->animator->GetBool(engine::anim::kRaid));
        EXPECT_FALSE(frozen[i].worker->animator->GetBool(engine::anim::kMove));
    }
    EXPECT_EQ(Visible(pantry->stack), 0);
    EXPECT_EQ(Visible(food->stack), 0);
    // The third set, added during the raid, still joined the pile, although none of the three can
    // be seen.
    EXPECT_EQ(pantry->stack.size(), 3u);
    EXPECT_FLOAT_EQ(tv->currentTime, cleaned);  // kept for later
    // The cleaner lets go of the piece while its progress stays on the piece itself, so the work
    // done so far is not lost.
    EXPECT_FALSE(cleaner->prisonItem);

    // No frame runs before the state checks below, so the helpers change state within this call.
    w.raid.Set(false);
    EXPECT_EQ(pantry->state, EPantryWorkerState::stay);
    EXPECT_EQ(food->state, EFoodWorkerState::moveToStartPoint);
    EXPECT_EQ(cleaner->state, ECleanerState::moveToStartPos);
    for (WorkerComponent* h : {static_cast<WorkerComponent*>(pantry), static_cast<WorkerComponent*>(food),
                               static_cast<WorkerComponent*>(cleaner)}) {
        EXPECT_TRUE(h->agent->enabled);
        EXPECT_FALSE(h->animator->GetBool(engine::anim::kRaid));
    }
    w.Frame();
    EXPECT_EQ(Visible(pantry->stack), 3);
    // How many meals he had loaded when the raid came is not fixed by the test, so the visible
    // ones are compared with his own pile.
    EXPECT_EQ(Visible(food->stack), static_cast<int>(food->stack.size()));
    // The broken piece sends the cleaner straight back to it.
    EXPECT_EQ(cleaner->state, ECleanerState::moveToCleanPoint);
    ASSERT_LT(w.RunUntil([&] { return !tv->destroyed; }, 30.0f), 30.0f);
}

}  // namespace
}  // namespace workers_test
