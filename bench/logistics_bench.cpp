// Per-frame cost of the item logistics: the sway of a tall pile and the
// production pass over many full stocks.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/scene/scene_parts.h"
#include "engine/ui/widgets.h"
#include "framework/injections_installer.h"
#include "logistics/register.h"
#include "logistics/stack_system.h"
#include "logistics/stock_system.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "player/register.h"
#include "support/engine_components.h"

namespace {

// Builds a small world with an avatar, a pile on its back and a row of stocks, then times two
// passes of the logistics systems over it. The constructor's order matters: templates and scene
// objects come first, then the systems, which are injected with one another and initialised before
// items are stacked. The benchmark calls the two passes directly instead of stepping the world, so
// the rest of the frame is not in the figure.
struct BenchWorld {
    engine::VirtualClock clock;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::World> world;
    PlayerData player;
    GameConfig config;
    GameData game;
    StackSystem* stack = nullptr;
    StockSystem* stocks = nullptr;
    PlayerComponent* avatar = nullptr;

    BenchWorld(int pileSize, int stockCount, int stockSize) {
        test_support::RegisterEngineComponents(registry);
        RegisterLogisticsComponents(registry);
        RegisterPlayerComponents(registry);
        world = std::make_unique<engine::World>(clock, engine::AddSceneParts);
        world->registry = &registry;
        // The only upgrade level carries the pile size itself, so the configured figure matches
        // the number of items stacked below.
        config.stackUpgrades = {{static_cast<float>(pileSize), 0}};
        for (EItemType k : {EItemType::prisonCloth, EItemType::money, EItemType::food}) {
            // One template per item type, in the order of the list, so items[0] is the prison
            // cloth that the pile is made of.
            engine::GameObject* t = world->CreateTemplate(std::string(engine::EnumToString(k)));
            t->AddComponent<ItemComponent>()->itemType = k;
            config.items.emplace_back(t);
        }
        engine::GameObject* a = world->CreateObject("Avatar");
        engine::GameObject* point = world->CreateObject("StackPoint", a);
        point->transform.SetLocalPosition({0, 1, -0.4f});
        avatar = a->AddComponent<PlayerComponent>();
        avatar->stackPoint = point;
        // The stocks stand 3 units apart along x, at z = 10: with 20 of them, x runs from 0 to 57.
        for (int s = 0; s < stockCount; ++s) {
            engine::GameObject* o = world->CreateObject("Stock");
            o->transform.SetPosition({static_cast<float>(s) * 3.0f, 0, 10});
            auto* stock = o->AddComponent<StockComponent>();
            stock->infinity = true;
            stock->maxCount = stockSize;
            stock->startPoint = world->CreateObject("Start", o);
            stock->countText = world->CreateObject("Text", o)->AddComponent<engine::TextWidget>();
        }
        engine::GameObject* sys = world->CreateObject("Systems");
        stack = sys->AddComponent<StackSystem>();
        stocks = world->CreateObject("Stocks", sys)->AddComponent<StockSystem>();
        auto* moves =
            world->CreateObject("Moves", sys)->AddComponent<PlayerMoveSystem>();  // keeps the avatar
        moves->avatar = avatar;
        // Injection needs all three systems to exist already, and it runs before OnInit so that an
        // init can use the systems it refers to.
        const std::vector<Velden::GameSystem*> systems = {stack, stocks, moves};
        Velden::InjectionsInstaller::InjectSystems(systems);
        // The casts give the braced list a single element type, which the loop cannot deduce from
        // two different pointer types.
        for (Velden::GameSystem* g :
             {static_cast<Velden::GameSystem*>(stack), static_cast<Velden::GameSystem*>(stocks)}) {
            g->player = &player;
            g->config = &config;
            g->game = &game;
            g->OnInit();
        }
        for (int i = 0; i < pileSize; ++i) {
            engine::GameObject* o = world->Instantiate(*config.items[0], glm::vec3(0), glm::quat(1, 0, 0, 0));
            stack->AddToStack(o->GetComponent<ItemComponent>());
        }
        // 40 frames of 0.02 s make 0.8 s of game time.
        for (int f = 0; f < 40; ++f) world->Frame(0.02f);  // let every item land
    }
};

void BM_PileSwayAndStocks(benchmark::State& state) {
    // A pile of 30 items, and 20 stocks with room for 50 each, up to 1,000 stocked items.
    BenchWorld w(30, 20, 50);
    engine::Transform& t = w.avatar->transform();
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.05f;
        // The avatar swings between x = -3 and 3, by at most 0.15 per pass and about 126 passes
        // per swing, so the pile under test keeps being carried along.
        t.SetPosition({std::sin(x) * 3.0f, 0, 0});
        w.stack->AnimateStack();
        w.stocks->CreateItemsForInfinityStocks();
        benchmark::DoNotOptimize(w.stack->pile.back()->transform().position());
    }
}
BENCHMARK(BM_PileSwayAndStocks);

}  // namespace
