#pragma once
// RoomLifeComponent: a bought room at work. While its object is shown (the
// room appears when the zone is bought), the figures under it go about their
// chore (the animator's "Cleaning" motion) and its bursts (steam, suds) come
// again every `period` seconds, so a purchase shows what it bought.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class ParticleBurst;
}  // namespace engine

class RoomLifeComponent : public engine::Component {
public:
    std::vector<engine::Ref<engine::Animator>> workers;
    std::vector<engine::Ref<engine::ParticleBurst>> bursts;
    float period = 2.5f;

    void OnEnable() override;
    void Update() override;

private:
    double nextBurst = 0.0;
    size_t nextIndex = 0;
};
