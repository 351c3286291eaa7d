/*
 * Builds a scene in code, hands its objects to the security system by pointer and lets a test
 * drive it step by step. The constructor creates the objects, adds the systems and fills in the
 * security system's references, but starts nothing. A test then sets config and player values,
 * adds cells and prisoners, and calls Start(), which runs Init and one frame. After that Roll()
 * brings on the raid check, and the test reads results through the same pointers the systems work
 * on. SignalLog stands beside this for tests that need to see what was dispatched.
 */
#pragma once
// The small prison of the prison tests with the security pieces on top: a
// raid spawn point in the street, three checkpoint stops, the bandit
// template, two guards with three looks each, an alarm light, the police car
// and start point, the security bar, the police button and window, the
// jailbreak overlay; the security system with the systems it works with.
#include <string>
#include <vector>

#include "../prison/prison_world.h"
#include "engine/look/look.h"
#include "engine/ui/rect_widget.h"
#include "logistics/delete_objects_system.h"
#include "logistics/money_system.h"
#include "prison/prisoner_system.h"
#include "security/bandit_component.h"
#include "security/register.h"
#include "security/security_person_component.h"
#include "security/security_system.h"
#include "security/stop_raid_button_component.h"
#include "ui/game_windows_system.h"
#include "ui/windows.h"
#include "ui/windows_register.h"

namespace security_test {

using prison_test::Cell;

// Counts dispatches of a signal while it lives, and keeps the last value.
template <class S, class V = int>
struct SignalLog {
    // One entry per dispatch, in order: the first argument cast to V, or V{} for a signal that
    // carries none. So size() is the number of dispatches and back() the latest value.
    std::vector<V> values;
    // The listener captures this, so the log must stay where it was built. It is declared after
    // values and therefore destroyed before it.
    engine::Connection c = engine::Signals::Get<S>().Listen([this](auto&&... a) {
        if constexpr (sizeof...(a) == 0)
            values.push_back(V{});
        else
            values.push_back(static_cast<V>(std::get<0>(std::forward_as_tuple(a...))));
    });
};

// The pointers below are filled by the constructor and not owned here, so they can be used before
// Start() as well as after it.
struct SecurityWorld : prison_test::PrisonWorld {
    engine::GameObject* raidSpawn = nullptr;
    std::vector<engine::GameObject*> checkPoints;
    engine::GameObject* banditTemplate = nullptr;
    std::vector<SecurityPersonComponent*> guards;
    engine::ParticleBurst* alarmFX = nullptr;
    engine::GameObject* alarmLamp = nullptr;
    engine::GameObject* car = nullptr;
    engine::GameObject* bar = nullptr;
    engine::RectWidget* frame = nullptr;
    engine::ImageWidget* fill = nullptr;
    engine::TextWidget* word = nullptr;
    engine::GameObject* policeRoot = nullptr;
    engine::ButtonWidget* policeButton = nullptr;
    StopRaidWindowComponent* window = nullptr;
    engine::ButtonWidget* exitButton = nullptr;
    engine::ButtonWidget* callButton = nullptr;
    engine::TextWidget* cost = nullptr;
    engine::GameObject* noMoney = nullptr;
    engine::GameObject* jailbreak = nullptr;
    engine::Animator* avatarAnimator = nullptr;

    MoneySystem* money = nullptr;
    PrisonerSystem* prisoners = nullptr;
    GameWindowsSystem* windows = nullptr;
    SecuritySystem* security = nullptr;

