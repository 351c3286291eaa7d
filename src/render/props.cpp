#include "render/props.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

namespace render {

namespace {

using engine::Prop;
using engine::Shape;
using glm::vec3;

constexpr float kDeg = 0.017453292f;

// Colours of the toy palette the props share.
constexpr vec3 kWhite{0.97f, 0.96f, 0.92f};
constexpr vec3 kChrome{0.78f, 0.82f, 0.86f};
constexpr vec3 kDark{0.16f, 0.17f, 0.2f};
constexpr vec3 kWood{0.72f, 0.5f, 0.3f};
constexpr vec3 kWoodDark{0.52f, 0.34f, 0.2f};
constexpr vec3 kGlass{0.45f, 0.72f, 0.96f};
constexpr vec3 kOrange{0.98f, 0.55f, 0.15f};
constexpr vec3 kBooks[] = {
    {0.9f, 0.3f, 0.3f}, {0.3f, 0.55f, 0.95f}, {0.98f, 0.8f, 0.25f}, {0.4f, 0.78f, 0.4f}};
// A television's picture cycles slowly through bright scenes.
constexpr vec3 kPictures[] = {
    {0.35f, 0.8f, 1.0f}, {0.5f, 0.95f, 0.55f}, {1.0f, 0.6f, 0.75f}, {1.0f, 0.85f, 0.4f}};

float Hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffffu) / static_cast<float>(0x1000000);
}

vec3 Shade(const vec3& c, float k) {
    return glm::clamp(c * k, vec3(0.0f), vec3(1.0f));
}

vec3 Lighter(const vec3& c, float t) {
    return glm::mix(c, vec3(1.0f), t);
}

// Lays parts out in the prop's unit box and hands them to the draw list. A
// broken prop leans, each part knocked askew and sunk a little, in dull
// colours; a ghost is drawn in the look's one see-through colour.
class Builder {
public:
    Builder(const engine::PropLook& look, const glm::mat4& world, DrawList& out)
        : size(look.size),
          out(out),
          broken(look.broken),
          ghost(look.color.a < 0.999f),
          ghostColor(look.color),
          world(world) {
        base = world;
        if (broken) {
            // The whole piece leans over a little, its way fixed by where it stands.
            const float lean =
                (Hash01(static_cast<uint32_t>(std::abs(world[3].x * 97.0f + world[3].z * 31.0f))) - 0.5f);
            // Lifted by what the lean lowers its edge, so nothing sinks into the floor.
            base = glm::translate(base,
                                  vec3(0.0f, std::sin(7.0f * kDeg) * 0.5f * std::max(size.x, size.z), 0.0f));
            base = glm::rotate(base, 7.0f * kDeg, glm::normalize(vec3(1.0f, 0.0f, lean)));
        }
    }

    // A part centred at `c` with extents `e`, both in units of the prop's
    // size; `turn` (degrees about x, y, z) turns it about its own centre.
    void Part(Shape shape, vec3 c, vec3 e, const vec3& color, vec3 turn = vec3(0.0f)) {
        const uint32_t k = index++ * 2654435761u + 17u;
        vec3 at = c * size;
        vec3 colour = color;
        if (broken && !ownWreck) {
            turn += vec3(Hash01(k) - 0.5f, 0.0f, Hash01(k + 1) - 0.5f) * 28.0f;
            at += vec3(Hash01(k + 2) - 0.5f, 0.0f, Hash01(k + 3) - 0.5f) * 0.08f * size;
            at.y *= 0.8f;
        }
        // A wreck of its own reads by its shape, so it keeps more of its colours.
        if (broken && !vivid)
            colour = ownWreck ? Shade(glm::mix(color, vec3(0.45f, 0.42f, 0.4f), 0.3f), 0.85f)
                              : glm::mix(Shade(color, 0.55f), vec3(0.3f, 0.28f, 0.27f), 0.35f);
        glm::mat4 m = glm::translate(base, at);
        if (turn.y != 0.0f) m = glm::rotate(m, turn.y * kDeg, vec3(0, 1, 0));
        if (turn.x != 0.0f) m = glm::rotate(m, turn.x * kDeg, vec3(1, 0, 0));
        if (turn.z != 0.0f) m = glm::rotate(m, turn.z * kDeg, vec3(0, 0, 1));
        out.Add(shape, glm::scale(m, e * size), ghost ? ghostColor : glm::vec4(colour, 1.0f));
    }

