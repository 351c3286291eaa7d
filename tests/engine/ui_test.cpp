// Interface widgets, camera mapping and the on-screen joystick.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/epsilon.hpp>

#include "engine/camera/camera.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/scene/scene_parts.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/register.h"
#include "engine/ui/widgets.h"

using namespace engine;

namespace {

// NaN compares false with everything, so a clamp built on plain comparisons can let it through.
// The fill, scroll and joystick tests feed it in and expect zero back.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Both components must differ by less than eps. A NaN component makes the result false, so a
// broken calculation cannot pass as close enough.
bool Near(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

class UiTest : public ::testing::Test {
protected:
    VirtualClock clock;
    // The world is built from the clock, so the clock has to stay declared above it: members are
    // initialised in declaration order and destroyed in reverse.
    World world{clock, AddSceneParts};
};

// The size is the anchor span times the parent size plus sizeDelta, and the pivot point sits at
// its anchor position plus anchoredPosition, with y pointing up. For the centred case the anchor
// point is (500, 350), the offset moves it to (510, 370), and a 100 x 50 box around that starts at
// (460, 345). In the stretched case the anchors span 800 x 600, so a sizeDelta of (-20, -40)
// leaves 780 x 560.
TEST(RectWidgetTest, ComputesRectFromAnchorsPivotAndSize) {
    const UiRect parent{{100, 50}, {900, 650}};  // 800 x 600
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        glm::vec2 min, max;
    };
    const Case cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {460, 345},
         {560, 395}},
        {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 70}, {890, 630}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {40, 30}, {105, 615}, {145, 645}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {100, 60}, {900, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectWidget w;
        w.anchorMin = c.anchorMin;
        w.anchorMax = c.anchorMax;
        w.pivot = c.pivot;
        w.anchoredPosition = c.anchoredPosition;
        w.sizeDelta = c.sizeDelta;
        UiRect r = w.ComputeRect(parent);
        EXPECT_TRUE(Near(r.min, c.min)) << r.min.x << "," << r.min.y;
        EXPECT_TRUE(Near(r.max, c.max)) << r.max.x << "," << r.max.y;
    }
}

TEST_F(UiTest, RectResolvesThroughParentsAndConvertsToPixels) {
    GameObject* root = world.CreateObject("Canvas");
    auto* rootRect = root->AddComponent<RectWidget>();
    rootRect->anchorMin = {0, 0};
    rootRect->anchorMax = {1, 1};
    rootRect->sizeDelta = {0, 0};
    GameObject* panel = world.CreateObject("Panel", root);
    auto* panelRect = panel->AddComponent<RectWidget>();
    panelRect->anchorMin = panelRect->anchorMax = {1, 1};  // top-right corner
    panelRect->pivot = {1, 1};
    panelRect->sizeDelta = {200, 100};

    // The root stretches over the whole 1080 x 1920 canvas, so the panel's anchor and pivot both
    // land on (1080, 1920) and its size extends left and down from there.
    UiRect r = panelRect->ResolveRect({1080, 1920});
    EXPECT_TRUE(Near(r.min, {880, 1820}));
    EXPECT_TRUE(Near(r.max, {1080, 1920}));
    // At half scale on a 540 x 960 screen the panel is the top-right 100 x 50 pixels.
    UiRect px = r.ToPixelsYDown(0.5f, 960);
    // Flipping y swaps the roles of the vertical edges: the canvas top, 1920, becomes 960 - 1920 *
    // 0.5 = 0 and turns into the minimum, while 1820 becomes 50 and turns into the maximum.
    EXPECT_TRUE(Near(px.min, {440, 0}));
    EXPECT_TRUE(Near(px.max, {540, 50}));
}

TEST(CanvasTest, ScaleFollowsReferenceResolution) {
    Canvas canvas;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({1234, 777}), 1.0f) << "no reference: one unit per pixel";
    canvas.referenceResolution = {1080, 1920};
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({540, 960}), 0.5f);
    // The canvas size is the screen size divided by the scale, so 540 / 0.5 gives back the
    // reference width.
    EXPECT_TRUE(Near(canvas.CanvasSize({540, 960}), {1080, 1920}));
    // At 1 only the height counts: 960 / 1920 = 0.5, although the width alone would give 2160 /
    // 1080 = 2.
    canvas.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor({2160, 960}), 0.5f);
    // Halfway, the two ratios blend geometrically, not arithmetically: 2 and 0.5 cancel out to 1,
    // where a plain average would give 1.25.
    canvas.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas.ScaleFactor({2160, 960}), 1.0f, 1e-5f);
    // A world space canvas takes no size from the screen, so the result is zero even with a
    // reference resolution set.
    canvas.renderMode = CanvasRenderMode::worldSpace;
    EXPECT_TRUE(Near(canvas.CanvasSize({540, 960}), {0, 0}));
}

