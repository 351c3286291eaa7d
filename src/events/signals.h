#pragma once
// The signals that flow up from many folders to the tutorial. Each signal is one
// process-wide instance reached through engine::Signals::Get<T>(); it outlives
// the scene, so every listener keeps its connection as a member and is removed
// with its system. A signal lives with the folder that sends it or, when an
// upper folder asks a lower one, with the lower one; only this one is heard
// above all its senders.
#include "engine/signals/signal_hub.h"

// The goal of the current tutorial step has been reached.
class TutorSignal : public engine::Signal<> {};