    // A part sized in metres rather than in units of the prop's size: legs,
    // knobs and burners keep their size on a bigger piece.
    void PartM(Shape shape, vec3 c, vec3 metres, const vec3& color, vec3 turn = vec3(0.0f)) {
        Part(shape, c, metres / size, color, turn);
    }

    // A part placed and sized in metres from the prop's front edge: what
    // stands before the piece (a shower's tray) keeps its depth.
    void PartInFront(Shape shape, vec3 metresAhead, vec3 metres, const vec3& color) {
        const vec3 c(metresAhead.x / size.x, metresAhead.y / size.y, -0.5f - metresAhead.z / size.z);
        Part(shape, c, metres / size, color);
    }

    // Splinters on the floor round a broken piece.
    void Debris(const vec3& color) {
        if (!broken || ghost) return;
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t k = i * 7919u + 3u;
            const float a = Hash01(k) * 6.2831853f;
            const vec3 c(0.55f * std::cos(a), 0.0f, 0.55f * std::sin(a));
            glm::mat4 m = glm::translate(base, c * size + vec3(0.0f, 0.04f, 0.0f));
            m = glm::rotate(m, a * 2.0f, vec3(0, 1, 0));
            out.Add(Shape::box, glm::scale(m, vec3(0.16f, 0.05f, 0.08f) * (0.7f + 0.6f * Hash01(k + 1))),
                    glm::vec4(Shade(color, 0.5f), 1.0f));
        }
    }

    bool Broken() const { return broken; }
    // A kind with a wreck of its own lays every part out itself: the piece
    // stands square and nothing is knocked askew at random (still dull).
    void OwnWreck() {
        ownWreck = true;
        base = world;
    }
    // A part that keeps its colour on a broken piece: spilt water.
    void Vivid(Shape shape, vec3 c, vec3 e, const vec3& color, vec3 turn = vec3(0.0f)) {
        vivid = true;
        Part(shape, c, e, color, turn);
        vivid = false;
    }
    const vec3 size;

private:
    DrawList& out;
    glm::mat4 base{1.0f};
    bool broken, ghost;
    bool ownWreck = false, vivid = false;
    glm::vec4 ghostColor;
    glm::mat4 world;
    uint32_t index = 0;
};

void Bed(Builder& b, const vec3& main, int grade) {
    const vec3 frame = grade == 1 ? vec3(0.55f, 0.58f, 0.64f) : grade == 2 ? kWood : kWoodDark;
    // A frame low on the floor (legs would hardly show from above and cost triangles).
    b.Part(Shape::box, {0.0f, 0.24f, 0.0f}, {1.0f, 0.48f, 1.0f}, frame);
    if (b.Broken()) {
        // The mattress slid off the foot of the frame with its blanket, the pillow on the floor.
        b.OwnWreck();
        b.Part(Shape::box, {0.05f, 0.5f, -0.25f}, {0.94f, 0.26f, 0.97f}, kWhite, {-8, 4, 0});
        b.Part(Shape::box, {0.05f, 0.6f, -0.36f}, {0.98f, 0.1f, 0.7f}, main, {-8, 4, 0});
        b.Part(Shape::box, {0.22f, 0.09f, -0.8f}, {0.6f, 0.18f, 0.16f}, kWhite, {0, -25, 0});
        if (grade >= 3) b.Part(Shape::box, {0.0f, 0.95f, 0.49f}, {1.06f, 1.3f, 0.04f}, frame, {-12, 0, 0});
        b.Debris(main);
        return;
    }
    b.Part(Shape::box, {0.0f, 0.6f, 0.01f}, {0.94f, 0.26f, 0.97f}, kWhite);
    b.Part(Shape::box, {0.0f, 0.72f, -0.13f}, {0.98f, 0.12f, 0.72f}, main);
    b.Part(Shape::box, {0.0f, 0.735f, 0.22f}, {0.985f, 0.1f, 0.07f}, Lighter(main, 0.55f));
    b.Part(Shape::box, {0.0f, 0.8f, 0.36f}, {0.72f, 0.18f, 0.18f}, kWhite);
    if (grade >= 2) b.Part(Shape::box, {0.0f, 0.78f, -0.3f}, {0.99f, 0.02f, 0.06f}, Lighter(main, 0.7f));
    if (grade >= 3) {
        b.Part(Shape::box, {0.0f, 0.95f, 0.49f}, {1.06f, 1.3f, 0.04f}, frame);
        b.Part(Shape::box, {0.0f, 0.6f, -0.49f}, {1.06f, 0.6f, 0.035f}, frame);
    }
    b.Debris(main);
}

