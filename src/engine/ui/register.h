#pragma once
// Registration of the engine's interface, animation and look components for
// the scene loader, template copies and the inspector: each under its class
// name with its designer fields.
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;

// RectWidget, TextWidget, ImageWidget, ButtonWidget, ScrollbarWidget,
// HorizontalLayoutWidget, Canvas, Camera, Joystick.
void RegisterUiComponents(ComponentRegistry& registry);
// Animator.
void RegisterAnimComponents(ComponentRegistry& registry);
// MeshLook, FigureLook, ParticleBurst, StandInLook. `figureKinds`, when
// given, are the only FigureLook kinds a scene may name (the game knows its
// characters; the engine does not).
void RegisterLookComponents(ComponentRegistry& registry, std::vector<std::string> figureKinds = {});

}  // namespace engine
