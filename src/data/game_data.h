#pragma once
// GameData: the run-time world model. It holds weak references to the scene
// objects the systems share and the lists of live characters; it is rebuilt
// at every start and never saved.
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Joystick;
}  // namespace engine

class PlayerComponent;
class ItemComponent;
class PrisonComponent;
class BehindScenePoint;
class PrisonerComponent;

struct GameData {
    engine::Ref<PlayerComponent> player;
    engine::Ref<engine::Joystick> joystick;
    int currentPrisonerPageIndex = 0;
};