void Toilet(Builder& b, const vec3& main, int grade) {
    const vec3 seat = grade == 1 ? kWhite : grade == 2 ? vec3(0.35f, 0.6f, 0.95f) : kWood;
    b.Part(Shape::cylinder, {0.0f, 0.22f, -0.08f}, {0.5f, 0.44f, 0.45f}, main);
    b.Part(Shape::cylinder, {0.0f, 0.52f, -0.12f}, {0.86f, 0.22f, 0.72f}, main);
    b.Part(Shape::cylinder, {0.0f, 0.65f, -0.12f}, {0.92f, 0.06f, 0.78f}, seat);
    if (!b.Broken()) b.Part(Shape::cylinder, {0.0f, 0.685f, -0.12f}, {0.56f, 0.02f, 0.44f}, kGlass);
    b.Part(Shape::box, {0.0f, 0.88f, 0.36f}, {0.9f, 0.62f, 0.26f}, main);
    if (b.Broken()) {
        // Cracked down the bowl, the tank's lid on the floor, water pooling round it.
        b.OwnWreck();
        b.Part(Shape::box, {0.08f, 0.45f, -0.5f}, {0.05f, 0.42f, 0.04f}, kDark, {0, 0, 18});
        b.Part(Shape::box, {-0.06f, 0.62f, -0.47f}, {0.05f, 0.16f, 0.04f}, kDark, {0, 0, -22});
        b.Part(Shape::box, {0.62f, 0.04f, 0.1f}, {0.96f, 0.07f, 0.3f}, Lighter(main, 0.3f), {0, 35, 0});
        b.Vivid(Shape::cylinder, {-0.1f, 0.005f, -0.35f}, {1.7f, 0.01f, 1.3f}, kGlass);
        b.Vivid(Shape::cylinder, {0.0f, 0.685f, -0.12f}, {0.56f, 0.02f, 0.44f}, kGlass);
        return;
    }
    b.Part(Shape::box, {0.0f, 1.2f, 0.36f}, {0.96f, 0.07f, 0.3f}, Lighter(main, 0.3f));
    b.Debris(main);
}

void Television(Builder& b, const vec3& main, int grade, double now) {
    b.Part(Shape::box, {0.0f, 0.22f, -0.3f}, {1.05f, 0.44f, 2.2f}, grade == 3 ? kWoodDark : kWood);
    b.Part(Shape::box, {0.0f, 0.95f, 0.0f}, {1.0f, 0.95f, 1.0f}, main);
    if (b.Broken()) {
        b.Part(Shape::box, {0.0f, 0.95f, -0.52f}, {0.86f, 0.76f, 0.06f}, {0.1f, 0.1f, 0.12f});
        // A jagged crack across the dead screen.
        b.Part(Shape::box, {-0.15f, 1.05f, -0.56f}, {0.45f, 0.04f, 0.03f}, kWhite, {0, 0, 35});
        b.Part(Shape::box, {0.15f, 0.9f, -0.56f}, {0.4f, 0.04f, 0.03f}, kWhite, {0, 0, -25});
    } else {
        const double t = now / 4.0;
        const auto scene = static_cast<size_t>(static_cast<int64_t>(std::floor(t)) & 3);
        const vec3 pic = glm::mix(kPictures[scene], kPictures[(scene + 1) & 3],
                                  glm::smoothstep(0.85f, 1.0f, static_cast<float>(t - std::floor(t))));
        b.Part(Shape::box, {0.0f, 0.95f, -0.52f}, {0.86f, 0.76f, 0.06f}, pic);
        b.Part(Shape::box, {0.22f, 0.8f, -0.56f}, {0.18f, 0.12f, 0.02f}, Lighter(pic, 0.6f));
    }
    if (grade == 1) {
        b.PartM(Shape::cylinder, {-0.1f, 1.7f, 0.0f}, {0.02f, 0.32f, 0.02f}, kChrome, {0, 0, 25});
        b.PartM(Shape::cylinder, {0.1f, 1.7f, 0.0f}, {0.02f, 0.32f, 0.02f}, kChrome, {0, 0, -25});
    }
    b.Debris(main);
}

