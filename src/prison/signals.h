#pragma once
// The signals of prison life. Each signal is one process-wide instance reached
// through engine::Signals::Get<T>(); listeners keep their connections as
// members (events/signals.h says more).
#include "engine/signals/signal_hub.h"

class PrisonComponent;

// A prisoner has been released from this cell.
class PrisonerFreeSignal : public engine::Signal<PrisonComponent*> {};
