#pragma once
// Checks of meaning on a loaded scene that the field codecs cannot make:
// the game would crash or silently do nothing later without them.
#include <string>
#include <vector>

#include "engine/core/reflect_fwd.h"

namespace engine {
class World;
}
struct GameConfig;

// Appends one error per fault: the main scene names no configuration, has
// no bootstrap (or more than one), or the configuration's template lists
// hold an empty entry or a template without the component the game spawns
// it for (prisoners, items by kind, release bubbles).
void CheckGameContent(const engine::World& world, const GameConfig& config, const std::string& scenePath,
                      const std::string& configPath, std::vector<engine::LoadError>& errors);