void Table(Builder& b, const vec3& main, int grade) {
    const vec3 legs = Shade(main, 0.7f);
    if (b.Broken()) {
        // The top fallen off its legs, one leg snapped under it, the plate on the floor.
        b.OwnWreck();
        for (float z : {-0.4f, 0.4f})
            b.PartM(Shape::box, {0.42f, 0.44f, z}, {0.07f, 0.88f * b.size.y, 0.07f}, legs);
        b.PartM(Shape::box, {-0.42f, 0.44f, 0.4f}, {0.07f, 0.88f * b.size.y, 0.07f}, legs);
        b.PartM(Shape::box, {-0.6f, 0.05f, -0.3f}, {0.07f, 0.07f, 0.88f * b.size.y}, legs, {0, 25, 0});
        b.Part(Shape::box, {-0.12f, 0.28f, 0.0f}, {1.06f, 0.1f, 1.06f}, main, {0, 0, 28});
        b.PartM(Shape::cylinder, {-0.7f, 0.02f, 0.45f}, {0.26f, 0.02f, 0.26f}, kWhite);
        b.Debris(main);
        return;
    }
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.4f, 0.4f})
            b.PartM(Shape::box, {x, 0.44f, z}, {0.07f, 0.88f * b.size.y, 0.07f}, legs);
    b.Part(Shape::box, {0.0f, 0.93f, 0.0f}, {1.06f, 0.1f, 1.06f}, main);
    b.PartM(Shape::cylinder, {-0.15f, 0.99f, -0.1f}, {0.26f, 0.02f, 0.26f}, kWhite);
    if (grade >= 2)
        b.PartM(Shape::cylinder, {0.25f, 1.05f, 0.15f}, {0.09f, 0.1f, 0.09f}, {0.9f, 0.35f, 0.3f});
    if (grade >= 3) b.PartM(Shape::sphere, {-0.15f, 1.03f, -0.1f}, {0.1f, 0.07f, 0.1f}, {0.95f, 0.75f, 0.3f});
    b.Debris(main);
}

// A bookcase against a wall: its open front faces -x (into the cell). Its
// ends are posts and it has no top, so the books show from the camera.
void Shelf(Builder& b, const vec3& main, int grade) {
    b.Part(Shape::box, {0.45f, 0.5f, 0.0f}, {0.1f, 1.0f, 1.0f}, Shade(main, 0.8f));
    for (float z : {-0.47f, 0.47f}) b.Part(Shape::box, {-0.45f, 0.5f, z}, {0.1f, 1.0f, 0.06f}, main);
    b.Part(Shape::box, {0.0f, 0.5f, 0.47f}, {1.0f, 1.0f, 0.06f}, main);
    const int shelves = 2 + grade;
    if (b.Broken()) {
        // The shelves down and the books spilt across the floor before it.
        b.OwnWreck();
        b.Part(Shape::box, {0.0f, 0.04f, 0.0f}, {0.96f, 0.03f, 0.92f}, main);
        b.Part(Shape::box, {0.05f, 0.3f, 0.05f}, {0.96f, 0.03f, 0.92f}, main, {0, 0, 30});
        for (int k = 0; k < shelves + 1; ++k) {
            const float f = static_cast<float>(k);
            b.Part(Shape::box, {-0.75f - 0.18f * static_cast<float>(k % 2), 0.03f, -0.4f + 0.22f * f},
                   {0.3f, 0.06f, 0.22f}, kBooks[static_cast<size_t>(k) % 4], {0, 25.0f + 40.0f * f, 0});
        }
        b.Debris(main);
        return;
    }
    for (int s = 0; s < 3; ++s) {
        const float y = 0.04f + 0.31f * static_cast<float>(s);
        b.Part(Shape::box, {0.0f, y, 0.0f}, {0.96f, 0.03f, 0.92f}, main);
        for (int k = 0; k < 2 && s * 2 + k < shelves * 2 - 2; ++k) {
            const float h = 0.16f + 0.03f * static_cast<float>((s + k) % 3);
            b.Part(Shape::box, {-0.05f, y + 0.015f + h * 0.5f, -0.2f + 0.38f * static_cast<float>(k)},
                   {0.7f, h, 0.3f}, kBooks[static_cast<size_t>(s + k) % 4]);
        }
    }
    b.Debris(main);
}