    // Red, orange, yellow, green, from worst to best. Tests name the expected bar colour by its
    // index here: level 80 shows entry 2, yellow.
    static constexpr glm::vec4 kColours[4] = {{1, 0, 0, 1}, {1, 0.5f, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};

    SecurityWorld() {
        RegisterSecurityComponents(registry);
        RegisterWindowComponents(registry);
        // The first number of each pair is the strength, from which the tests expect 10 off per
        // unlocked bed: 100 with four beds gives level 60. Tests replace this list before Start().
        config.securityUpgrades = {{100.0f, 0.0f}, {150.0f, 300.0f}};
        config.escapeCheckTime = 30.0f;
        config.stopRaidCost = 150.0f;
        avatarAnimator = avatarObject->AddComponent<engine::Animator>();
        // Called once the animator is on the avatar, so that the lookup of its parts can find it.
        avatar->ResolveParts();

        raidSpawn = world->CreateObject("RaidSpawn");
        raidSpawn->transform.SetPosition({12, 0, -30});
        for (int i = 0; i < 3; ++i) {
            // Three stops side by side at x = -1, 0 and 1, between the spawn point at z = -30 and
            // the guards at z = -20.
            checkPoints.push_back(world->CreateObject("CheckPoint" + std::to_string(i)));
            checkPoints.back()->transform.SetPosition({-1.0f + i, 0, -22});
        }
        banditTemplate = world->CreateTemplate("Bandit");
        banditTemplate->AddComponent<engine::NavMeshAgent>()->speed = 4.0f;
        banditTemplate->AddComponent<engine::Animator>();
        banditTemplate->AddComponent<BanditComponent>();
        policemanTemplate->GetComponent<engine::NavMeshAgent>()->stoppingDistance = 1.0f;

        for (int i = 0; i < 2; ++i) {
            engine::GameObject* g = world->CreateObject("Guard" + std::to_string(i));
            g->transform.SetPosition({-2.0f + 4 * i, 0, -20});
            auto* guard = g->AddComponent<SecurityPersonComponent>();
            for (int level = 0; level < 3; ++level) {
                engine::GameObject* m = world->CreateObject("Model" + std::to_string(level), g);
                m->AddComponent<engine::Animator>();
                // The list index is the upgrade level, so the models are added in ascending order.
                guard->upgradeModels.emplace_back(m);
            }
            guard->angryFX = world->CreateObject("Angry", g)->AddComponent<engine::ParticleBurst>();
            guard->weaknessFX = world->CreateObject("Weak", g)->AddComponent<engine::ParticleBurst>();
            guard->upgradeFX = world->CreateObject("Upgrade", g)->AddComponent<engine::ParticleBurst>();
            // Has to follow the loop above, since the animators sit on the models created there.
            guard->ResolveAnimator();
            guards.push_back(guard);
        }
        alarmFX = world->CreateObject("Alarm")->AddComponent<engine::ParticleBurst>();
        alarmLamp = world->CreateObject("AlarmLamp");
        car = world->CreateObject("PoliceCar");
        car->SetActive(false);
        engine::GameObject* start = world->CreateObject("PoliceStart");
        start->transform.SetPosition({-8, 0, -30});

        bar = world->CreateObject("SecurityBar");
        bar->SetActive(false);
        engine::GameObject* frameObject = world->CreateObject("Frame", bar);
        frame = frameObject->AddComponent<engine::RectWidget>();
        // Deliberately not zero: the shake test compares against exactly this position to see that
        // the frame returns to rest.
        frame->anchoredPosition = {30, -40};
        fill = world->CreateObject("Fill", frameObject)->AddComponent<engine::ImageWidget>();
        word = world->CreateObject("Word", frameObject)->AddComponent<engine::TextWidget>();
        policeRoot = world->CreateObject("PoliceButtonRoot");
        policeRoot->SetActive(false);
        policeButton = world->CreateObject("PoliceButton", policeRoot)->AddComponent<engine::ButtonWidget>();
        engine::GameObject* w = world->CreateObject("StopRaidWindow");
        w->AddComponent<engine::RectWidget>();
        exitButton = world->CreateObject("Exit", w)->AddComponent<engine::ButtonWidget>();
        engine::GameObject* call = world->CreateObject("Call", w);
        callButton = call->AddComponent<engine::ButtonWidget>();
        cost = world->CreateObject("Price", w)->AddComponent<engine::TextWidget>();
        noMoney = world->CreateObject("NoMoney", w);
        // Sits on the call button's own object; the security system gets this same component
        // further down as its stopRaidButton.
        auto* callParts = call->AddComponent<StopRaidButtonComponent>();
        callParts->stopRaidButton = callButton;
        callParts->costText = cost;
        callParts->noMoneyButton = noMoney;
        window = w->AddComponent<StopRaidWindowComponent>();
        window->hidePosition = {0, -2000, 0};
        window->exitButton = exitButton;
        jailbreak = world->CreateObject("JailbreakScreen");
        jailbreak->SetActive(false);

        money = AddSystem<MoneySystem>();
        prisoners = AddSystem<PrisonerSystem>();
        windows = AddSystem<GameWindowsSystem>();
        windows->allGameWindows.emplace_back(window);
        AddSystem<DeleteObjectsSystem>();
        // Exists from here on, so a test can listen to RaidNews() before Start(). The references
        // that follow must be in place before Init runs.
        security = AddSystem<SecuritySystem>();
        security->securityLevelText = word;
        security->stopRaidButton = callParts;
        security->showStopRaidWindowButton = policeButton;
        security->stopRaidWindow = window;
        security->stopRaidCar = car;
        // The component of the template, not of a policeman in the scene; the bandit below is
        // given the same way.
        security->policeman = policemanTemplate->GetComponent<PolicemanComponent>();
        security->policemanStartPoint = start;
        security->jailbreakScreen = jailbreak;
        security->progressbar = bar;
        for (auto* g : guards) security->securityPersons.emplace_back(g);
        security->signalizationFXs.emplace_back(alarmFX);
        security->alarmLamps.emplace_back(alarmLamp);
        security->bandit = banditTemplate->GetComponent<BanditComponent>();
        security->raidSpawnPoint = raidSpawn;
        for (auto* p : checkPoints) security->securityCheckPoints.emplace_back(p);
        security->pbColors.assign(std::begin(kColours), std::end(kColours));
        security->securityPB = fill;
    }

    // Cells and their records are set up before Init; allPrisons follows them.
    void Start() {
        // Follows the order of the AddCell calls, which is the order in which occupied cells are
        // raided. Each call appends, so Start() is meant to run once per world.
        for (auto& c : cells) Roster()->allPrisons.emplace_back(c.prison);
        Init();
        Frame();
    }

    // A snapshot of raw pointers: entries whose object is gone are skipped, and the result should
    // be fetched again after frames in which bandits may leave.
    std::vector<BanditComponent*> Bandits() const {
        std::vector<BanditComponent*> v;
        for (auto& b : security->currentBandits)
            if (b) v.push_back(b.Get());
        return v;
    }
    // Skips to the next raid roll (the game's timer, moved forward).
    void Roll() {
        // Puts the timer at the full interval, so the next frame makes the check without 30 s
        // being simulated. The roll can still miss: at level 80 only 21 of 101 values hit, which
        // is why RaidNow repeats this.
        security->currentTime = config.escapeCheckTime;
        Frame();
    }
    bool AllInState(EBanditState s) const {
        for (auto* b : Bandits())
            if (b->state != s) return false;
        // With no bandits the loop finds nothing to object to; returning false here keeps a test
        // from passing on an empty list.
        return !security->currentBandits.empty();
    }
    // Serves every prisoner a while so that the cells count as occupied.
    void Serve(float seconds) {
        // Sets the time served rather than adding to it, and runs no frames. Prisoners brought in
        // later are not affected, so call it after Imprison.
        for (auto& p : Roster()->allPrisoners)
            if (p) p->currentTimeInPrison = seconds;
    }
};

}  // namespace security_test
