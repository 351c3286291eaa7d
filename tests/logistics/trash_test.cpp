/*
 * Tests two ways of getting rid of objects: the trash, which empties the pile item by item while
 * the avatar stands at it, and a queue that deletes objects at a fixed interval. TrashWorld starts
 * with five settled items and sends the trash events directly. Weak references taken beforehand
 * show which objects are still alive afterwards.
 */
#include <gtest/gtest.h>

#include "logistics/delete_objects_system.h"
#include "logistics/stack_system.h"
#include "logistics/trash_system.h"
#include "logistics_world.h"

using logistics_test::LogisticsWorld;

namespace {

// Ready for use once constructed: Init has run and five mixed items have landed on the pile.
struct TrashWorld : LogisticsWorld {
    StackSystem* stack = nullptr;
    TrashSystem* trash = nullptr;
    TrashComponent* bin = nullptr;
    StackTextComponent* label = nullptr;

    TrashWorld() {
        engine::GameObject* l = world->CreateObject("StackText", avatarObject);
        world->CreateObject("Text", l)->AddComponent<engine::TextWidget>();
        label = l->AddComponent<StackTextComponent>();
        engine::GameObject* b = world->CreateObject("Trash");
        b->transform.SetPosition({7, 0, -18});
        bin = b->AddComponent<TrashComponent>();
        bin->destroyItemPoint = world->CreateObject("Drop", b);
        stack = AddSystem<StackSystem>();
        trash = AddSystem<TrashSystem>();
        Init();
        for (EItemType k : {EItemType::prisonCloth, EItemType::food, EItemType::prisonCloth, EItemType::food,
                            EItemType::food})
            stack->AddToStack(Spawn(k));
        // Lets the items finish flying, so that the tests time the throwing alone.
        Run(0.6f);
    }
};

TEST(TrashSystem, EmptiesThePileTopFirst) {
    TrashWorld w;
    std::vector<engine::Ref<ItemComponent>> pile(w.Pile().begin(), w.Pile().end());
    w.listener->OnTrashEnterEvent.Dispatch(w.bin->transform());
    for (size_t thrown = 1; thrown <= 5; ++thrown) {
        w.Run(0.1f);
        ASSERT_EQ(w.Pile().size(), 5 - thrown);
        // Compares identity and not just kind, so a wrong item leaving would show even between two
        // of the same kind.
        for (size_t i = 0; i < w.Pile().size(); ++i) EXPECT_TRUE(w.Pile()[i] == pile[i]);
    }
    EXPECT_FALSE(w.label->gameObject().activeSelf());
    // Leaving the pile and being destroyed are separate moments; this allows the last item its
    // fall.
    w.Run(0.52f);
    for (auto& r : pile) EXPECT_FALSE(r) << "thrown items are destroyed on landing";
}

TEST(TrashSystem, SteppingOutKeepsTheRest) {
    TrashWorld w;
    w.listener->OnTrashEnterEvent.Dispatch(w.bin->transform());
    w.Run(0.2f);
    w.listener->OnTrashExitEvent.Dispatch();
    w.Run(0.5f);
    // Two intervals of 0.1 threw two of the five. The further half second would have thrown the
    // rest had leaving not stopped it.
    EXPECT_EQ(w.Pile().size(), 3u);
}

TEST(DeleteObjectsSystem, DeletesOnePerIntervalNewestFirst) {
    LogisticsWorld w;
    auto* del = w.AddSystem<DeleteObjectsSystem>();
    w.Init();
    std::vector<engine::Ref<engine::GameObject>> queued;
    for (int i = 0; i < 10; ++i) {
        engine::Ref<engine::GameObject> o = w.world->CreateObject("Leaver" + std::to_string(i));
        queued.push_back(o);
        del->deleteQueue.push_back(o);
    }
    EXPECT_FLOAT_EQ(del->timeToDelete, 0.5f);
    for (int step = 1; step <= 10; ++step) {
        w.Run(0.5f);
        // After step n the objects with an index below 10 - n live on. After step 1 just index 9
        // is gone, which proves both the order and the pace.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(static_cast<bool>(queued[i]), i < 10 - step) << step << " " << i;
    }
    EXPECT_TRUE(del->deleteQueue.empty());
}

}  // namespace
