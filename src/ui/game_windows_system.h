#pragma once
// GameWindowsSystem: closes every popup window at once (a raid starts).
#include <vector>

#include "engine/core/ref.h"
#include "framework/game_system.h"

class GameWindow;

class GameWindowsSystem : public Velden::GameSystem {
public:
    std::vector<engine::Ref<GameWindow>> allGameWindows;

    // HideWindow on every window, in array order.
    void HideAllWindows();
};
