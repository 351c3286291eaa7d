#include "engine/ui/register.h"

#include <utility>

#include "engine/camera/camera.h"
#include "engine/core/registry.h"
#include "engine/look/look.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"

namespace engine {

// Hands the registration the private members whose writes are checked
// through setters at run time.
class RegistryAccess {
public:
    static constexpr float ImageWidget::*kFill = &ImageWidget::fill;
    static constexpr float ScrollbarWidget::*kScrollValue = &ScrollbarWidget::fraction;
};

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectWidget>("RectWidget")
        .Field("anchorMin", &RectWidget::anchorMin)
        .Field("anchorMax", &RectWidget::anchorMax)
        .Field("pivot", &RectWidget::pivot)
        .Field("anchoredPosition", &RectWidget::anchoredPosition)
        .Field("sizeDelta", &RectWidget::sizeDelta);
    registry.Register<TextWidget>("TextWidget")
        .Field("text", &TextWidget::text)
        .Field("fontSize", &TextWidget::fontSize)
        .Field("color", &TextWidget::color)
        .Field("alignment", &TextWidget::alignment);
    registry.Register<ImageWidget>("ImageWidget")
        .Field("color", &ImageWidget::color)
        .Field("sprite", &ImageWidget::sprite)
        .Field("fillMethod", &ImageWidget::fillMethod)
        .Field("fillAmount", RegistryAccess::kFill);
    registry.Register<ButtonWidget>("ButtonWidget").Field("interactable", &ButtonWidget::interactable);
    registry.Register<ScrollbarWidget>("ScrollbarWidget")
        .Field("value", RegistryAccess::kScrollValue)
        .Field("size", &ScrollbarWidget::size);
    registry.Register<HorizontalLayoutWidget>("HorizontalLayoutWidget")
        .Field("spacing", &HorizontalLayoutWidget::spacing)
        .Field("paddingLeft", &HorizontalLayoutWidget::paddingLeft);
    registry.Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("worldScale", &Canvas::worldScale)
        .Field("pointWhenOffscreen", &Canvas::pointWhenOffscreen);
    registry.Register<Camera>("Camera")
        .Field("projection", &Camera::projection)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundColor", &Camera::backgroundColor);
    registry.Register<Joystick>("Joystick")
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone);
}

void RegisterLookComponents(ComponentRegistry& registry, std::vector<std::string> figureKinds) {
    registry.Register<MeshLook>("MeshLook")
        .Field("shape", &MeshLook::shape)
        .Field("size", &MeshLook::size)
        .Field("offset", &MeshLook::offset)
        .Field("color", &MeshLook::color)
        .Field("castShadow", &MeshLook::castShadow);
    auto figure = registry.Register<FigureLook>("FigureLook");
    figure.Field("kind", &FigureLook::kind);
    if (!figureKinds.empty()) figure.OneOf(std::move(figureKinds), "look kind");
    figure.Field("bodyColor", &FigureLook::bodyColor)
        .Field("legColor", &FigureLook::legColor)
        .Field("skinColor", &FigureLook::skinColor)
        .Field("hatColor", &FigureLook::hatColor)
        .Field("height", &FigureLook::height);
    registry.Register<ParticleBurst>("ParticleBurst")
        .Field("color", &ParticleBurst::color)
        .Field("count", &ParticleBurst::count)
        .Field("duration", &ParticleBurst::duration)
        .Field("speed", &ParticleBurst::speed);
    registry.Register<StandInLook>("StandInLook").Field("subject", &StandInLook::subject);
}

}  // namespace engine
