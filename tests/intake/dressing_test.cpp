// The hand-over of clothes: a touched prisoner takes the highest clothes item
// off the avatar's pile, which closes up behind it.
#include <gtest/gtest.h>

#include "events/signals.h"
#include "intake/prisoner_dressing.h"
#include "intake/signals.h"
#include "logistics/logistics_world.h"
#include "logistics/stack_system.h"
#include "player/player_move_system.h"
#include "prison/prisoner_component.h"

namespace {

// A touch is played by dispatching OnPrisonerEnterEvent on the avatar's listener, with no physics
// needed. PrisonerDressing then picks an item from the pile that StackSystem keeps, and reports
// through PrisonerTakeItemSignal and TutorSignal. The fixture connects it after Init, and Give
// needs the StackSystem listening, so piles are filled once the constructor is done.
struct DressingWorld : logistics_test::LogisticsWorld {
    StackSystem* stack = nullptr;
    PrisonerDressing dressing;

    DressingWorld() {
        stack = AddSystem<StackSystem>();
        Init();
        dressing.Connect(*stack, stack, Kept<PlayerMoveSystem>());
    }
};

using logistics_test::ExpectNear;

constexpr EItemType C = EItemType::prisonCloth;
constexpr EItemType F = EItemType::food;

TEST(PrisonerDressing, HandsOverHighestClothesEvenUnderFood) {
    DressingWorld w;
    w.player.tutorState = ETutorState::moveToPrisoner;
    w.Give({C, C, F, F});
    // Index 1 is the upper of the two clothes in {C, C, F, F}. It is fetched before the touch
    // because afterwards that index holds food.
    ItemComponent* expected = w.Pile()[1].Get();

    engine::GameObject* p = w.world->CreateObject("Prisoner");
    p->transform.SetPosition({5, 0, 0});
    auto* prisoner = p->AddComponent<PrisonerComponent>();
    engine::GameObject* hand = w.world->CreateObject("ItemPoint", p);
    hand->transform.SetLocalPosition({0, 1, 0.3f});
    prisoner->itemPoint = hand;
    prisoner->animator = w.world->CreateObject("Model", p)->AddComponent<engine::Animator>();

    PrisonerComponent* took = nullptr;
    int tutor = 0;
    auto c1 =
        engine::Signals::Get<PrisonerTakeItemSignal>().Listen([&](PrisonerComponent* pc) { took = pc; });
    auto c2 = engine::Signals::Get<TutorSignal>().Listen([&] { ++tutor; });
    w.listener->OnPrisonerEnterEvent.Dispatch(p->transform);

    EXPECT_EQ(took, prisoner);
    EXPECT_EQ(tutor, 1);
    EXPECT_EQ(prisoner->item.Get(), expected);
    EXPECT_TRUE(prisoner->animator->GetBool(engine::AnimatorHash("Stack")));
    EXPECT_EQ(w.PileKinds(), (std::vector<EItemType>{C, F, F}));
    w.Run(0.12f);
    // Each resting place is worked out from the item below, so this checks that the food came down
    // onto the remaining clothes with no gap.
    for (size_t i = 0; i < 3; ++i) ExpectNear(w.Pile()[i]->transform().position(), w.RestingPlace(i), 1e-3f);
    w.Run(0.5f);
    EXPECT_EQ(expected->gameObject().parent(), hand);
    ExpectNear(expected->transform().localPosition(), glm::vec3(0.0f));

    // A prisoner who holds clothes takes no more; a pile without clothes gives none.
    w.listener->OnPrisonerEnterEvent.Dispatch(p->transform);
    // The pile still holds one clothes item, so the unchanged size is due to the prisoner's full
    // hand.
    EXPECT_EQ(w.Pile().size(), 3u);
    EXPECT_EQ(tutor, 1);
}

}  // namespace
