/*
 * Gathers a cell's parts and maintains its list of prisoners. Awake collects the furniture and
 * sets what is visible at the start; Init empties the list and finds the label that
 * RefreshPrisonerCountText writes to. RemovePrisoner leaves the label alone, so the count shown
 * changes only with the next refresh.
 */
#include "prison/prison_component.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "prison/door_component.h"
#include "prison/prison_item_component.h"
#include "prison/prisoner_component.h"

void PrisonComponent::Awake() {
    std::vector<PrisonItemComponent*> items;
    gameObject().GetComponentsInChildren<PrisonItemComponent>(items, true);
    prisonItems.assign(items.begin(), items.end());
    // A cell starts with one bed; the restore and the upgrades show the rest.
    for (PrisonItemComponent* item : items) {
        // Whichever of the two wakes first, the piece knows its cell.
        if (!item->prison) item->prison = this;
        if (item->itemData.itemType == EPrisonInventory::bed_1) {
            item->gameObject().SetActive(true);
            if (!item->itemData.upgradeModels.empty()) {
                // The first entry in the list is the model a starting bed shows.
                if (engine::GameObject* normal = item->itemData.upgradeModels.front().normalObject.Get())
                    normal->SetActive(true);
            }
        } else {
            item->gameObject().SetActive(false);
        }
    }
}

void PrisonComponent::Init() {
    prisoners.clear();
    countText = gameObject().GetComponentInChildren<engine::TextWidget>(true);
    door = gameObject().GetComponentInChildren<DoorComponent>(true);
}

void PrisonComponent::RefreshPrisonerCountText(int maxCount) {
    engine::TextWidget* label = countText.Get();
    if (!label) return;
    if (engine::GameObject* frame = label->gameObject().parent()) frame->SetActive(!single);
    // Three prisoners and a maxCount of 4 read "3/4"; the limit comes from the caller and is not
    // checked against the list.
    label->text = std::to_string(prisoners.size()) + "/" + std::to_string(maxCount);
}

bool PrisonComponent::RemovePrisoner(const PrisonerComponent* prisoner) {
    for (auto it = prisoners.begin(); it != prisoners.end(); ++it) {
        if (it->Get() == prisoner) {
            // Erasing keeps the others in order of assignment but invalidates the iterator, hence
            // the immediate return.
            prisoners.erase(it);
            return true;
        }
    }
    return false;
}
