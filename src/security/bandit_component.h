#pragma once
// BanditComponent: one raider, spawned from a template at the prison's edge.
// SecuritySystem drives him through EBanditState; he only keeps his parts.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "engine/anim/anim_params.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"

namespace engine {
class CapsuleCollider;
class NavMeshAgent;
}  // namespace engine
class PrisonComponent;

enum class EBanditState : std::int32_t {
    stay = 0,
    moveToSecurityCheck = 1,
    readyToSecurityCheck = 2,
    moveToBehindScene = 3,
    moveToPrison = 4,
    raidProcess = 5,
};

namespace engine {
template <>
struct EnumNames<EBanditState> {
    using E = EBanditState;
    static constexpr std::array<std::pair<E, std::string_view>, 6> values{{
        {E::stay, "stay"},
        {E::moveToSecurityCheck, "moveToSecurityCheck"},
        {E::readyToSecurityCheck, "readyToSecurityCheck"},
        {E::moveToBehindScene, "moveToBehindScene"},
        {E::moveToPrison, "moveToPrison"},
        {E::raidProcess, "raidProcess"},
    }};
};
}  // namespace engine


class BanditComponent : public engine::Component {
public:
    EBanditState state = EBanditState::stay;
    engine::Ref<PrisonComponent> prison;  // the cell he raids; none at first
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    glm::vec3 movePos{0.0f};

    void Awake() override;
    // Walks to `to` (remembered in movePos).
    void GoTo(const glm::vec3& to);
    void SetTrigger(engine::AnimParam p);
    void SetBool(engine::AnimParam p, bool value);
    void ScaleSpeed(float factor);
    void SetSpeed(float speed);
    void SetRadius(float radius);
    // Freezes him where he stands (the police window is open) or lets him go on.
    void SetFrozen(bool frozen);
};
