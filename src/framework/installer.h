#pragma once
// Installers: start-up work that is not a game system. The bootstrap finds
// them, sorts them stably by Order and calls Process once each.
#include "engine/core/component.h"

namespace Velden {

class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual int Order() const = 0;
    virtual void Process() = 0;
};

class Installer : public engine::Component, public IInstaller {};

}  // namespace Velden
