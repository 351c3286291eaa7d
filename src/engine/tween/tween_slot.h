#pragma once
// Storage record of one tween; shared by the runner's translation units only.
#include <functional>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

struct TweenRunner::Child {
    uint32_t index = 0;  // 0 for an interval
    Place place = Place::Append;
    float arg = 0.0f;  // interval length or insert time
    double at = 0.0;   // start within the sequence, from Layout
    bool done = false;
};

struct TweenRunner::Slot {
    uint32_t generation = 1;
    bool alive = false;
    bool freed = true;
    bool started = false;
    bool completed = false;
    Channel channel = Channel::None;
    Shape shape = Shape::Lerp;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    int loopIndex = 0;
    int swings = 2;
    float elasticity = 1.0f;
    float randomness = 90.0f;
    bool fadeOut = true;
    uint32_t seed = 0;
    uint32_t parent = 0;
    HandleId target;
    float delay = 0.0f;
    float duration = 0.0f;
    double elapsed = 0.0;  // top-level tweens only
    glm::vec4 from{0.0f}, to{0.0f};
    glm::quat fromRot{1, 0, 0, 0}, toRot{1, 0, 0, 0};
    std::function<void(float)> onValue;
    std::function<void()> onUpdate, onComplete;
    Getter get;
    Setter set;
    std::vector<Child> children;
};

}  // namespace engine