void Washer(Builder& b, const vec3& main) {
    b.Part(Shape::box, {0.0f, 0.48f, 0.0f}, {0.96f, 0.96f, 0.96f}, main);
    b.Part(Shape::box, {0.0f, 0.87f, -0.49f}, {0.9f, 0.14f, 0.03f}, {0.35f, 0.6f, 0.95f});
    b.PartM(Shape::cylinder, {0.3f, 0.87f, -0.51f}, {0.1f, 0.04f, 0.1f}, kWhite, {90, 0, 0});
    b.Part(Shape::cylinder, {0.0f, 0.42f, -0.5f}, {0.62f, 0.04f, 0.62f}, kChrome, {90, 0, 0});
    b.Part(Shape::cylinder, {0.0f, 0.42f, -0.52f}, {0.48f, 0.03f, 0.48f}, b.Broken() ? kDark : kGlass,
           {90, 0, 0});
    b.Debris(main);
}

// A stall against the back wall: tiles, a tray on the floor in front, a pipe and a head.
void Shower(Builder& b, const vec3& main) {
    b.Part(Shape::box, {0.0f, 0.5f, 0.3f}, {1.0f, 1.0f, 0.4f}, main);
    const float x = 0.3f * b.size.x, top = 0.95f * b.size.y;
    b.PartInFront(Shape::box, {0.0f, 0.01f, 0.45f}, {b.size.x, 0.02f, 0.9f}, Lighter(main, 0.5f));
    b.PartM(Shape::cylinder, {0.3f, 0.6f, 0.0f}, {0.05f, 0.8f * b.size.y, 0.05f}, kChrome);
    b.PartInFront(Shape::box, {x, top, 0.15f}, {0.05f, 0.04f, 0.35f}, kChrome);
    b.PartInFront(Shape::cylinder, {x, top - 0.03f, 0.32f}, {0.24f, 0.05f, 0.24f}, kChrome);
    b.PartM(Shape::cylinder, {-0.3f, 0.5f, -0.05f}, {0.08f, 0.04f, 0.08f}, {0.95f, 0.35f, 0.3f}, {90, 0, 0});
    b.Debris(main);
}

void Stove(Builder& b, const vec3& main) {
    b.Part(Shape::box, {0.0f, 0.45f, 0.0f}, {1.0f, 0.9f, 1.0f}, main);
    b.Part(Shape::box, {0.0f, 0.92f, 0.0f}, {1.02f, 0.06f, 1.02f}, kDark);
    b.Part(Shape::box, {0.0f, 0.42f, -0.505f}, {0.8f, 0.5f, 0.02f}, {0.25f, 0.22f, 0.22f});
    b.Part(Shape::box, {0.0f, 0.72f, -0.52f}, {0.7f, 0.04f, 0.03f}, kChrome);
    const int burners = std::clamp(static_cast<int>(std::lround(b.size.x / 0.6f)), 2, 4);
    for (int i = 0; i < burners; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(burners) - 0.5f;
        b.PartM(Shape::cylinder, {x, 0.96f, 0.05f}, {0.28f, 0.02f, 0.28f}, {0.35f, 0.35f, 0.38f});
        if (i % 2 == 0)
            b.PartM(Shape::cylinder, {x, 1.09f, 0.05f}, {0.3f, 0.24f, 0.3f},
                    i == 0 ? vec3(0.85f, 0.3f, 0.25f) : kChrome);
        b.PartM(Shape::cylinder, {x, 0.82f, -0.52f}, {0.07f, 0.03f, 0.07f}, kWhite, {90, 0, 0});
    }
    b.Debris(main);
}

