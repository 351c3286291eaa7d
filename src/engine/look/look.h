#pragma once
// Look components: what an object looks like, as plain state. The renderer
// draws them; the game and content only set them.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"

namespace engine {

enum class Shape { box, cylinder, capsule, sphere, plane, disc };

template <>
struct EnumNames<Shape> {
    static constexpr std::array<std::pair<Shape, std::string_view>, 6> values{{{Shape::box, "box"},
                                                                               {Shape::cylinder, "cylinder"},
                                                                               {Shape::capsule, "capsule"},
                                                                               {Shape::sphere, "sphere"},
                                                                               {Shape::plane, "plane"},
                                                                               {Shape::disc, "disc"}}};
};

// A primitive drawn at the object's world pose, scaled by `size` (full
// extents), lifted by `offset` in the object's local space.
class MeshLook : public Component {
public:
    MeshLook() : Component(DrawKind::mesh) {}
    Shape shape = Shape::box;
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    bool castShadow = false;  // soft round shadow on the floor
};

// What a piece of furniture or a room's machine is, so the renderer can
// build it from parts that read at a glance.
enum class Prop {
    bed,
    toilet,
    tv,
    table,
    shelf,
    washer,
    shower,
    stove,
    sewingMachine,
    desk,
    cart,
    rack,
    crates,
    bin
};

template <>
struct EnumNames<Prop> {
    static constexpr std::array<std::pair<Prop, std::string_view>, 14> values{
        {{Prop::bed, "bed"},
         {Prop::toilet, "toilet"},
         {Prop::tv, "tv"},
         {Prop::table, "table"},
         {Prop::shelf, "shelf"},
         {Prop::washer, "washer"},
         {Prop::shower, "shower"},
         {Prop::stove, "stove"},
         {Prop::sewingMachine, "sewingMachine"},
         {Prop::desk, "desk"},
         {Prop::cart, "cart"},
         {Prop::rack, "rack"},
         {Prop::crates, "crates"},
         {Prop::bin, "bin"}}};
};

// A prop standing on the object's origin and filling `size` (full extents),
// its front towards -z. `color` is its main colour (alpha below 1: a
// see-through ghost in that one colour); `grade` 1 to 3 adds the finer
// parts of a better model; a broken one is drawn wrecked.
class PropLook : public Component {
public:
    PropLook() : Component(DrawKind::prop) {}
    Prop prop = Prop::bed;
    glm::vec3 size{1.0f};
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    int grade = 1;
    bool broken = false;
    bool castShadow = true;
};

// A character drawn as a figure of primitives (body, head, arms, legs),
// posed from the Animator on the same object, if any. `kind` names the
// figure's style (its headwear and marks) for the renderer, which reads it
// when it first draws the figure; the engine gives it no meaning, and an
// empty or unknown kind is a plain figure.
class FigureLook : public Component {
public:
    FigureLook() : Component(DrawKind::figure) {}
    std::string kind;
    glm::vec4 bodyColor{0.9f, 0.5f, 0.1f, 1.0f};
    glm::vec4 legColor{0.2f, 0.2f, 0.3f, 1.0f};
    glm::vec4 skinColor{0.95f, 0.8f, 0.65f, 1.0f};
    glm::vec4 hatColor{0.0f};  // alpha 0: no hat
    float height = 1.7f;
};

// A short burst of particles at the object's position, started by Play().
class ParticleBurst : public Component {
public:
    ParticleBurst() : Component(DrawKind::burst) {}
    glm::vec4 color{1.0f, 0.9f, 0.3f, 1.0f};
    int count = 12;
    float duration = 0.6f;
    float speed = 2.5f;
    double startedAt = -1.0;  // game time of the last Play(); < 0: never
    void Play(double now) { startedAt = now; }
};

// Stands in for an object that is not there yet: this object and its
// children are drawn only while `subject` is inactive (the dimmed outline of
// a cell that is not bought). Put the looks on the children.
class StandInLook : public Component {
public:
    StandInLook() : Component(DrawKind::standIn) {}
    Ref<GameObject> subject;
};

}  // namespace engine
