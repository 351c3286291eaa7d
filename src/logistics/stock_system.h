#pragma once
// StockSystem: moves items between the stocks and the avatar while it stands
// in a stock (one item per GameConfig.timeToSendItem), pays collected notes
// into the balance, and keeps the infinite stocks producing.
#include <vector>

#include "engine/signals/connection_list.h"
#include "engine/signals/signal_hub.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"
#include "logistics/stock_component.h"

class UpdateMoneySignal;
class AddToStackSignal;
class RemoveItemInStackSignal;
class TutorSignal;
class StackSystem;
class PlayerMoveSystem;

class StockSystem : public Velden::GameSystem {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    void OnInit() override;
    void OnUpdate() override;

    // The stocks of the scene as it stands; the purchases call it again when
    // a zone with stocks opens.
    void RefreshStocks();
    void InitAllStocks();
    void CreateItemsForInfinityStocks();
    // Puts an item into a stock (the prisoners' payment); a full stock adds
    // the item's value to its top note instead of growing.
    void AddItemToStock(StockComponent* stock, ItemComponent* item);
    void MoveItemToStock(ItemComponent* item, glm::vec3 endPoint, StockComponent* stock, float time,
                         float height, bool destroy);
    // The highest item of the current stock's kind in the avatar's pile.
    bool CheckStackForItems(ItemComponent*& sendItem, int& index) const;
    engine::Routine SendItemToStock();
    engine::Routine SendItemToStack();
    void OnStockEnter(engine::Transform& other);
    void OnStockExit();

    // The away window's Collect: the newest notes of a money stock, worth
    // `amount` (the last taken whole), leave it and are paid into the balance
    // at once, their coins bursting from the stock into the balance. Returns
    // the sum paid (less than `amount` only when the stock runs out).
    float PayOut(StockComponent& moneyStock, float amount);

    // Every active stock, in scene order.
    std::vector<engine::Ref<StockComponent>> stocks;

private:
    PlayerMoveSystem* playerMove = nullptr;
    StackSystem* stackSystem = nullptr;
    // One transfer step of each direction; true when the chain goes on.
    void StepToStock();
    void StepToStack();
    ItemComponent* SpawnItem(EItemType type, const glm::vec3& position);

    engine::RoutineHandle sendRoutine;
    engine::Ref<StockComponent> stock;
    UpdateMoneySignal* updateMoneySignal = nullptr;
    AddToStackSignal* addToStackSignal = nullptr;
    RemoveItemInStackSignal* removeItemInStackSignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
    engine::ConnectionList connections;
};
