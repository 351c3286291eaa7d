// Injection by slot type, the camera adaptation and the installer order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "framework/camera_installer.h"
#include "framework_fixture.h"

using namespace framework_test;
using Velden::CameraInstaller;
using Velden::GameStateID;
using Velden::InjectionItem;

namespace {

// Declares a configuration slot of its own besides the inherited ones.
class OwnConfigSystem : public Velden::GameSystem {
public:
    GameConfig* ownConfig = nullptr;
    void DeclareInjections(Velden::InjectionSlots& slots) override {
        GameSystem::DeclareInjections(slots);
        slots.Add(ownConfig);
    }
};

TEST(InjectionTest, EverySlotTakesTheLastInjectionItsTypeAccepts) {
    Scene scene;
    engine::GameObject* o = scene.world->CreateObject("S");
    auto* s = o->AddComponent<OwnConfigSystem>();
    GameConfig designer, first, last;
    s->ownConfig = &designer;
    GameData world;
    std::vector<Velden::GameSystem*> systems{s};
    const InjectionItem a = InjectionItem::Of(first), b = InjectionItem::Of(world),
                        c = InjectionItem::Of(last);
    std::vector<const InjectionItem*> items{&a, &b, &c};
    Velden::InjectionsInstaller::Inject(&systems, &items);
    EXPECT_EQ(s->config, &last);
    EXPECT_EQ(s->ownConfig, &last);  // a field of its own is overwritten too
    EXPECT_EQ(s->game, &world);
    EXPECT_EQ(s->player, nullptr);  // nothing fits: left as it was

    // No injections at all: nothing changes.
    s->config = nullptr;
    std::vector<const InjectionItem*> none;
    Velden::InjectionsInstaller::Inject(&systems, &none);
    Velden::InjectionsInstaller::Inject(nullptr, &items);
    EXPECT_EQ(s->config, nullptr);
}

TEST(InjectionTest, AdditionalInjectionsComeAfterTheBootstrapsItems) {
    Scene scene;
    scene.registry.Register<OwnConfigSystem>("OwnConfigSystem");
    scene.AddBootstrap({GameStateID::Game});
    auto* installer = scene.bootstrap->gameObject().GetComponent<Velden::InjectionsInstaller>();
    GameConfig extra;
    installer->additionalInjections.push_back(InjectionItem::Of(extra));
    auto* game = scene.AddState(GameStateID::Game, "GameState");
    auto* s = scene.AddSystem<OwnConfigSystem>("S", &game->gameObject());
    scene.Frame();
    EXPECT_EQ(s->config, &extra);
    EXPECT_NE(s->player, nullptr);
}

// Installers run by Order, ties in scene order.
class OrderedInstaller : public Velden::Installer {
public:
    int order = 0;
    std::vector<std::string>* ran = nullptr;
    int Order() const override { return order; }
    void Process() override { ran->push_back(gameObject().name); }
};

TEST(InstallerOrderTest, SortedByOrderAndStableForTies) {
    Scene scene;
    std::vector<std::string> ran;
    scene.AddBootstrap({GameStateID::Game});
    scene.AddState(GameStateID::Game, "GameState");
    for (auto [name, order] :
         std::vector<std::pair<std::string, int>>{{"c", 50}, {"a", 0}, {"b1", 5}, {"b2", 5}}) {
        auto* i = scene.world->CreateObject(name)->AddComponent<OrderedInstaller>();
        i->order = order;
        i->ran = &ran;
    }
    scene.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b1", "b2", "c"}));
}

float HorizontalFov(float verticalDegrees, float aspect) {
    const float half = verticalDegrees * 0.017453292f * 0.5f;
    return 2.0f * std::atan(std::tan(half) * aspect) * 57.29578f;
}

TEST(CameraInstallerTest, KeepsTheHorizontalViewOfTheTargetResolution) {
    EXPECT_NEAR(CameraInstaller::AdaptedFieldOfView(60.0f, 1080.0f / 1920.0f, 1080.0f / 1920.0f), 60.0f,
                1e-4f);
    const float narrow = CameraInstaller::AdaptedFieldOfView(60.0f, 1080.0f / 1920.0f, 1080.0f / 2400.0f);
    const float wide = CameraInstaller::AdaptedFieldOfView(60.0f, 1080.0f / 1920.0f, 3.0f / 4.0f);
    EXPECT_GT(narrow, 60.0f);
    EXPECT_LT(wide, 60.0f);
    EXPECT_NEAR(HorizontalFov(narrow, 1080.0f / 2400.0f), HorizontalFov(60.0f, 1080.0f / 1920.0f), 1e-3f);
}

TEST(CameraInstallerTest, AdaptsTheListedCamerasOnlyWhenScaleFovIsSet) {
    Scene scene;
    auto* cam = scene.world->CreateObject("Cam")->AddComponent<engine::Camera>();
    auto* ortho = scene.world->CreateObject("Ortho")->AddComponent<engine::Camera>();
    ortho->projection = engine::CameraProjection::orthographic;
    ortho->orthographicSize = 10.0f;
    auto* installer = scene.world->CreateObject("Installer")->AddComponent<CameraInstaller>();
    installer->cameras = {cam, ortho};
    scene.world->viewport.SetSize({1080.0f, 2400.0f});

    installer->Process();  // scaleFOV off: nothing
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
    EXPECT_TRUE(installer->fovDictionary.empty());

    installer->scaleFOV = true;
    installer->Process();
    EXPECT_FLOAT_EQ(cam->fieldOfView, CameraInstaller::AdaptedFieldOfView(60.0f, 0.5625f, 0.45f));
    // The orthographic view keeps its width: the half height grows with the narrower screen.
    EXPECT_FLOAT_EQ(ortho->orthographicSize, 12.5f);

    // Base values stay recorded: a resize of the viewport back to the target restores them.
    scene.world->viewport.SetSize({1080.0f, 1920.0f});
    EXPECT_NEAR(cam->fieldOfView, 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ortho->orthographicSize, 10.0f);

    // A landscape window keeps the designed height and shows more at the sides.
    scene.world->viewport.SetSize({1920.0f, 1080.0f});
    EXPECT_NEAR(cam->fieldOfView, 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ortho->orthographicSize, 10.0f);

    // Clamping the target aspect ratio.
    installer->clampAspectRatio = true;
    installer->screenRatioClamp = {0.6f, 0.8f};
    EXPECT_FLOAT_EQ(installer->TargetAspect(), 0.6f);
}

}  // namespace
