// Screens follow the game states; typed screens are injected into systems.
#include <gtest/gtest.h>

#include "framework/game_system_with_screen.h"
#include "framework/ui_manager.h"
#include "framework/ui_screen.h"
#include "framework_fixture.h"

using namespace framework_test;
using Velden::GameStateID;

namespace {

// A screen class of its own, so that it can be looked up by type. The counter shows how often
// Subscribe was called.
class ShopScreen : public Velden::UIScreen {
public:
    int subscribed = 0;
    void Subscribe() override { ++subscribed; }
};

class ShopSystem : public Velden::GameSystemWithScreen<ShopScreen> {
public:
    // Keeps the screen as seen in the first callback, so an injection that came later would leave
    // this null.
    void OnInit() override { screenAtInit = screen.Get(); }
    ShopScreen* screenAtInit = nullptr;
};

// Sets up the manager, the bootstrap and two launch states. After the first frame Game is the
// current state, and Loading is there to be changed to.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.registry.Register<ShopSystem>("ShopSystem");
        // The manager starts before the bootstrap: it comes first in the scene.
        manager = scene.world->CreateObject("UI")->AddComponent<Velden::UIManager>();
        scene.AddBootstrap({GameStateID::Loading, GameStateID::Game});
        loading = scene.AddState(GameStateID::Loading, "LoadingState");
        game = scene.AddState(GameStateID::Game, "GameState");
    }

    // The screen lists Game as its state in either case, so withGame alone decides whether it
    // opens by itself.
    Velden::UIScreen* AddScreen(const std::string& name, bool withGame) {
        engine::GameObject* o = scene.world->CreateObject(name);
        auto* s = o->AddComponent<Velden::UIScreen>();
        s->screen = scene.world->CreateObject(name + "Panel", o);
        s->shouldOpenWithState = withGame;
        s->statesToOpenWith = {GameStateID::Game};
        s->Awake();  // the designer values are set after creation here
        return s;
    }

    Scene scene;
    Velden::UIManager* manager = nullptr;
    Velden::GameStateComponent* loading = nullptr;
    Velden::GameStateComponent* game = nullptr;
};

// Hud opens with Game and Other is opened by hand. Leaving Game must close both, whichever way
// they were opened.
TEST_F(ScreensTest, APlainScreenOpensWithItsStateAndEveryScreenClosesWhenTheStateIsLeft) {
    Velden::UIScreen* hud = AddScreen("Hud", true);
    Velden::UIScreen* other = AddScreen("Other", false);
    engine::GameObject* joystick = scene.world->CreateObject("Joystick");
    // The joystick is in both lists, so opening the screen hides it and closing brings it back.
    other->elementsToHideOnOpen = {joystick};
    other->elementsToShowOnHide = {joystick};
    scene.Frame();

    EXPECT_TRUE(hud->IsOpen());
    EXPECT_FALSE(other->IsOpen());
    // Screens of the plain base class are not entered in the table by type.
    EXPECT_TRUE(manager->uiScreensByType().empty());

    other->Open();
    EXPECT_FALSE(joystick->activeSelf());
    // The checks follow without another frame, so the screens must close within the call itself.
    scene.bootstrap->ChangeGameState(GameStateID::Loading);
    EXPECT_FALSE(hud->IsOpen());
    EXPECT_FALSE(other->IsOpen());
    EXPECT_TRUE(joystick->activeSelf());
}

TEST_F(ScreensTest, ATypedScreenIsRegisteredAndInjectedIntoItsSystem) {
    engine::GameObject* o = scene.world->CreateObject("Shop");
    auto* shop = o->AddComponent<ShopScreen>();
    // The flag must be set and the panel created before Awake, which takes the first child as the
    // panel.
    shop->getScreenFromChild = true;
    scene.world->CreateObject("ShopPanel", o);
    shop->Awake();
    auto* system = scene.AddSystem<ShopSystem>("ShopSystem", &game->gameObject());
    scene.Frame();

    EXPECT_EQ(shop->screen.Get(), o->child(0));
    // Exactly one subscription after start-up; a second would make the screen's handlers run
    // twice.
    EXPECT_EQ(shop->subscribed, 1);
    EXPECT_EQ(manager->GetUIScreen<ShopScreen>(), shop);
    EXPECT_EQ(system->screenAtInit, shop);
    // Being registered does not open the screen. It was not told to open with a state, so it waits
    // for OpenScreen.
    EXPECT_FALSE(shop->IsOpen());
    manager->OpenScreen<ShopScreen>();
    EXPECT_TRUE(shop->IsOpen());
    manager->CloseScreen<ShopScreen>();
    EXPECT_FALSE(shop->IsOpen());
    manager->OpenScreen<Velden::UIScreen>();  // not registered: nothing happens
}

}  // namespace
