/*
 * Checks a loaded scene and its configuration against each other and appends what it finds to the
 * caller's error list instead of stopping at the first fault. The scene checks come first; the
 * table and template checks follow only when a configuration was named. The host runs this while
 * the loader finishes, and a failed finish ends the load.
 */
#include "host/content_check.h"

#include "data/game_config.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "framework/bootstrap.h"
#include "logistics/item_component.h"
#include "prison/prisoner_component.h"
#include "world/loading_system.h"

namespace {

// Gives at most one error per entry: an empty entry has no object whose component could be looked
// up. With T as GameObject the component test is compiled out and only emptiness counts.
template <class T>
void CheckTemplates(const std::vector<engine::Ref<engine::GameObject>>& list, const std::string& configPath,
                    const char* field, std::vector<engine::LoadError>& errors) {
    for (size_t i = 0; i < list.size(); ++i) {
        // The position becomes part of the field name, so the third entry of prisoners is reported
        // as "prisoners[2]".
        const std::string at = std::string(field) + "[" + std::to_string(i) + "]";
        const engine::GameObject* t = list[i].Get();
        if (!t) {
            errors.push_back({configPath, "", at, "names no template"});
        } else if constexpr (!std::is_same_v<T, engine::GameObject>) {
            if (!t->GetComponent<T>())
                errors.push_back(
                    {configPath, "", at,
                     "\"" + t->name + "\" has no " + std::string(engine::TypeNameOf<T>()) + " component"});
        }
    }
}

}  // namespace

void CheckGameContent(const engine::World& world, const GameConfig& config, const std::string& scenePath,
                      const std::string& configPath, std::vector<engine::LoadError>& errors) {
    if (configPath.empty())
        errors.push_back({scenePath, "", "config", "the main scene names no configuration asset"});
    const size_t bootstraps = world.FindObjectsOfType<Velden::Bootstrap>().size();
    if (bootstraps != 1)
        errors.push_back({scenePath, "", "",
                          bootstraps == 0 ? "the scene has no Bootstrap component"
                                          : "the scene has more than one Bootstrap component"});
    // Without a path the host leaves the configuration at its defaults, and checking those would
    // only add errors about an asset that was never loaded. The table check below accepts spare
    // entries: 12 for 10 cells pass, 10 for 12 are reported.
    if (configPath.empty()) return;
    // Each cell's price and furniture offers are the table's entry at its save id.
    for (const LoadingSystem* loading : world.FindObjectsOfType<LoadingSystem>())
        if (config.prisonUpgrades.size() < loading->unlockPrisonCells.size())
            errors.push_back({configPath, "", "prisonUpgrades",
                              "has " + std::to_string(config.prisonUpgrades.size()) +
                                  " entries for the scene's " +
                                  std::to_string(loading->unlockPrisonCells.size()) + " cells"});
    CheckTemplates<PrisonerComponent>(config.prisoners, configPath, "prisoners", errors);
    CheckTemplates<engine::GameObject>(config.freeEmotions, configPath, "freeEmotions", errors);
    CheckTemplates<ItemComponent>(config.items, configPath, "items", errors);
    // Items are spawned by kind: entry k must make an item of kind k.
    for (size_t k = 0; k < config.items.size() && k < kGameConfigItemKinds; ++k) {
        // An empty entry or one without the component was already reported by CheckTemplates, so
        // it yields null here and is passed over.
        const engine::GameObject* t = config.items[k].Get();
        const ItemComponent* item = t ? t->GetComponent<ItemComponent>() : nullptr;
        // The kind's numeric value must equal the index: an item of kind value 1 at items[3] is an
        // error, even though it has the right component.
        if (item && static_cast<size_t>(item->itemType) != k)
            errors.push_back({configPath, "", "items[" + std::to_string(k) + "]",
                              "\"" + t->name + "\" makes " +
                                  std::string(engine::EnumToString(item->itemType)) +
                                  ", not the item kind of this position"});
    }
}
