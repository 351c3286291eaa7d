#pragma once
// The signal of security: the level. (Whether a raid is on is the
// SecurityWatch's, data/security_watch.h.) Each signal is one process-wide
// instance reached through engine::Signals::Get<T>(); listeners keep their
// connections as members (events/signals.h says more).
#include "engine/signals/signal_hub.h"

// Recompute and show the security level; the bar animates for `time` seconds.
class UpdateSecuritySignal : public engine::Signal<float> {};
