#pragma once
// PrisonerDressing: the hand-over of clothes. A prisoner the avatar touches
// who holds nothing takes the highest clothes item off the pile; it flies to
// his hands, the pile is re-laid (RemoveItemInStackSignal) and the queue hears
// of it through PrisonerTakeItemSignal. The queue system owns one.
#include "engine/signals/connection_list.h"

namespace engine {
class Transform;
}
namespace Velden {
class GameSystem;
}
class ItemComponent;
class PrisonerComponent;
class PlayerMoveSystem;
class StackSystem;

class PrisonerDressing {
public:
    PrisonerDressing() = default;
    // A copy (a template spawn of the owner) is not connected.
    PrisonerDressing(const PrisonerDressing&) {}
    PrisonerDressing& operator=(const PrisonerDressing&) { return *this; }

    // Listens to the avatar's prisoner touches; `owner` supplies the shared
    // records and the world, `stack` the pile, `moves` the avatar; all
    // outlive the connection.
    void Connect(Velden::GameSystem& owner, StackSystem* stack, const PlayerMoveSystem* moves);
    void OnPrisonerEnter(engine::Transform& other);
    static void MoveClothToPrisoner(ItemComponent* item, PrisonerComponent* prisoner, float time,
                                    float height);

private:
    Velden::GameSystem* owner = nullptr;
    StackSystem* stackSystem = nullptr;
    engine::ConnectionList connections;
};
