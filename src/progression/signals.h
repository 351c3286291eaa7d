#pragma once
// The signals of the purchases. Each signal is one process-wide instance
// reached through engine::Signals::Get<T>(); listeners keep their connections
// as members (events/signals.h says more).
#include "engine/signals/signal_hub.h"

class UpgradeButtonComponent;

// A player upgrade button was pressed.
class UpgradeButtonSignal : public engine::Signal<UpgradeButtonComponent*> {};
