/*
 * Hides the listed windows one after another, passing over references that no longer resolve.
 */
#include "ui/game_windows_system.h"

#include "ui/game_window.h"

void GameWindowsSystem::HideAllWindows() {
    for (auto& w : allGameWindows)
        if (GameWindow* window = w.Get()) window->HideWindow();
}
