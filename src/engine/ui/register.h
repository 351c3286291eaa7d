#pragma once
// Registration of the engine's interface, animation and look components for
// the scene loader, template copies and the inspector: each under its class
// name with its designer fields.
namespace engine {

class ComponentRegistry;

// RectWidget, TextWidget, ImageWidget, ButtonWidget, ScrollbarWidget,
// HorizontalLayoutWidget, Canvas, Camera, Joystick.
void RegisterUiComponents(ComponentRegistry& registry);
// Animator.
void RegisterAnimComponents(ComponentRegistry& registry);
// MeshLook, FigureLook, ParticleBurst.
void RegisterLookComponents(ComponentRegistry& registry);

}  // namespace engine
