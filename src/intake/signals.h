#pragma once
// The signals of the intake: prisoners called in and dressed. Each signal is
// one process-wide instance reached through engine::Signals::Get<T>();
// listeners keep their connections as members (events/signals.h says more).
#include <cstdint>
#include <vector>

#include "engine/signals/signal_hub.h"

class PrisonerComponent;

// Prisoners have been called: one cell save id per called prisoner, in the
// order the beds were assigned.
class CreatePrisonerSignal : public engine::Signal<const std::vector<int32_t>&> {};
// A waiting prisoner has received prison clothes.
class PrisonerTakeItemSignal : public engine::Signal<PrisonerComponent*> {};
