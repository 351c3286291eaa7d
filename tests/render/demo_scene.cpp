/*
 * Fills a world with a fixed scene that exercises the renderer's meshes, figures, particles,
 * labels in the world and a HUD. Small builders each create or extend one object and return it, or
 * its widget, so that the scene function can hang children on it or adjust it further. Parents are
 * created before their children, whose positions are local to them. Nearly everything stays where
 * it is put; a single component replays the particle burst and moves the avatar as the world's
 * time advances.
 */
#include "demo_scene.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/camera/camera.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"

namespace render {

namespace {

using engine::GameObject;
using engine::Shape;

// The size is kept in the look and not in the transform's scale, so it does not stretch child
// objects. Positions are treated as centres: the bed is 0.6 high and placed at y 0.3, so it stands
// on the floor.
GameObject* Mesh(engine::World& w, GameObject* parent, const char* name, Shape shape, glm::vec3 pos,
                 glm::vec3 size, glm::vec4 color, bool shadow = false) {
    GameObject* o = w.CreateObject(name, parent);
    o->transform.SetLocalPosition(pos);
    auto* m = o->AddComponent<engine::MeshLook>();
    m->shape = shape;
    m->size = size;
    m->color = color;
    m->castShadow = shadow;
    return o;
}

// Figures have no parent, so their position is in world space. The Animator is always added, which
// is why callers use GetComponent<Animator>() without a null check. Yaw is in degrees.
GameObject* Figure(engine::World& w, const char* name, const char* kind, glm::vec3 pos, float yaw,
                   glm::vec4 body, glm::vec4 legs, glm::vec4 hat = glm::vec4(0.0f)) {
    GameObject* o = w.CreateObject(name);
    o->transform.SetLocalPosition(pos);
    o->transform.SetLocalEulerAngles({0, yaw, 0});
    auto* f = o->AddComponent<engine::FigureLook>();
    f->kind = kind;
    f->bodyColor = body;
    f->legColor = legs;
    f->hatColor = hat;
    o->AddComponent<engine::Animator>();
    return o;
}

// Both anchors are the same point, so the rectangle keeps exactly this size instead of stretching
// with its parent. Anchor (0.5, 1) with position (0, -90) puts the centre 90 units below the
// middle of the parent's top edge.
GameObject* Rect(engine::World& w, GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                 glm::vec2 size) {
    GameObject* o = w.CreateObject(name, parent);
    auto* r = o->AddComponent<engine::RectWidget>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}

// Returns the widget and not the object, so a caller can go on to set its fill. The object is
// expected to have a RectWidget already, as everything made by Rect does.
engine::ImageWidget* Image(GameObject* o, const char* sprite, glm::vec4 color) {
    auto* i = o->AddComponent<engine::ImageWidget>();
    i->sprite = sprite;
    i->color = color;
    return i;
}

engine::TextWidget* Text(GameObject* o, const std::string& text, float size,
                         glm::vec4 color = glm::vec4(1.0f),
                         engine::TextAlignment align = engine::TextAlignment::middleCenter) {
    auto* t = o->AddComponent<engine::TextWidget>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    return t;
}

// At a scale of 0.01 a canvas unit is a hundredth of a world unit, so the 200 by 70 count label
// covers 2.0 by 0.7 in the world.
GameObject* WorldLabel(engine::World& w, GameObject* parent, const char* name, glm::vec3 pos) {
    GameObject* o = w.CreateObject(name, parent);
    o->transform.SetLocalPosition(pos);
    auto* c = o->AddComponent<engine::Canvas>();
    c->renderMode = engine::CanvasRenderMode::worldSpace;
    c->worldScale = 0.01f;
    return o;
}

// Keeps the demo alive: the burst replays and the avatar walks a circle.
class DemoMotion : public engine::Component {
public:
    engine::Ref<engine::ParticleBurst> burst;
    engine::Ref<engine::GameObject> walker;
    void Update() override {
        const double now = world().time.time;
        // A negative start time marks a burst that has not played yet, so it starts on the first
        // update. The replay after 2.0 seconds is longer than the 1.6 seconds set for the burst,
        // which leaves a short pause between two of them.
        if (auto* b = burst.Get(); b && (b->startedAt < 0.0 || now - b->startedAt > 2.0)) b->Play(now);
        if (auto* w = walker.Get()) {
            // Half a radian per second makes a full circle take about 12.6 seconds.
            const float a = static_cast<float>(now) * 0.5f;
            w->transform.SetLocalPosition({1.6f * std::sin(a), 0.0f, -1.0f + 1.6f * std::cos(a)});
            // The added 90 degrees turns the figure along its path. At angle 0 it stands at the
            // far point of the circle, (0, 0, 0.6), and moves towards +x, which is yaw 90.
            w->transform.SetLocalEulerAngles({0.0f, glm::degrees(a) + 90.0f, 0.0f});
        }
    }
};

}  // namespace

// Nothing is cleared first, so a second call on the same world adds a second set of objects. In
// this layout y is up and +z leads away from the camera.
void BuildDemoScene(engine::World& w) {
    // Taken from the header so that the scene and the tests searching a screenshot for the avatar
    // share one set of numbers.
    const glm::vec4 avatarBody(kDemoAvatarBody[0], kDemoAvatarBody[1], kDemoAvatarBody[2],
                               kDemoAvatarBody[3]);
    const glm::vec4 orange{1.0f, 0.5f, 0.12f, 1.0f};
    const glm::vec4 wall{0.86f, 0.84f, 0.8f, 1.0f};

    GameObject* cam = w.CreateObject("Main Camera");
    // From height 15 and a pitch of 55 degrees the view's centre meets the floor about 10.5 units
    // ahead, near z = 1, close to the avatar's circle.
    cam->transform.SetLocalPosition({0.0f, 15.0f, -9.5f});
    cam->transform.SetLocalEulerAngles({55.0f, 0.0f, 0.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 55.0f;
    camera->backgroundColor = {0.2f, 0.24f, 0.32f, 1.0f};

    // Floor, a yard tile pattern and walls.
    GameObject* env = w.CreateObject("Environment");
    // The plane spans x -8 to 8 and z -10 to 14, and the three walls stand on its edges. The side
    // towards the camera stays open so that no wall hides the scene.
    Mesh(w, env, "Floor", Shape::plane, {0, 0, 2}, {16, 1, 24}, {0.55f, 0.6f, 0.64f, 1});
    // Six stripes run from x -4.0 to 4.0. They lie 0.005 above the floor because two planes at the
    // same height would flicker; the cell floor and the sale pad are raised for the same reason.
    for (int i = 0; i < 6; ++i) {
        Mesh(w, env, "Stripe", Shape::plane, {-4.0f + 1.6f * static_cast<float>(i), 0.005f, -2.0f},
             {0.8f, 1, 0.2f}, {0.95f, 0.85f, 0.3f, 1});
    }
    Mesh(w, env, "WallNorth", Shape::box, {0, 1.0f, 14}, {16, 2, 0.4f}, wall);
    Mesh(w, env, "WallWest", Shape::box, {-8, 1.0f, 2}, {0.4f, 2, 24}, wall);
    Mesh(w, env, "WallEast", Shape::box, {8, 1.0f, 2}, {0.4f, 2, 24}, wall);

    // A cell with bars, a bed and a toilet.
    GameObject* cell = w.CreateObject("Cell0", env);
    cell->transform.SetLocalPosition({-4.5f, 0, 9});
    Mesh(w, cell, "Floor", Shape::plane, {0, 0.01f, 0}, {5, 1, 5}, {0.7f, 0.66f, 0.6f, 1});
    Mesh(w, cell, "bed_1", Shape::box, {-1.4f, 0.3f, 1.0f}, {1.0f, 0.6f, 2.0f}, {0.35f, 0.45f, 0.75f, 1},
         true);
    Mesh(w, cell, "Pillow", Shape::box, {-1.4f, 0.65f, 1.7f}, {0.8f, 0.15f, 0.4f}, {0.95f, 0.95f, 0.95f, 1});
    Mesh(w, cell, "toilet", Shape::cylinder, {1.5f, 0.3f, 1.5f}, {0.6f, 0.6f, 0.6f}, {0.95f, 0.95f, 0.97f, 1},
         true);
    // Nine bars from x -2.4 to 2.4 close the cell's edge at z -2.5, the side facing the camera.
    for (int i = 0; i < 9; ++i) {
        Mesh(w, cell, "Bar", Shape::cylinder, {-2.4f + 0.6f * static_cast<float>(i), 1.0f, -2.5f},
             {0.08f, 2.0f, 0.08f}, {0.3f, 0.32f, 0.36f, 1});
    }
    Mesh(w, cell, "Glass", Shape::box, {2.5f, 1.0f, 0}, {0.1f, 2.0f, 5.0f}, {0.6f, 0.8f, 1.0f, 0.35f});

    // Stocks: a table of folded clothes and a pile of banknotes.
    GameObject* clothes = w.CreateObject("ClothesStock", env);
    clothes->transform.SetLocalPosition({4.5f, 0, 6});
    Mesh(w, clothes, "Table", Shape::box, {0, 0.4f, 0}, {2.0f, 0.8f, 1.2f}, {0.6f, 0.42f, 0.25f, 1}, true);
    // Three columns in two layers. Item 4 has column 1 and layer 1, so it lies at (0, 1.02, 0).
    // The lowest cloth starts at 0.82, just above the table top at 0.8.
    for (int i = 0; i < 6; ++i) {
        Mesh(w, clothes, "Cloth", Shape::box,
             {-0.5f + 0.5f * static_cast<float>(i % 3), 0.88f + 0.14f * static_cast<float>(i / 3), 0},
             {0.42f, 0.12f, 0.5f}, orange);
    }
    GameObject* money = w.CreateObject("MoneyStock", env);
    money->transform.SetLocalPosition({4.5f, 0, -4});
    // Three layers of two by two notes. Note 7 gets x 0.4 from 7 % 2, z 0.3 from (7 / 2) % 2, and
    // y 0.16 from layer 7 / 4 = 1.
    for (int i = 0; i < 12; ++i) {
        Mesh(w, money, "Note", Shape::box,
             {-0.4f + 0.8f * static_cast<float>(i % 2), 0.06f + 0.1f * static_cast<float>(i / 4),
              -0.3f + 0.6f * static_cast<float>((i / 2) % 2)},
             {0.7f, 0.08f, 0.4f}, {0.3f, 0.72f, 0.35f, 1}, true);
    }

    // Characters, one of each kind.
    GameObject* avatar =
        Figure(w, "Avatar", "avatar", {0, 0, 0}, 25, avatarBody, {0.15f, 0.2f, 0.35f, 1});
    // Both flags are set together to show a figure walking while it carries a stack.
    avatar->GetComponent<engine::Animator>()->SetBool(engine::AnimatorHash("Move"), true);
    avatar->GetComponent<engine::Animator>()->SetBool(engine::AnimatorHash("Stack"), true);
    // As a child of the avatar the pile follows it round the circle without any code of its own.
    GameObject* stackPoint = w.CreateObject("StackPoint", avatar);
    stackPoint->transform.SetLocalPosition({0, 0.9f, -0.42f});
    for (int i = 0; i < 5; ++i) {
        Mesh(w, stackPoint, "Item", Shape::box, {0, 0.14f * static_cast<float>(i), 0}, {0.5f, 0.12f, 0.4f},
             i < 3 ? orange : glm::vec4(0.3f, 0.72f, 0.35f, 1), true);
    }
    Figure(w, "Prisoner", "prisoner", {-2.2f, 0, -3.5f}, 0, {0.45f, 0.7f, 0.4f, 1},
           {0.3f, 0.3f, 0.5f, 1});
    // World position (-4.0, 8.5) lies inside the cell, whose floor covers x -7 to -2 and z 6.5 to
    // 11.5.
    Figure(w, "PrisonerDressed", "prisoner", {-4.0f, 0, 8.5f}, 160, orange, orange);
    GameObject* police = Figure(w, "Policeman", "policeman", {-3.6f, 0, -3.0f}, 10,
                                {0.2f, 0.3f, 0.65f, 1}, {0.12f, 0.14f, 0.25f, 1});
    police->GetComponent<engine::Animator>()->SetBool(engine::AnimatorHash("Move"), true);
    GameObject* bandit = Figure(w, "Bandit", "bandit", {2.5f, 0, 2.0f}, 200,
                                {0.25f, 0.25f, 0.28f, 1}, {0.15f, 0.15f, 0.15f, 1});
    bandit->GetComponent<engine::Animator>()->SetBool(engine::AnimatorHash("HandsUp"), true);
    GameObject* helper = Figure(w, "Cleaner", "helper", {-1.0f, 0, 5.5f}, 140,
                                {0.3f, 0.7f, 0.6f, 1}, {0.2f, 0.3f, 0.3f, 1});
    helper->GetComponent<engine::Animator>()->SetBool(engine::AnimatorHash("Cleaning"), true);

    GameObject* burst = w.CreateObject("Burst", env);
    burst->transform.SetLocalPosition({2.5f, 0.6f, -1.5f});
    auto* particles = burst->AddComponent<engine::ParticleBurst>();
    particles->count = 16;
    particles->duration = 1.6f;
    // From its first update this component replaces the position and yaw that the avatar was
    // created with.
    auto* motion = env->AddComponent<DemoMotion>();
    motion->burst = particles;
    motion->walker = avatar;

    // World-space labels: a count over the clothes, a cost marker, a ring, a bubble.
    GameObject* count = WorldLabel(w, clothes, "CountCanvas", {0, 2.2f, 0});
    Text(Rect(w, count, "Count", {0.5f, 0.5f}, {0, 0}, {200, 70}), "6/12", 60);
    GameObject* marker = w.CreateObject("CellSale", env);
    marker->transform.SetLocalPosition({0.5f, 0, 9});
    Mesh(w, marker, "Pad", Shape::plane, {0, 0.02f, 0}, {2.2f, 1, 2.2f}, {1, 1, 1, 0.55f});
    GameObject* cost = WorldLabel(w, marker, "CostCanvas", {0, 0.6f, 0});
    GameObject* costRow = Rect(w, cost, "Row", {0.5f, 0.5f}, {0, 0}, {260, 80});
    // The coin is centred 40 units in from the row's left edge, and the price is shifted 30 to the
    // right of the middle to make room for it.
    Image(Rect(w, costRow, "Coin", {0.0f, 0.5f}, {40, 0}, {64, 64}), "coin", glm::vec4(1));
    Text(Rect(w, costRow, "Price", {0.5f, 0.5f}, {30, 0}, {180, 80}), "250", 64);
    // Shares x and z with the prisoner but is not attached to him, so moving the figure means
    // moving this canvas too. The bubble canvas repeats the dressed prisoner's place in the same
    // way.
    GameObject* ringCanvas = WorldLabel(w, env, "RingCanvas", {-2.2f, 2.3f, -3.5f});
    // The dark ring is created before the coloured one of equal size, so the partial fill is drawn
    // over it and the rest shows as its track.
    Image(Rect(w, ringCanvas, "Back", {0.5f, 0.5f}, {0, 0}, {90, 90}), "ring", {0, 0, 0, 0.35f});
    auto* ring =
        Image(Rect(w, ringCanvas, "Fill", {0.5f, 0.5f}, {0, 0}, {90, 90}), "ring", {0.3f, 0.95f, 0.4f, 1});
    ring->fillMethod = engine::FillMethod::radial;
    ring->SetFillAmount(0.65f);
    GameObject* bubbleCanvas = WorldLabel(w, env, "BubbleCanvas", {-4.0f, 2.4f, 8.5f});
    Image(Rect(w, bubbleCanvas, "Bubble", {0.5f, 0.5f}, {0, 0}, {110, 110}), "bubble", glm::vec4(1));
    Image(Rect(w, bubbleCanvas, "Icon", {0.5f, 0.5f}, {0, 10}, {64, 64}), "food", glm::vec4(1));
    GameObject* arrowCanvas = WorldLabel(w, env, "TutorialArrow", {4.5f, 3.0f, -4.0f});
    Image(Rect(w, arrowCanvas, "Arrow", {0.5f, 0.5f}, {0, 0}, {90, 90}), "arrow", {1.0f, 0.85f, 0.2f, 1});

    // The HUD: money with its icon, the pile count, a buy window.
    GameObject* hud = w.CreateObject("HUD");
    auto* canvas = hud->AddComponent<engine::Canvas>();
    // Sizes below are in units of a 1080 by 1920 screen. On 540 by 960 both axes give the factor
    // 0.5, so a unit is half a pixel.
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;
    GameObject* moneyBar = Rect(w, hud, "MoneyBar", {0.5f, 1.0f}, {0, -90}, {380, 110});
    Image(moneyBar, "rounded", {0.08f, 0.1f, 0.16f, 0.6f});
    Image(Rect(w, moneyBar, "Icon", {0.0f, 0.5f}, {60, 0}, {90, 90}), "coin", glm::vec4(1));
    Text(Rect(w, moneyBar, "MoneyText", {0.5f, 0.5f}, {40, 0}, {260, 100}), "1250", 72);
    GameObject* pile = Rect(w, hud, "PileCount", {0.0f, 1.0f}, {150, -90}, {220, 90});
    Image(pile, "rounded", {0.08f, 0.1f, 0.16f, 0.6f});
    Text(pile, "5/5 MAX", 48, {1.0f, 0.85f, 0.3f, 1});
    GameObject* window = Rect(w, hud, "ZoneWindow", {0.5f, 0.5f}, {0, -420}, {760, 460});
    Image(window, "panel", {0.98f, 0.96f, 0.9f, 1});
    Text(Rect(w, window, "Title", {0.5f, 1.0f}, {0, -60}, {700, 80}), "Unlock the laundry", 54,
         {0.2f, 0.2f, 0.3f, 1});
    GameObject* buy = Rect(w, window, "Buy", {0.5f, 0.0f}, {120, 110}, {300, 130});
    Image(buy, "button", {0.3f, 0.78f, 0.35f, 1});
    buy->AddComponent<engine::ButtonWidget>();
    Image(Rect(w, buy, "Coin", {0.0f, 0.5f}, {55, 0}, {70, 70}), "coin", glm::vec4(1));
    Text(Rect(w, buy, "Price", {0.5f, 0.5f}, {30, 0}, {200, 100}), "500", 64);
    // The centre is 10 units inside the window's top right corner and the half size is 45, so the
    // button sticks out 35 units on both sides.
    GameObject* exit = Rect(w, window, "Exit", {1.0f, 1.0f}, {-10, -10}, {90, 90});
    Image(exit, "circle", {0.9f, 0.3f, 0.25f, 1});
    exit->AddComponent<engine::ButtonWidget>();
    Image(Rect(w, exit, "X", {0.5f, 0.5f}, {0, 0}, {50, 50}), "cross", glm::vec4(1));
    GameObject* noMoney = Rect(w, window, "NoMoney", {0.5f, 0.0f}, {-160, 110}, {280, 130});
    Image(noMoney, "button", {0.55f, 0.55f, 0.58f, 1});
    Text(noMoney, "No money", 44);
    // The stick gets no RectWidget: its place comes from where the player presses, through the
    // component's basePosition.
    GameObject* stick = w.CreateObject("Joystick", hud);
    stick->AddComponent<engine::Joystick>();
}

}  // namespace render
