#pragma once
// The signals of security: the level and the raids. Each signal is one process-
// wide instance reached through engine::Signals::Get<T>(); listeners keep their
// connections as members (events/signals.h says more).
#include "engine/signals/signal_hub.h"

// True when a jailbreak begins, false when the raid is over.
class JailbreakSignal : public engine::Signal<bool> {};
// Recompute and show the security level; the bar animates for `time` seconds.
class UpdateSecuritySignal : public engine::Signal<float> {};
