// Props built from parts: every kind, whole, broken and as a ghost, stays
// within the sphere the scene walk culls it by, stands on the floor, and
// goes to the pass its colour asks for.
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/look/look.h"
#include "render/draw_list.h"
#include "render/props.h"

namespace {

using engine::Prop;

// Measures the parts that EmitProp puts in a draw list, and checks them for each kind of prop.
// Emit fills one Emitted from a fresh list, so centres are ordered by pass and then by shape. The
// test calls it for a whole, a broken and a see-through look in the same pose, then compares their
// counts, centres and extents.
struct Emitted {
    size_t opaque = 0, transparent = 0;
    float farthest = 0.0f;  // of any part's corner from the prop's origin
    float lowest = 1e9f;    // the lowest part centre
    std::vector<glm::vec3> centres;
};

Emitted Emit(const engine::PropLook& look, const glm::mat4& world) {
    render::DrawList list;
    render::EmitProp(look, world, 12.5, list);
    Emitted e;
    const glm::vec3 origin(world[3]);
    for (const auto* lists : {&list.opaque, &list.transparent}) {
        for (const auto& shape : *lists) {
            for (const render::Instance& in : shape) {
                (lists == &list.opaque ? e.opaque : e.transparent)++;
                const glm::vec3 c(in.model[3]);
                e.centres.push_back(c);
                e.lowest = std::min(e.lowest, c.y - origin.y);
                // These are the corners of a unit cube put through the part's model matrix. A
                // round part of unit size lies inside them, so its distance comes out too large
                // rather than too small.
                for (float x : {-0.5f, 0.5f})
                    for (float y : {-0.5f, 0.5f})
                        for (float z : {-0.5f, 0.5f})
                            e.farthest =
                                std::max(e.farthest,
                                         glm::distance(glm::vec3(in.model * glm::vec4(x, y, z, 1)), origin));
            }
        }
    }
    return e;
}

TEST(Props, EveryKindStaysInItsCullingSphereAndOnTheFloor) {
    const glm::mat4 at = glm::rotate(glm::translate(glm::mat4(1.0f), {3.0f, 0.0f, -2.0f}), 0.7f, {0, 1, 0});
    for (const auto& [prop, name] : engine::EnumNames<Prop>::values) {
        for (int grade : {1, 3}) {
            engine::PropLook look;
            look.prop = prop;
            look.grade = grade;
            look.size = {1.2f, 0.8f, 1.6f};
            look.color = {0.4f, 0.6f, 0.9f, 1.0f};
            SCOPED_TRACE(std::string(name) + " grade " + std::to_string(grade));
            const Emitted whole = Emit(look, at);
            look.broken = true;
            const Emitted wreck = Emit(look, at);
            // The ghost must be whole again, since its transparent count is compared with the
            // whole prop's opaque count.
            look.broken = false;
            look.color.a = 0.35f;
            const Emitted ghost = Emit(look, at);

            EXPECT_GE(whole.opaque, 3u) << "a prop is more than a box";
            EXPECT_EQ(whole.transparent, 0u);
            EXPECT_EQ(ghost.opaque, 0u) << "a ghost is see-through throughout";
            EXPECT_EQ(ghost.transparent, whole.opaque);
            EXPECT_EQ(wreck.transparent, 0u);
            // Centres are compared only up to the shorter list. With 6 whole parts and 5 in the
            // wreck, the wreck must differ from the first 5, so just losing the last part is not
            // enough.
            EXPECT_NE(wreck.centres,
                      std::vector<glm::vec3>(
                          whole.centres.begin(),
                          whole.centres.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(whole.centres.size(), wreck.centres.size()))))
                << "a broken piece looks broken";
            // The pose turns and shifts the prop without scaling it, so distances from its origin
            // compare directly with a radius taken from the size.
            const float radius = render::PropRadius(look.size);
            for (const Emitted* e : {&whole, &wreck, &ghost}) {
                EXPECT_LE(e->farthest, radius)
                    << "a part outside the culling sphere pops at the screen's edge";
                EXPECT_GE(e->lowest, -0.01f) << "a part under the floor";
            }
        }
    }
}

}  // namespace
