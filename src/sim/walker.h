#pragma once
// Steers the avatar as a player does with the joystick: along a path on the
// navigation mesh toward a point or an object (following it if it moves),
// one frame at a time. The script runner and the autoplay player share it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "host/game_host.h"

class GameHost;
namespace engine {
class Collider;
class GameObject;
class Joystick;
}  // namespace engine

class AvatarWalker {
public:
    static constexpr float kArriveDistance = 0.3f;
    static constexpr double kReplanInterval = 0.5;

    explicit AvatarWalker(GameHost& host);

    // False when the scene has no avatar or joystick to steer.
    bool Ready() const { return avatar && stick && sceneLoads == host.SceneLoads(); }
    // A new goal: the point, or the object (then arriving means standing
    // inside one of its trigger volumes, or within 0.3 of it).
    void Start(glm::vec3 point, engine::GameObject* target);
    // Whether the avatar has arrived.
    bool Arrived() const;
    // Sets the stick for this frame (the caller runs the frame).
    void Steer();
    // Lets go of the stick.
    void Stop();
    // Holds the stick in a direction (x, z) for this frame, off the path: a
    // player wriggling free of a crowd.
    void Push(glm::vec2 direction);
    glm::vec3 AvatarPosition() const;
    // Whether the avatar stands inside one of the object's trigger volumes.
    bool Inside(const engine::GameObject& o) const;
    // After the scene was loaded anew (a move to another prison) the avatar
    // and the stick are found again before the next steer.
    void Sync() {
        if (sceneLoads != host.SceneLoads()) Bind();
    }

private:
    void Bind();

    GameHost& host;
    engine::Ref<engine::GameObject> avatar;
    engine::Joystick* stick = nullptr;
    float radius = 0.0f;
    glm::vec3 goal{0.0f};
    engine::Ref<engine::GameObject> targetRef;
    std::vector<glm::vec3> path;
    double planned = -1e9;
    size_t next = 1;
    int sceneLoads = 0;
    // The volumes looked at in Arrived and Inside, every frame of a walk.
    mutable std::vector<engine::Collider*> volumes;
};

// Whether the avatar (a circle of `radius` at p) overlaps a trigger volume of
// `target` or its children: that is when the volume reports it inside.
// `scratch` holds the volumes while it looks.
bool InsideTriggerOf(const engine::GameObject& target, const glm::vec3& p, float radius,
                     std::vector<engine::Collider*>& scratch);
