#pragma once
// Characters as figures of primitives (legs, body, head, arms, headwear),
// posed procedurally. The pose blends towards what the animator asks for, so
// a figure that starts or stops walking eases in and out instead of snapping.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/handle.h"
#include "engine/look/look.h"
#include "render/draw_list.h"
#include "render/figure_style.h"

namespace render {

// What the animator asks of a figure this frame.
struct FigureInput {
    bool move = false;
    bool handsUp = false;
    bool stack = false;
    bool cleaning = false;
    float gestureAge = -1.0f;  // seconds since a trigger fired; < 0: none
    bool frozen = false;       // the animator is disabled: hold the pose
};

// Reads the Animator on `object` (parameters "Move", "HandsUp", "Stack",
// "Cleaning"; the latest fire of any trigger); a figure without one stands idle.
FigureInput ReadFigureInput(const engine::GameObject& object, double now);

// Blended pose weights of one figure, carried between frames.
struct FigureBlend {
    float move = 0.0f;
    float handsUp = 0.0f;
    float stack = 0.0f;
    float cleaning = 0.0f;
    float walkPhase = 0.0f;  // radians of the walk cycle
    float idlePhase = 0.0f;  // per-figure offset so a crowd does not breathe in step
};

// Advances `blend` towards `input` over `dt` seconds.
void StepFigureBlend(FigureBlend& blend, const FigureInput& input, float dt);

// Appends the figure's parts in `style`, posed by `blend` and `gestureAge`, at
// the object's world matrix `world` (feet at its origin, facing +z), plus its shadow.
void EmitFigure(const engine::FigureLook& look, FigureStyle style, const FigureBlend& blend, float gestureAge,
                const glm::mat4& world, DrawList& out);

// Per-figure blends and styles indexed by the look component's handle; a
// recycled slot (new generation) starts afresh. Grows only when new handles appear.
class FigureBlendCache {
public:
    FigureBlend& For(engine::HandleId id);
    // The style `look` names, read once per figure (call after For).
    FigureStyle StyleOf(engine::HandleId id, const engine::FigureLook& look);

private:
    struct Entry {
        uint32_t generation = 0;
        FigureBlend blend;
        FigureStyle style = FigureStyle::plain;
        bool styled = false;
    };
    std::vector<Entry> entries;
};

}  // namespace render
