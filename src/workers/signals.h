#pragma once
// The signals of the helpers' folder: the navigation mesh they walk on. Each
// signal is one process-wide instance reached through
// engine::Signals::Get<T>(); listeners keep their connections as members
// (events/signals.h says more).
#include "engine/signals/signal_hub.h"

// The walkable area has changed.
class BuildNavMeshSignal : public engine::Signal<> {};
