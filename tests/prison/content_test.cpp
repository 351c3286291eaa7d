// The default prison's cells, intake and templates load cleanly and fit
// together: Cell0 starts with its first bed, the prisoner templates come
// apart into their parts, the queue reaches the money stock.
#include <gtest/gtest.h>

#include "engine/io/scene_loader.h"
#include "engine/scene/scene_parts.h"
#include "intake/prisoner_queue_component.h"
#include "intake/select_zone_component.h"
#include "prison/need_food_check_component.h"
#include "prison_world.h"

namespace prison_test {
namespace {

const std::string kContent = CELLBLOCK_CONTENT_DIR;

// Loads the default content into a bare engine world, without the fixture, and runs no frame, so
// the checks see the state that loading and one call of Init leave behind. PrisonWorld lends only
// its static RegisterComponents.
TEST(DefaultContent, CellsIntakeAndTemplatesLoad) {
    engine::VirtualClock clock;
    engine::ComponentRegistry registry;
    PrisonWorld::RegisterComponents(registry);
    engine::World world(clock, engine::AddSceneParts);
    world.registry = &registry;
    engine::SceneLoader loader(world, registry);
    for (const char* t : {"clothes", "food", "money", "prisoner", "prisoner_b", "prisoner_c", "prisoner_fx",
                          "policeman", "popup_emotion_happy", "popup_emotion_cool", "popup_text"})
        loader.LoadTemplate(kContent + "/templates/" + t + ".json");
    for (const char* s : {"logistics", "prison_cells", "intake"})
        loader.LoadScene(kContent + "/scenes/" + s + ".json");
    // The loads above are not checked one by one; Finish is the gate, and its error text is
    // printed on failure. It has to be an ASSERT, since the lines below use what Find returns
    // without a null check.
    ASSERT_TRUE(loader.Finish()) << loader.ErrorText();

    auto* cell = world.Find("Cells/Cell0")->GetComponent<PrisonComponent>();
    ASSERT_NE(cell, nullptr);
    cell->Init();
    EXPECT_EQ(cell->prisonItems.size(), 7u);
    EXPECT_NE(cell->door.Get(), nullptr);
    EXPECT_NE(cell->countText.Get(), nullptr);
    // activeSelf tells of an object's own flag and not its parent's, so the piece and the child of
    // the same name under it are checked apart.
    EXPECT_TRUE(world.Find("Cells/Cell0/Furniture/bed_1")->activeSelf());
    EXPECT_TRUE(world.Find("Cells/Cell0/Furniture/bed_1/bed_1")->activeSelf());
    EXPECT_FALSE(world.Find("Cells/Cell0/Furniture/tv")->activeSelf());
    for (auto& item : cell->prisonItems) EXPECT_EQ(item->prison.Get(), cell);
    EXPECT_EQ(world.Find("Cell0Feed")->GetComponent<NeedFoodCheckComponent>()->prison.Get(), cell);
    EXPECT_TRUE(world.Find("SelectZone")->GetComponent<SelectZoneComponent>()->triggerImage);
    auto* queue = world.Find("QueueStart")->GetComponent<PrisonerQueueComponent>();
    EXPECT_TRUE(queue->moneyStock);
    EXPECT_EQ(world.FindObjectsOfType<PrisonerSpawnPointComponent>().size(), 3u);
    EXPECT_EQ(world.FindObjectsOfType<BehindScenePoint>().size(), 2u);
    EXPECT_NE(world.Find("FoodStock"), nullptr);

    for (const char* name : {"Prisoner", "PrisonerB", "PrisonerC"}) {
        // The object names differ from the file names: prisoner_b.json is found here as PrisonerB.
        engine::GameObject* p =
            world.Instantiate(*world.FindTemplate(name), {0, 0, -36}, glm::quat(1, 0, 0, 0));
        auto* prisoner = p->GetComponent<PrisonerComponent>();
        ASSERT_NE(prisoner, nullptr) << name;
        EXPECT_TRUE(prisoner->agent) << name;
        ASSERT_TRUE(prisoner->capsuleCollider) << name;
        EXPECT_FALSE(prisoner->capsuleCollider->isTrigger) << name;
        // A prisoner has two capsules, one solid and one trigger. Checking isTrigger on both shows
        // that the two fields were not filled with the same collider or swapped.
        ASSERT_TRUE(prisoner->capsuleColliderTrigger) << name;
        EXPECT_TRUE(prisoner->capsuleColliderTrigger->isTrigger) << name;
        EXPECT_EQ(prisoner->animator->gameObject().name, "CivilModel") << name;
        EXPECT_TRUE(prisoner->emotion) << name;
        // The bubble has to be found although it starts switched off.
        EXPECT_FALSE(prisoner->emotion->gameObject().activeSelf()) << name;
        EXPECT_TRUE(prisoner->radialProgressbarImage) << name;
        EXPECT_EQ(p->tag, "Prisoner");
    }
}

}  // namespace
}  // namespace prison_test
