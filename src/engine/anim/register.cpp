#include "engine/ui/register.h"
#include "engine/anim/animator.h"
#include "engine/core/registry.h"

namespace engine {

// An animator has no designer fields beyond `enabled`, which the loader
// handles for every component; its parameters come into being when set.
void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
}

}  // namespace engine
