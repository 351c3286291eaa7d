#pragma once
// A small world built in code around the avatar: its stack point, animator,
// body and trigger listener, with the game systems under test driven frame by
// frame on the virtual clock. The logistics tests build their items on it.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/joystick.h"
#include "events/player_trigger_listener_component.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "player/register.h"
#include "support/engine_components.h"
#include "support/system_world.h"

namespace avatar_test {

struct AvatarWorld : test_support::SystemWorld {
    engine::GameObject* avatarObject = nullptr;
    PlayerComponent* avatar = nullptr;
    engine::GameObject* stackPoint = nullptr;
    engine::Animator* animator = nullptr;
    PlayerTriggerListenerComponent* listener = nullptr;
    engine::Joystick* joystick = nullptr;  // handed over with the avatar when set

    static void RegisterComponents(engine::ComponentRegistry& registry) {
        test_support::RegisterEngineComponents(registry);
        RegisterPlayerComponents(registry);
    }

    explicit AvatarWorld(RegisterFn registerComponents = RegisterComponents)
        : SystemWorld(registerComponents) {
        config.speedUpgrades = {{4.0f, 0.0f}};
        player.tutorState = ETutorState::tutorialEnd;

        avatarObject = world->CreateObject("Avatar");
        avatarObject->tag = "Player";
        avatarObject->transform.SetPosition({0, 0, 0});
        stackPoint = world->CreateObject("StackPoint", avatarObject);
        stackPoint->transform.SetLocalPosition({0, 1, -0.4f});
        engine::GameObject* model = world->CreateObject("Model", avatarObject);
        animator = model->AddComponent<engine::Animator>();
        avatarObject->AddComponent<engine::Rigidbody>();
        avatarObject->AddComponent<engine::CapsuleCollider>();
        listener = avatarObject->AddComponent<PlayerTriggerListenerComponent>();
        avatar = avatarObject->AddComponent<PlayerComponent>();
        avatar->stackPoint = stackPoint;
        avatar->ResolveParts();
    }

    void HandOver() override {
        PlayerMoveSystem* moves = Kept<PlayerMoveSystem>();
        moves->avatar = avatar;
        if (joystick) moves->joystick = joystick;
    }
};

}  // namespace avatar_test
