#pragma once
// A small world built in code for the item logistics: the avatar world with
// item templates, and the game systems under test driven frame by frame on
// the virtual clock.
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "logistics/item_component.h"
#include "logistics/register.h"
#include "logistics/signals.h"
#include "logistics/stack_system.h"
#include "player/avatar_world.h"

namespace logistics_test {

struct LogisticsWorld : avatar_test::AvatarWorld {
    static void RegisterComponents(engine::ComponentRegistry& registry) {
        AvatarWorld::RegisterComponents(registry);
        RegisterLogisticsComponents(registry);
    }

    explicit LogisticsWorld(float capacity = 5.0f) : AvatarWorld(RegisterComponents) {
        config.stackUpgrades = {{capacity, 0.0f}};
        config.items = {MakeItemTemplate("Clothes", EItemType::prisonCloth, 0.2f),
                        MakeItemTemplate("Money", EItemType::money, 0.1f),
                        MakeItemTemplate("Food", EItemType::food, 0.3f)};
        CreateSystemsObject();
    }

    engine::Ref<engine::GameObject> MakeItemTemplate(const char* name, EItemType type, float height) {
        engine::GameObject* t = world->CreateTemplate(name);
        auto* item = t->AddComponent<ItemComponent>();
        item->itemType = type;
        item->height = height;
        world->CreateObject("Look", t);  // what the player sees: grown on the pile
        return engine::Ref<engine::GameObject>(t);
    }

    // Works for the three kinds that have a template; the index is not checked. The object belongs
    // to the world, and the caller gets a plain pointer to its item component.
    ItemComponent* Spawn(EItemType type, glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject* o =
            world->Instantiate(*config.items[static_cast<size_t>(type)], at, glm::quat(1, 0, 0, 0));
        return o->GetComponent<ItemComponent>();
    }

    // Adds items to the pile one by one through the signal, as the stocks do,
    // and lets them land (a StackSystem must be listening).
    void Give(std::initializer_list<EItemType> kinds) {
        for (EItemType k : kinds) engine::Signals::Get<AddToStackSignal>().Dispatch(Spawn(k, {3, 0, 3}));
        Run(0.6f);
    }
    // The avatar's pile, kept by the fixture's StackSystem.
    std::vector<engine::Ref<ItemComponent>>& Pile() const {
        for (Velden::GameSystem* s : systems)
            if (auto* stack = dynamic_cast<StackSystem*>(s)) return stack->pile;
        ADD_FAILURE() << "the fixture has no StackSystem";
        static std::vector<engine::Ref<ItemComponent>> none;
        return none;
    }
    // Where item i of the pile rests.
    glm::vec3 RestingPlace(size_t i) const {
        if (i == 0) return stackPoint->transform.position();
        const ItemComponent* below = Pile()[i - 1].Get();
        float scale = 1.0f;
        for (Velden::GameSystem* s : systems)
            if (auto* stack = dynamic_cast<StackSystem*>(s)) scale = stack->pileScale;
        return below->transform().position() + glm::vec3(0, below->height * scale, 0);
    }

    std::vector<EItemType> PileKinds() const {
        std::vector<EItemType> v;
        for (auto& r : Pile()) v.push_back(r->itemType);
        return v;
    }
};

// Compares axis by axis, so a failure names the axis that is off; eps applies to each one and not
// to the distance.
inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace logistics_test
