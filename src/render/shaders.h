#pragma once
// GLSL ES 3.00 sources of every program the renderer uses.

namespace render::shaders {

// Scene: instanced primitives, flat-shaded with one directional light, lit per vertex.
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// Planes and discs: floor tiles per pixel.
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
// Planes and discs away from the floor: colour only.
extern const char* const kPlainFragment;

// Soft round ground shadows, instanced quads.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

// Interface: screen-space quads; rounded boxes, rings with fills, SDF text.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace render::shaders