TEST_F(UiTest, HorizontalLayoutPlacesActiveChildrenLeftToRight) {
    GameObject* row = world.CreateObject("Row");
    auto* rowRect = row->AddComponent<RectWidget>();
    rowRect->anchorMin = rowRect->anchorMax = rowRect->pivot = {0, 0};
    rowRect->sizeDelta = {500, 100};
    auto* layout = row->AddComponent<HorizontalLayoutWidget>();
    layout->spacing = 10;
    layout->paddingLeft = 5;

    const float widths[] = {100, 60, 50, 80};
    std::vector<RectWidget*> items;
    for (float w : widths) {
        GameObject* child = world.CreateObject("Item", row);
        auto* rect = child->AddComponent<RectWidget>();
        rect->sizeDelta = {w, 40};
        items.push_back(rect);
    }
    // A hidden child takes up neither its width nor a gap, so items 0 and 2 become neighbours.
    items[1]->gameObject().SetActive(false);
    items[3]->pivot = {0, 1};  // the pivot must not shift the placement

    // The returned width covers the visible children and the gaps between them, 250 here; the left
    // padding of 5 is not part of it.
    EXPECT_FLOAT_EQ(layout->Layout(), 100 + 10 + 50 + 10 + 80);
    const UiRect rowArea = rowRect->ResolveRect({1000, 1000});
    // Positions start at the padding: 5, then 5 + 100 + 10 = 115, then 115 + 50 + 10 = 175. The -1
    // only fills the slot of the hidden item, which the loop below skips.
    const float expectedLeft[] = {5, -1, 115, 175};
    for (size_t i : {0u, 2u, 3u}) {
        SCOPED_TRACE(i);
        UiRect r = items[i]->ComputeRect(rowArea);
        EXPECT_NEAR(r.min.x, expectedLeft[i], 1e-3f);
        EXPECT_NEAR(r.size().x, widths[i], 1e-3f);
        // The row is 100 high and the items 40, which leaves 30 above and below. Item 3 has its
        // pivot at the top left and must still land here.
        EXPECT_NEAR(r.min.y, 30, 1e-3f) << "centred vertically";
        EXPECT_NEAR(r.max.y, 70, 1e-3f);
    }

    // Showing the hidden child again makes room for it in the next late update.
    items[1]->gameObject().SetActive(true);
    world.Frame(0.02f);
    // Item 2 moves from 115 to 185, the width of 60 plus one more gap, without a direct call to
    // Layout.
    EXPECT_NEAR(items[2]->ComputeRect(rowArea).min.x, 5 + 100 + 10 + 60 + 10, 1e-3f);
}

// Both setters store a value within 0 to 1, and NaN becomes 0. The comparison is exact because
// in-range input must come back unchanged.
TEST(WidgetClampTest, FillAmountAndScrollValueStayInRange) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f},
                          {1.0f, 1.0f},  {7.0f, 1.0f}, {kNaN, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        ImageWidget image;
        image.SetFillAmount(c.in);
        EXPECT_EQ(image.fillAmount(), c.out);
        ScrollbarWidget bar;
        bar.SetValue(c.in);
        EXPECT_EQ(bar.value(), c.out);
    }
}

