#pragma once
// The development log panel: every plain log message that mentions
// "eventName" (the analytics service logs each design event it sends that
// way) is collected after a blank line and shown in a panel, beside the saved
// state of one cell. The debug button shows and hides the panel in
// development builds only; in a release build it does nothing and stays
// hidden.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/signals/signal_hub.h"
#include "framework/game_system.h"

namespace engine {
class ButtonWidget;
class GameObject;
class TextWidget;
enum class LogType;
}  // namespace engine
struct PrisonData;

#ifndef CELLBLOCK_DEV_BUILD
#define CELLBLOCK_DEV_BUILD 0
#endif

class DebugSystem : public Velden::GameSystem {
public:
    static constexpr bool kDevelopmentBuild = CELLBLOCK_DEV_BUILD != 0;

    // Designer values.
    int32_t cellIndex = 0;
    engine::Ref<engine::GameObject> debugPanel;
    engine::Ref<engine::ButtonWidget> debugButton;
    engine::Ref<engine::TextWidget> textField;
    engine::Ref<engine::TextWidget> cellField;  // the inspected cell's saved state

    PrisonData* data = nullptr;
    bool debugShow = false;
    std::string analyticsText;
    // The build's kind; tests of the other kind set it.
    bool developmentBuild = kDevelopmentBuild;

    void OnInit() override;

    void ShowCellInfo();
    void OnLogReceived(std::string_view condition, std::string_view stackTrace, engine::LogType type);
    void DebugButtonClicked();

private:
    void RefreshCellText();

    // Both end with the system (the log outlives it).
    engine::Connection logConnection;
    engine::Connection clickConnection;
};
