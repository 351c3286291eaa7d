/*
 * Ties component class names and field names to C++ members, which is how text in a scene reaches
 * typed fields. Each Register call starts a chain in which Field binds a name to a member pointer,
 * and a Range or OneOf right after it qualifies that field. The order inside a chain therefore
 * carries meaning, while the two functions share no state beyond the registry passed in. Public
 * members that are run-time state, such as a button's pressed flag, are left out of the chains.
 */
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
    // Access is checked where a member pointer is formed, so this friend can form it and the
    // registration below can use it freely. Writes through it bypass SetFillAmount, so the stored
    // number may lie outside 0..1 until fillAmount() clamps it.
    static constexpr float ImageWidget::*kFill = &ImageWidget::fill;
    // A write through this pointer bypasses SetValue, so loading a scroll position does not fire
    // onValueChanged.
    static constexpr float ScrollbarWidget::*kScrollValue = &ScrollbarWidget::fraction;
};

void RegisterUiComponents(ComponentRegistry& registry) {
    // Anchors and pivot are fractions, and the range beyond 0..1 lets them lie outside the
    // rectangle: on a parent 200 units wide, an anchor x of 1.5 marks 300.
    registry.Register<RectWidget>("RectWidget")
        .Field("anchorMin", &RectWidget::anchorMin)
        .Range(-10, 10)
        .Field("anchorMax", &RectWidget::anchorMax)
        .Range(-10, 10)
        .Field("pivot", &RectWidget::pivot)
        .Range(-10, 10)
        .Field("anchoredPosition", &RectWidget::anchoredPosition)
        .Field("sizeDelta", &RectWidget::sizeDelta);
    registry.Register<TextWidget>("TextWidget")
        .Field("text", &TextWidget::text)
        .Field("fontSize", &TextWidget::fontSize)
        .Range(1, 1000)
        .Field("color", &TextWidget::color)
        .Range(0, 1)
        .Field("alignment", &TextWidget::alignment);
    // The scene's name "fillAmount" differs from the member `fill`. It has no Range because the
    // getter does the clamping.
    registry.Register<ImageWidget>("ImageWidget")
        .Field("color", &ImageWidget::color)
        .Range(0, 1)
        .Field("sprite", &ImageWidget::sprite)
        .Field("fillMethod", &ImageWidget::fillMethod)
        .Field("fillAmount", RegistryAccess::kFill);
    registry.Register<ButtonWidget>("ButtonWidget").Field("interactable", &ButtonWidget::interactable);
    registry.Register<ScrollbarWidget>("ScrollbarWidget")
        .Field("value", RegistryAccess::kScrollValue)
        .Range(0, 1)
        .Field("size", &ScrollbarWidget::size)
        .Range(0, 10000);
    registry.Register<HorizontalLayoutWidget>("HorizontalLayoutWidget")
        .Field("spacing", &HorizontalLayoutWidget::spacing)
        .Field("paddingLeft", &HorizontalLayoutWidget::paddingLeft);
    // The lower bound of worldScale stays above zero so that a world-space canvas keeps a size: at
    // 0.01, a widget 100 units wide spans 1 world unit.
    registry.Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Range(-32768, 32767)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Range(1, 100000)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Range(0, 1)
        .Field("worldScale", &Canvas::worldScale)
        .Range(1e-05, 1000)
        .Field("pointWhenOffscreen", &Canvas::pointWhenOffscreen);
    // The limits stay off degenerate projections: a view angle of 180 degrees has no finite
    // half-angle tangent, and a zero near distance or zero orthographic size would collapse the
    // matrix.
    registry.Register<Camera>("Camera")
        .Field("projection", &Camera::projection)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Range(1, 179)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Range(0.001, 100000)
        .Field("nearClip", &Camera::nearClip)
        .Range(0.0001, 10000)
        .Field("farClip", &Camera::farClip)
        .Range(0.001, 1e+06)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Range(0, 1);
    // The dead zone shares the scale of a deflection, whose length is at most 1: with 0.2, a
    // deflection of (0.1, 0.1) has length 0.14 and reads as zero.
    registry.Register<Joystick>("Joystick")
        .Field("handleRange", &Joystick::handleRange)
        .Range(0, 10000)
        .Field("deadZone", &Joystick::deadZone)
        .Range(0, 1);
}

void RegisterLookComponents(ComponentRegistry& registry, std::vector<std::string> figureKinds) {
    registry.Register<MeshLook>("MeshLook")
        .Field("shape", &MeshLook::shape)
        .Field("size", &MeshLook::size)
        .Range(0, 10000)
        .Field("offset", &MeshLook::offset)
        .Field("color", &MeshLook::color)
        .Range(0, 1)
        .Field("castShadow", &MeshLook::castShadow);
    registry.Register<PropLook>("PropLook")
        .Field("prop", &PropLook::prop)
        .Field("size", &PropLook::size)
        .Range(0.01, 100)
        .Field("color", &PropLook::color)
        .Range(0, 1)
        .Field("grade", &PropLook::grade)
        .Range(1, 3)
        .Field("broken", &PropLook::broken)
        .Field("castShadow", &PropLook::castShadow);
    // The chain is held in a variable so that the kind restriction can be added conditionally in
    // the middle of it.
    auto figure = registry.Register<FigureLook>("FigureLook");
    figure.Field("kind", &FigureLook::kind);
    // This has to come before the next Field call, since it qualifies `kind`. An empty list means
    // no restriction, not that every kind is refused. The list is moved out and must not be read
    // afterwards.
    if (!figureKinds.empty()) figure.OneOf(std::move(figureKinds), "look kind");
    figure.Field("bodyColor", &FigureLook::bodyColor)
        .Range(0, 1)
        .Field("legColor", &FigureLook::legColor)
        .Range(0, 1)
        .Field("skinColor", &FigureLook::skinColor)
        .Range(0, 1)
        .Field("hatColor", &FigureLook::hatColor)
        .Range(0, 1)
        .Field("height", &FigureLook::height)
        .Range(0.01, 100);
    registry.Register<ParticleBurst>("ParticleBurst")
        .Field("color", &ParticleBurst::color)
        .Range(0, 1)
        .Field("count", &ParticleBurst::count)
        .Range(0, 1000)
        .Field("duration", &ParticleBurst::duration)
        .Range(0, 60)
        .Field("speed", &ParticleBurst::speed)
        .Range(0, 1000);
    registry.Register<StandInLook>("StandInLook").Field("subject", &StandInLook::subject);
}

}  // namespace engine
