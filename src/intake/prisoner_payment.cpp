// The admission payment of PrisonerQueueSystem.
#include "data/game_config.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "data/wallet.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/bootstrap.h"
#include "intake/prisoner_queue_component.h"
#include "intake/prisoner_queue_system.h"
#include "logistics/item_component.h"
#include "logistics/stock_component.h"
#include "logistics/stock_system.h"
#include "prison/camera_showcase.h"
#include "prison/prison_component.h"
#include "prison/prisoner_component.h"

namespace {
// Where the camera target goes to show the money stock, from the stock.
const glm::vec3 kMoneyStockView{0.0f, -6.0f, 5.0f};
}  // namespace

float PrisonerQueueSystem::FurnitureBonus(const PrisonerComponent& prisoner) const {
    const PrisonComponent* cell = prisoner.prison.Get();
    const PrisonData* found = cell ? FindPrisonData(*player, cell->saveID) : nullptr;
    if (!found) return 0.0f;
    if (cell->saveID < 0 || static_cast<size_t>(cell->saveID) >= config->prisonUpgrades.size()) return 0.0f;
    const PrisonData& data = *found;
    const auto& prices = config->prisonUpgrades[static_cast<size_t>(cell->saveID)].prisonUpgrades;
    float bonus = 0.0f;
    // By model, not by slot; every matching price entry counts.
    for (const PrisonUpgrade& installed : data.prisonUpgrades) {
        bool broken = false;
        for (const PrisonUpgrade& b : data.brokenItems) broken = broken || b.modelType == installed.modelType;
        if (broken) continue;
        for (const PrisonUpgrades& price : prices)
            if (price.upgradeType == installed.modelType) bonus += price.addMoneyModificator;
    }
    return bonus;
}

void PrisonerQueueSystem::CreateMoney(PrisonerComponent* prisoner) {
    if (!prisoner) return;
    prisoner->reward += FurnitureBonus(*prisoner);
    float amount = prisoner->reward;

    PrisonerQueueComponent* queue = prisonerQueue.Get();
    // Without a stock to pay into no note is made, so none is counted.
    if (!money.Get() || !queue || !queue->moneyStock.Get() || !stockSystem) return;

    if (player->firstCreateMoney) {
        player->firstCreateMoney = false;
        ShowMoneyStock();
        amount += kFirstPaymentBonus;
    }
    PayIntoStock(amount, prisoner->transform().position());
}

bool PrisonerQueueSystem::PayIntoStock(float amount, const glm::vec3& at) {
    PrisonerQueueComponent* queue = prisonerQueue.Get();
    StockComponent* stock = queue ? queue->moneyStock.Get() : nullptr;
    ItemComponent* source = money.Get();
    if (!source || !stock || !stockSystem) return false;
    const float note = source->moneyCount;
    do {
        engine::GameObject* object =
            world().Instantiate(source->gameObject(), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ItemComponent* banknote = object->GetComponent<ItemComponent>();
        if (!banknote) {
            world().Destroy(object);
            return false;
        }
        // A non-positive note value would never pay off the amount: one note
        // then carries all of it.
        if (note > 0.0f && amount >= note) {
            amount -= note;
        } else {
            banknote->moneyCount = amount;
            amount = 0.0f;
        }
        stockSystem->AddItemToStock(stock, banknote);
        Wallet::AddToStock(*player, banknote->moneyCount);
        SaveGame();
    } while (amount > 0.0f);
    return true;
}

void PrisonerQueueSystem::ShowMoneyStock() {
    CameraShowcase::DeactivateJoystick(playerMove);
    PrisonerQueueComponent* queue = prisonerQueue.Get();
    StockComponent* stock = queue ? queue->moneyStock.Get() : nullptr;
    const glm::vec3 at = stock ? stock->transform().position() + kMoneyStockView : glm::vec3(0.0f);
    // The target stays on the avatar until the return re-attaches it.
    CameraShowcase::MoveTarget(world(), playerMove, at, 0.5f,
                               [this] { StartRoutine(MoveCameraToPlayer(1500, 0.3f)); });
}