TEST(WidgetClampTest, ScrollbarAnnouncesOnlyChanges) {
    ScrollbarWidget bar;
    std::vector<float> seen;
    Connection c = bar.onValueChanged.Listen([&](float v) { seen.push_back(v); });
    bar.SetValue(0.5f);
    bar.SetValue(0.5f);
    // The value is clamped before it is compared with the stored one, so 3 is announced as 1 and
    // the following SetValue(1) counts as no change.
    bar.SetValue(3.0f);
    bar.SetValue(1.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(UiTest, ClickReachesListenersOnlyWhenInteractableAndActive) {
    GameObject* parent = world.CreateObject("Window");
    GameObject* object = world.CreateObject("BuyButton", parent);
    auto* button = object->AddComponent<ButtonWidget>();
    int clicks = 0;
    Connection c = button->onClick.Listen([&] { ++clicks; });

    struct Case {
        const char* name;
        bool interactable, enabled, parentActive;
        bool delivered;
    };
    // After the ready row, each row switches off a single condition, so a failure points at the
    // check that was missed.
    const Case cases[] = {
        {"ready", true, true, true, true},
        {"not interactable", false, true, true, false},
        {"component disabled", true, false, true, false},
        {"window hidden", true, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        button->interactable = k.interactable;
        button->SetEnabled(k.enabled);
        // Only the parent is hidden here; the button's own object stays active, so the click has
        // to take the state of its ancestors into account.
        parent->SetActive(k.parentActive);
        // The counter runs on across the cases, so each one measures the difference.
        const int before = clicks;
        EXPECT_EQ(button->Click(), k.delivered);
        EXPECT_EQ(clicks - before, k.delivered ? 1 : 0);
    }
}

TEST_F(UiTest, SpawnedCopiesKeepDesignerValuesButNotListeners) {
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    world.registry = &registry;
    GameObject* tmpl = world.CreateTemplate("ButtonTemplate");
    auto* button = tmpl->AddComponent<ButtonWidget>();
    button->interactable = false;
    auto* image = tmpl->AddComponent<ImageWidget>();
    image->SetFillAmount(0.3f);
    int clicks = 0;
    Connection c = button->onClick.Listen([&] { ++clicks; });

    GameObject* copy = world.Instantiate(*tmpl);
    auto* copiedButton = copy->GetComponent<ButtonWidget>();
    ASSERT_NE(copiedButton, nullptr);
    EXPECT_FALSE(copiedButton->interactable);
    EXPECT_FLOAT_EQ(copy->GetComponent<ImageWidget>()->fillAmount(), 0.3f);
    // With the copy made interactable, a count of zero can only mean that the template's listener
    // was not carried over. Click still returns true, since its result does not depend on anyone
    // listening.
    copiedButton->interactable = true;
    EXPECT_TRUE(copiedButton->Click());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, RegisteredComponentsLoadTheirDesignerFields) {
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    RegisterLookComponents(registry);
    for (const char* name : {"RectWidget", "TextWidget", "ImageWidget", "ButtonWidget", "ScrollbarWidget",
                             "HorizontalLayoutWidget", "Canvas", "Camera", "Joystick", "MeshLook",
                             "FigureLook", "ParticleBurst"}) {
        // The lookup uses ASSERT because the pointer is dereferenced right after it.
        const ComponentType* type = registry.Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_NE(type->create, nullptr) << name;
        EXPECT_NE(type->copy, nullptr) << name;
    }

    std::vector<LoadError> errors;
    std::vector<PendingRef> pending;
    LoadContext ctx;
    ctx.file = "scene.json";
    // The context only points to these vectors, so they must outlive every LoadFields call that
    // uses it.
    ctx.errors = &errors;
    ctx.pending = &pending;

    const ComponentType* imageType = registry.Find("ImageWidget");
    auto image = imageType->create();
    LoadFields(
        image.get(), imageType->fields,
        Json::parse(R"({"sprite": "ring", "fillMethod": "radial", "fillAmount": 4, "color": [1, 0, 0, 1]})"),
        ctx, "ImageWidget");
    EXPECT_TRUE(errors.empty());
    // The cast holds because the object came from the create function registered under
    // ImageWidget.
    auto& img = static_cast<ImageWidget&>(*image);
    EXPECT_EQ(img.sprite, "ring");
    EXPECT_EQ(img.fillMethod, FillMethod::radial);
    EXPECT_EQ(img.fillAmount(), 1.0f) << "out-of-range content reads clamped";

    const ComponentType* cameraType = registry.Find("Camera");
    auto camera = cameraType->create();
    LoadFields(camera.get(), cameraType->fields, Json::parse(R"({"projection": "isometric"})"), ctx,
               "Camera");
    // The error list is shared with the image load above, which left it empty, so exactly one
    // entry belongs to the camera. ASSERT guards the errors[0] access below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].ToString().find("projection"), std::string::npos) << errors[0].ToString();
}

class CameraTest : public UiTest {
protected:
    // The initialiser runs after the UiTest base is constructed, so the world already exists. The
    // pose is left untouched, which puts the camera at the origin looking along +z.
    Camera* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
};

TEST_F(CameraTest, LookingAlongForwardShowsRightOnTheRightAndUpAtTheTop) {
    camera->fieldOfView = 90.0f;
    // The result holds pixels in x and y, with y growing downwards, and the distance along the
    // view direction in z.
    const glm::vec3 centre = camera->WorldToScreen({0, 0, 10}, 200, 100);
    EXPECT_NEAR(centre.x, 100, 1e-3f);
    EXPECT_NEAR(centre.y, 50, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);

    // 90 degrees vertical on a 2:1 screen: the top edge is at 45 degrees up.
    const glm::vec3 top = camera->WorldToScreen({0, 10, 10}, 200, 100);
    EXPECT_NEAR(top.y, 0, 1e-3f);
    const glm::vec3 right = camera->WorldToScreen({10, 0, 10}, 200, 100);
    // At depth 10 the view is 10 units high on each side and, at aspect 2, 20 units wide on each
    // side. So x = 10 lies halfway from the centre to the edge: 100 + 50.
    EXPECT_NEAR(right.x, 150, 1e-3f) << "+x is on the right";
    EXPECT_LT(camera->WorldToScreen({0, 0, -5}, 200, 100).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, FollowsTheCameraPoseWhereverItLooks) {
    Transform& t = camera->transform();
    t.SetPosition({3, 12, -8});
    t.LookAt({0, 0, 2});
    const glm::vec3 fwd = t.forward(), right = t.right(), up = t.up();
    // Whatever the pose, a point straight ahead must project to the screen centre with its
    // distance as depth.
    const glm::vec3 target = t.position() + fwd * 6.0f;
    const glm::vec3 c = camera->WorldToScreen(target, 1080, 1920);
    EXPECT_NEAR(c.x, 540, 1e-2f);
    EXPECT_NEAR(c.y, 960, 1e-2f);
    EXPECT_NEAR(c.z, 6, 1e-4f);
    EXPECT_GT(camera->WorldToScreen(target + right, 1080, 1920).x, 540 + 1);
    // Up in the world means a smaller pixel y. The one-pixel margin keeps rounding from passing as
    // movement.
    EXPECT_LT(camera->WorldToScreen(target + up, 1080, 1920).y, 960 - 1);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    camera->projection = CameraProjection::orthographic;
    camera->orthographicSize = 5;
    camera->transform().SetPosition({0, 0, -10});
    const glm::vec3 corner = camera->WorldToScreen({10, 5, 30}, 200, 100);  // aspect 2: half width 10
    EXPECT_NEAR(corner.x, 200, 1e-3f);
    EXPECT_NEAR(corner.y, 0, 1e-3f);
    // Depth is measured from the camera at z = -10, so 30 becomes 40; unlike in perspective, it
    // has no effect on x and y.
    EXPECT_NEAR(corner.z, 40, 1e-3f);
}

TEST(JoystickTest, InputIsClampedToUnitLength) {
    Joystick stick;
    stick.handleRange = 100;
    stick.SetInput({3, 4});
    // (3, 4) has length 5 and is scaled down to length 1, keeping its direction.
    EXPECT_TRUE(Near(stick.Direction(), {0.6f, 0.8f}));
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(stick.Vertical(), 0.8f);
    EXPECT_TRUE(Near(stick.HandleOffset(), {60, -80})) << "handle drawn up the screen";
    stick.SetInput({0.3f, -0.4f});
    // Input shorter than 1 passes through unscaled, so a half push stays a half push.
    EXPECT_TRUE(Near(stick.Direction(), {0.3f, -0.4f}));
    // One NaN component discards the whole input, including the valid y.
    stick.SetInput({kNaN, 1});
    EXPECT_TRUE(Near(stick.Direction(), {0, 0}));
    stick.deadZone = 0.2f;
    // The length is about 0.14, below the dead zone of 0.2, so the input reads as zero.
    stick.SetInput({0.1f, 0.1f});
    EXPECT_TRUE(Near(stick.Direction(), {0, 0}));
}

TEST(JoystickTest, DeactivateFreezesAndActivateShowsOnlyUnderAFinger) {
    Joystick stick;
    stick.SetPointer(true, {200, 1500});
    stick.SetInput({0, 1});
    EXPECT_TRUE(stick.BackgroundVisible());

    stick.DeactivateJoystick();
    EXPECT_FALSE(stick.IsActive());
    EXPECT_TRUE(Near(stick.Direction(), {0, 0}));
    EXPECT_TRUE(Near(stick.HandleOffset(), {0, 0}));
    EXPECT_FALSE(stick.BackgroundVisible());
    stick.SetInput({1, 0});  // the host keeps writing; nothing gets through
    EXPECT_TRUE(Near(stick.Direction(), {0, 0}));

    // No finger on the screen at activation: hidden until the next touch.
    stick.SetPointer(false, {200, 1500});
    stick.ActivateJoystick();
    EXPECT_TRUE(stick.IsActive());
    EXPECT_FALSE(stick.BackgroundVisible());
    stick.SetPointer(true, {300, 1400});
    EXPECT_TRUE(stick.BackgroundVisible());
    stick.SetInput({1, 0});
    EXPECT_TRUE(Near(stick.Direction(), {1, 0}));

    // Finger held while deactivated: the background shows at activation.
    stick.DeactivateJoystick();
    stick.ActivateJoystick();
    EXPECT_TRUE(stick.BackgroundVisible());
    // The (1, 0) written before deactivation was dropped, not saved, so activation does not bring
    // it back.
    EXPECT_TRUE(Near(stick.Direction(), {0, 0})) << "input resumes with the host's next write";
}

}  // namespace