void SewingMachine(Builder& b, const vec3& main) {
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.42f, 0.42f})
            b.PartM(Shape::box, {x, 0.26f, z}, {0.06f, 0.52f * b.size.y, 0.06f}, kWoodDark);
    b.Part(Shape::box, {0.0f, 0.55f, 0.0f}, {1.0f, 0.06f, 1.0f}, kWood);
    b.Part(Shape::box, {0.0f, 0.62f, 0.05f}, {0.75f, 0.08f, 0.42f}, main);
    b.Part(Shape::box, {0.27f, 0.8f, 0.05f}, {0.16f, 0.32f, 0.3f}, main);
    b.Part(Shape::box, {0.0f, 0.95f, 0.05f}, {0.7f, 0.12f, 0.26f}, main);
    b.Part(Shape::box, {-0.3f, 0.83f, 0.05f}, {0.14f, 0.22f, 0.24f}, main);
    b.PartM(Shape::cylinder, {0.41f, 0.92f, 0.05f}, {0.2f, 0.04f, 0.2f}, kChrome, {0, 0, 90});
    b.PartM(Shape::cylinder, {0.1f, 1.05f, 0.05f}, {0.06f, 0.1f, 0.06f}, {0.95f, 0.3f, 0.3f});
    b.Part(Shape::box, {-0.2f, 0.59f, -0.22f}, {0.42f, 0.02f, 0.4f}, kOrange);
    b.Debris(main);
}

void Desk(Builder& b, const vec3& main) {
    b.Part(Shape::box, {0.0f, 0.94f, 0.0f}, {1.0f, 0.08f, 1.0f}, main);
    b.Part(Shape::box, {0.32f, 0.45f, 0.0f}, {0.32f, 0.9f, 0.92f}, Shade(main, 0.8f));
    for (float y : {0.25f, 0.6f}) b.Part(Shape::box, {0.32f, y, -0.47f}, {0.06f, 0.03f, 0.02f}, kChrome);
    b.Part(Shape::box, {-0.47f, 0.45f, 0.0f}, {0.05f, 0.9f, 0.92f}, Shade(main, 0.8f));
    b.Part(Shape::box, {-0.05f, 1.05f, 0.25f}, {0.06f, 0.14f, 0.1f}, kDark);
    b.Part(Shape::box, {-0.05f, 1.32f, 0.22f}, {0.36f, 0.46f, 0.06f}, kDark);
    b.Part(Shape::box, {-0.05f, 1.33f, 0.185f}, {0.31f, 0.38f, 0.01f}, b.Broken() ? kDark : kGlass);
    b.Part(Shape::box, {-0.05f, 0.99f, -0.18f}, {0.3f, 0.02f, 0.16f}, kWhite);
    b.Part(Shape::box, {0.3f, 0.985f, -0.1f}, {0.14f, 0.01f, 0.24f}, {1.0f, 1.0f, 0.95f}, {0, 12, 0});
    b.Debris(main);
}

void Cart(Builder& b, const vec3& main) {
    b.Part(Shape::box, {0.0f, 0.55f, 0.0f}, {0.9f, 0.55f, 0.9f}, main);
    for (float x : {-0.4f, 0.4f})
        for (float z : {-0.36f, 0.36f})
            b.PartM(Shape::cylinder, {x, 0.1f, z}, {0.06f, 0.16f, 0.16f}, kDark, {0, 0, 90});
    for (float x : {-0.42f, 0.42f}) b.PartM(Shape::box, {x, 0.95f, 0.44f}, {0.04f, 0.35f, 0.04f}, kChrome);
    b.PartM(Shape::box, {0.0f, 1.13f, 0.44f}, {0.8f * b.size.x, 0.05f, 0.05f}, kChrome);
    b.Part(Shape::cylinder, {-0.2f, 0.98f, -0.15f}, {0.42f, 0.32f, 0.52f}, {0.98f, 0.82f, 0.2f});
    b.PartM(Shape::cylinder, {0.25f, 1.3f, -0.1f}, {0.04f, 1.0f, 0.04f}, kWood, {0, 0, -12});
    b.Debris(main);
}

// A storage rack of folded clothes.
void Rack(Builder& b, const vec3& main) {
    for (float x : {-0.48f, 0.48f})
        for (float z : {-0.42f, 0.42f})
            b.PartM(Shape::box, {x, 0.5f, z}, {0.05f, b.size.y, 0.05f}, Shade(main, 0.8f));
    for (int s = 0; s < 3; ++s) {
        const float y = 0.05f + 0.36f * static_cast<float>(s);
        b.Part(Shape::box, {0.0f, y, 0.0f}, {1.0f, 0.03f, 1.0f}, main);
        for (int k = 0; k < 4; ++k) {
            const float x = -0.36f + 0.24f * static_cast<float>(k);
            b.Part(Shape::box, {x, y + 0.09f, 0.0f}, {0.18f, 0.14f, 0.7f}, kOrange);
            b.Part(Shape::box, {x, y + 0.09f, 0.0f}, {0.185f, 0.145f, 0.12f}, kWhite);
        }
    }
    b.Debris(main);
}

