#pragma once
// SecurityWatch: what the floors below the security folder may know of it:
// whether a raid is on, and the news when one starts (true) or ends (false).
// The security system answers; every game system is handed it at start
// (GameSystem::securityWatch) and never names the class behind it.
#include "engine/signals/signal_hub.h"

class SecurityWatch {
public:
    virtual bool RaidOn() const = 0;
    virtual engine::Signal<bool>& RaidNews() = 0;

protected:
    SecurityWatch() = default;
    SecurityWatch(const SecurityWatch&) = default;
    SecurityWatch& operator=(const SecurityWatch&) = default;
    ~SecurityWatch() = default;
};
