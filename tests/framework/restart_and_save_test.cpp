// Restart, the save occasions of the bootstrap, and loading the player record.
#include <gtest/gtest.h>

#include "data/save_codec.h"
#include "engine/signals/signal_hub.h"
#include "framework_fixture.h"

using namespace framework_test;
using Velden::GameStateID;

namespace {

// A hub signal of the tests' own: the hub outlives the scene, as for the game's.
class HubSignal : public engine::Signal<> {};

// Listens to a hub signal for the life of the scene, as game systems do.
class ListeningSystem : public RecordingSystem {
public:
    void OnInit() override {
        RecordingSystem::OnInit();
        tutor = engine::Signals::Get<HubSignal>().Listen([] {});
    }

private:
    engine::Connection tutor;
};

void BuildGame(Scene& s) {
    s.AddBootstrap({GameStateID::Loading, GameStateID::Game});
    auto* loading = s.AddState(GameStateID::Loading, "LoadingState");
    auto* game = s.AddState(GameStateID::Game, "GameState");
    s.AddSystem<Recorder<1>>("A", &loading->gameObject());
    s.AddSystem<ListeningSystem>("L", &game->gameObject());
}

class RestartTest : public ::testing::Test {
protected:
    void SetUp() override { scene.registry.Register<ListeningSystem>("ListeningSystem"); }
    Scene scene;
};

TEST_F(RestartTest, GameRestartSavesAndReloadsWithOnlyTheNewListeners) {
    auto& tutor = engine::Signals::Get<HubSignal>();
    const size_t before = tutor.ListenerCount();
    int reloads = 0;
    int requestedIndex = -1;

    BuildGame(scene);
    scene.world->sceneLoader = [&](engine::World&, int index) {
        ++reloads;
        requestedIndex = index;
        BuildGame(scene);
    };
    scene.Frame();
    EXPECT_EQ(tutor.ListenerCount(), before + 1);
    EXPECT_FALSE(scene.prefs.HasKey("saveKey"));

    scene.log.clear();
    scene.bootstrap->GetPlayerData()->money = 777.0f;
    scene.bootstrap->GameRestart(3);
    EXPECT_TRUE(scene.log.empty());
    EXPECT_FALSE(scene.prefs.HasKey("saveKey"));
    EXPECT_EQ(reloads, 0);  // the save and the reload happen at the end of the frame

    scene.log.clear();
    scene.Frame();  // the save, then the reload, at its end
    ASSERT_TRUE(scene.prefs.HasKey("saveKey"));
    auto saved = SaveCodec::Deserialize(scene.prefs.GetString("saveKey"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_FLOAT_EQ(saved->money, 777.0f);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(requestedIndex, 3);
    // The old scene ran its last frame and was discarded.
    EXPECT_EQ(std::count(scene.log.begin(), scene.log.end(), "L.OnUpdate"), 1);
    EXPECT_EQ(tutor.ListenerCount(), before);

    scene.Frame();  // the new scene starts and loads the saved record
    EXPECT_EQ(tutor.ListenerCount(), before + 1);
    ASSERT_NE(Velden::Bootstrap::Instance(), nullptr);
    EXPECT_FLOAT_EQ(Velden::Bootstrap::Instance()->GetPlayerData()->money, 777.0f);
    EXPECT_EQ(std::count(scene.log.begin(), scene.log.end(), "L.OnInit"), 1);
}

TEST_F(RestartTest, SaveGameWritesTheLiveRecordAndTheNextStartReadsIt) {
    BuildGame(scene);
    scene.Frame();
    Velden::Bootstrap* b = scene.bootstrap;
    // A fresh store gives the default record.
    EXPECT_FLOAT_EQ(b->GetPlayerData()->money, 300.0f);
    EXPECT_TRUE(b->GetPlayerData()->firstStart);

    b->GetPlayerData()->money = 12.5f;
    b->GetPlayerData()->firstStart = false;
    b->GetPlayerData()->unlockedZones = std::vector<int>{3, 1, 2};
    b->SaveGame();
    b->GetPlayerData()->money = 99.0f;
    b->SaveGame();  // two requests in one frame: one save, of the later value
    EXPECT_FALSE(scene.prefs.HasKey("saveKey")) << "written at the end of the frame, not at each request";
    scene.Frame();
    ASSERT_TRUE(scene.prefs.HasKey("saveKey"));
    EXPECT_FLOAT_EQ(SaveCodec::Deserialize(scene.prefs.GetString("saveKey"))->money, 99.0f);

    scene.NewWorld();
    BuildGame(scene);
    scene.Frame();
    const PlayerData* p = scene.bootstrap->GetPlayerData();
    EXPECT_FLOAT_EQ(p->money, 99.0f);
    EXPECT_FALSE(p->firstStart);
    EXPECT_EQ(p->unlockedZones, (std::optional<std::vector<int>>{{3, 1, 2}}));
    EXPECT_FALSE(p->unlockedCleaners.has_value());
    EXPECT_FALSE(scene.prefs.HasKey(SaveCodec::kCorruptKey));
}

std::string Truncated() {
    PlayerData d;
    d.unlockedZones = std::vector<int>{1, 2, 3, 4};
    std::string bytes = *SaveCodec::Base64Decode(SaveCodec::Serialize(d));
    return SaveCodec::Base64Encode(bytes.substr(0, bytes.size() / 2));
}

TEST_F(RestartTest, AnUnreadableSaveStartsAFreshGameAndIsKeptAside) {
    struct Case {
        const char* name;
        std::string stored;
    };
    const Case cases[] = {
        {"not base64", "this is !! not base64"},
        {"base64 of garbage", SaveCodec::Base64Encode("\x01\x02garbage bytes")},
        {"truncated archive", Truncated()},
        {"bad padding", SaveCodec::Serialize(PlayerData{}).substr(1)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.registry.Register<ListeningSystem>("ListeningSystem");
        s.prefs.SetString("saveKey", c.stored);
        BuildGame(s);
        s.Frame();
        const PlayerData* p = s.bootstrap->GetPlayerData();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(*p, PlayerData{});
        ASSERT_TRUE(s.prefs.HasKey(SaveCodec::kCorruptKey));
        EXPECT_EQ(s.prefs.GetString(SaveCodec::kCorruptKey), c.stored);
        EXPECT_EQ(s.errors.size(), 1u);
        // The game goes on and saves a readable record; the bad one stays aside.
        s.bootstrap->SaveGame();
        s.Frame();
        EXPECT_TRUE(SaveCodec::Deserialize(s.prefs.GetString("saveKey")).has_value());
        EXPECT_EQ(s.prefs.GetString(SaveCodec::kCorruptKey), c.stored);
    }
}

TEST_F(RestartTest, ASaveStoredAsANumberIsKeptAsText) {
    scene.prefs.SetInt("saveKey", 7);
    BuildGame(scene);
    scene.Frame();
    EXPECT_EQ(*scene.bootstrap->GetPlayerData(), PlayerData{});
    EXPECT_EQ(scene.prefs.GetString(SaveCodec::kCorruptKey), "7");
}

}  // namespace
