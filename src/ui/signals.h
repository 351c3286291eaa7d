#pragma once
// The signals of the interface. Each signal is one process-wide instance
// reached through engine::Signals::Get<T>(); listeners keep their connections
// as members (events/signals.h says more).
#include <cstdint>

#include "engine/signals/signal_hub.h"

// A paged list shows this page.
class RefreshRequirementsSignal : public engine::Signal<int32_t> {};
