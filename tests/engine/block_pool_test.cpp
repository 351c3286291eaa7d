// The memory of objects and components: blocks come back to the pool they
// came from and are used again, heap blocks go back to the heap, and a world
// that spawns and destroys a crowd over and over holds no more than one crowd.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_parts.h"

namespace engine {
namespace {

struct Tracked : Pooled {
    explicit Tracked(int& alive) : alive(alive) { ++alive; }
    ~Tracked() { --alive; }
    int& alive;
    std::string text = "a label long enough to live on the heap";
};

TEST(BlockPoolTest, BlocksOfEverySizeAreAlignedReusedAndReturnedToWhereTheyCameFrom) {
    BlockPool pool;
    struct Case {
        size_t size;
        bool pooled;
    };
    const Case cases[] = {{1, true}, {16, true}, {100, true}, {1000, true}, {4096, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<void*> blocks;
        for (int i = 0; i < 200; ++i) {
            void* p = pool.Allocate(c.size);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % BlockPool::kAlignment, 0u);
            std::memset(p, 0xab, c.size);  // the whole block is usable
            blocks.push_back(p);
        }
        EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
        EXPECT_EQ(pool.LiveBlocks(), c.pooled && BlockPool::kPooling ? 200u : 0u);
        for (void* p : blocks) BlockPool::Release(p);
        EXPECT_EQ(pool.LiveBlocks(), 0u);
        // The same size again gets the same blocks back.
        if (c.pooled && BlockPool::kPooling) {
            std::set<void*> again;
            for (int i = 0; i < 200; ++i) again.insert(pool.Allocate(c.size));
            EXPECT_EQ(again, std::set<void*>(blocks.begin(), blocks.end()));
            for (void* p : again) BlockPool::Release(p);
        }
    }
}

TEST(BlockPoolTest, PooledAndHeapObjectsAreDestroyedByDeleteAlike) {
    BlockPool pool;
    int alive = 0;
    std::unique_ptr<Tracked> fromPool(new (pool) Tracked(alive));
    std::unique_ptr<Tracked> fromHeap(new Tracked(alive));
    EXPECT_EQ(alive, 2);
    fromPool.reset();
    fromHeap.reset();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(pool.LiveBlocks(), 0u);
}

TEST(BlockPoolTest, AWorldSpawningAndDestroyingACrowdHoldsOneCrowdOfBlocks) {
    VirtualClock clock;
    ComponentRegistry registry;
    registry.Register<SphereCollider>("SphereCollider");
    World world(clock, AddSceneParts);
    world.registry = &registry;
    GameObject* tmpl = world.CreateTemplate("Walker");
    tmpl->AddComponent<SphereCollider>()->isTrigger = true;
    world.CreateObject("Hat", tmpl);
    world.CreateObject("Label", tmpl)->AddComponent<SphereCollider>();
    const size_t baseline = world.blockPool().LiveBlocks();

    size_t afterFirstCrowd = 0;
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> crowd;
        crowd.reserve(300);
        for (int i = 0; i < 300; ++i)
            crowd.push_back(world.Instantiate(*tmpl, {i * 0.1f, 0, 0}, {1, 0, 0, 0}));
        world.Frame(1.0f / 60.0f);
        const size_t live = world.blockPool().LiveBlocks();
        if (round == 0) afterFirstCrowd = live;
        EXPECT_EQ(live, afterFirstCrowd);
        for (GameObject* o : crowd) world.Destroy(o);
        world.Frame(1.0f / 60.0f);
        EXPECT_EQ(world.blockPool().LiveBlocks(), baseline);
        EXPECT_EQ(engine::Physics(world).ColliderCount(), 0u);
    }
    // Three objects and two components per walker, and the lists that hold
    // them: the root's components and children, the label's components.
    if (BlockPool::kPooling) {
        EXPECT_EQ(afterFirstCrowd - baseline, 300u * 8u);
    }
}

}  // namespace
}  // namespace engine