// Food crates, one on another, fruit on top.
void Crates(Builder& b, const vec3& main) {
    b.Part(Shape::box, {-0.25f, 0.3f, 0.0f}, {0.48f, 0.6f, 0.9f}, main);
    b.Part(Shape::box, {0.26f, 0.25f, 0.04f}, {0.46f, 0.5f, 0.84f}, Lighter(main, 0.2f));
    b.Part(Shape::box, {-0.2f, 0.8f, 0.0f}, {0.42f, 0.4f, 0.76f}, Lighter(main, 0.1f));
    for (float y : {0.15f, 0.45f})
        b.Part(Shape::box, {-0.25f, y, -0.455f}, {0.49f, 0.07f, 0.02f}, Shade(main, 0.7f));
    b.Part(Shape::box, {0.26f, 0.3f, -0.385f}, {0.47f, 0.07f, 0.02f}, Shade(main, 0.7f));
    const vec3 fruit[] = {{0.9f, 0.25f, 0.2f}, {0.98f, 0.6f, 0.15f}, {0.5f, 0.8f, 0.3f}};
    for (int i = 0; i < 3; ++i)
        b.PartM(Shape::sphere,
                {0.14f + 0.12f * static_cast<float>(i), 0.55f, -0.1f + 0.1f * static_cast<float>(i % 2)},
                vec3(0.16f), fruit[i]);
    b.Debris(main);
}

void Bin(Builder& b, const vec3& main) {
    b.Part(Shape::cylinder, {0.0f, 0.45f, 0.0f}, {0.94f, 0.9f, 0.94f}, main);
    for (float y : {0.3f, 0.65f})
        b.Part(Shape::cylinder, {0.0f, y, 0.0f}, {0.98f, 0.05f, 0.98f}, Lighter(main, 0.25f));
    b.Part(Shape::cylinder, {0.0f, 0.92f, 0.0f}, {1.04f, 0.06f, 1.04f}, Lighter(main, 0.35f));
    b.Part(Shape::cylinder, {0.0f, 0.955f, 0.0f}, {0.8f, 0.02f, 0.8f}, kDark);
}

}  // namespace

float PropRadius(const glm::vec3& size) {
    // Parts reach out to about twice the unit box (a shower's tray, a bed's headboard).
    return glm::length(size) * 1.2f + 0.3f;
}

void EmitProp(const engine::PropLook& look, const glm::mat4& world, double now, DrawList& out) {
    Builder b(look, world, out);
    const vec3 main(look.color);
    const int grade = std::clamp(look.grade, 1, 3);
    switch (look.prop) {
        case Prop::bed:
            Bed(b, main, grade);
            break;
        case Prop::toilet:
            Toilet(b, main, grade);
            break;
        case Prop::tv:
            Television(b, main, grade, now);
            break;
        case Prop::table:
            Table(b, main, grade);
            break;
        case Prop::shelf:
            Shelf(b, main, grade);
            break;
        case Prop::washer:
            Washer(b, main);
            break;
        case Prop::shower:
            Shower(b, main);
            break;
        case Prop::stove:
            Stove(b, main);
            break;
        case Prop::sewingMachine:
            SewingMachine(b, main);
            break;
        case Prop::desk:
            Desk(b, main);
            break;
        case Prop::cart:
            Cart(b, main);
            break;
        case Prop::rack:
            Rack(b, main);
            break;
        case Prop::crates:
            Crates(b, main);
            break;
        case Prop::bin:
            Bin(b, main);
            break;
    }
    if (look.castShadow && look.color.a >= 0.999f) {
        const float sx = glm::length(vec3(world[0])) * look.size.x,
                    sz = glm::length(vec3(world[2])) * look.size.z;
        out.shadows.push_back({world[3].x, world[3].z, 0.62f * std::max(sx, sz) + 0.05f, 0.3f});
    }
}

}  // namespace render
