#pragma once
// SecuritySystem: the prison's security level and its bar, the raid roll, the
// bandits' walk to the checkpoint and on to the cells, the jailbreak, and the
// police call that ends a raid. It answers the SecurityWatch every game
// system is handed: whether a raid is on, and the news when one starts
// (true) or ends (false).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/security_watch.h"
#include "engine/core/ref.h"
#include "engine/signals/connection_list.h"
#include "engine/time/routine.h"
#include "framework/game_system.h"

namespace engine {
class ButtonWidget;
class GameObject;
class ImageWidget;
class ParticleBurst;
class TextWidget;
struct AnimParam;
}  // namespace engine
class BanditComponent;
class GameWindowsSystem;
class PolicemanComponent;
class PrisonComponent;
class PrisonerComponent;
class PrisonerSystem;
class SecurityPersonComponent;
class StopRaidButtonComponent;
class StopRaidWindowComponent;
class TutorSignal;
class UpdateMoneySignal;
class UpdateSecuritySignal;
class DeleteObjectsSystem;
class PlayerMoveSystem;

class SecuritySystem : public Velden::GameSystem, public SecurityWatch {
public:
    void DeclareInjections(Velden::InjectionSlots& slots) override;

    engine::Ref<engine::TextWidget> securityLevelText;
    engine::Ref<StopRaidButtonComponent> stopRaidButton;
    engine::Ref<engine::ButtonWidget> showStopRaidWindowButton;  // its parent is shown or hidden
    engine::Ref<StopRaidWindowComponent> stopRaidWindow;
    engine::Ref<engine::GameObject> stopRaidCar;
    engine::Ref<PolicemanComponent> policeman;  // template
    engine::Ref<engine::GameObject> policemanStartPoint;
    std::vector<engine::Ref<PolicemanComponent>> stopRaidPolicemans;
    engine::Ref<engine::GameObject> jailbreakScreen;
    engine::Ref<engine::GameObject> progressbar;
    std::vector<engine::Ref<SecurityPersonComponent>> securityPersons;
    // Alarm lights: each burst's object is shown and flashes while a raid lasts.
    std::vector<engine::Ref<engine::ParticleBurst>> signalizationFXs;
    // Screen-edge lamps of the HUD that blink with the alarm lights.
    std::vector<engine::Ref<engine::GameObject>> alarmLamps;
    engine::Ref<BanditComponent> bandit;  // template
    engine::Ref<engine::GameObject> raidSpawnPoint;
    std::vector<engine::Ref<engine::GameObject>> securityCheckPoints;
    std::vector<glm::vec4> pbColors;
    engine::Ref<engine::ImageWidget> securityPB;
    std::vector<engine::Ref<BanditComponent>> currentBandits;  // spawn order
    glm::vec3 startPosPb{0.0f};  // rest position of the bar's frame (its anchored position)
    float currentTime = 0.0f;    // since the last raid roll
    // 0..100 (SecurityLevel::Compute); full until first computed.
    float securityLevel = 100.0f;
    int readyBanditCount = 0;

    // Distances that count as "there".
    static constexpr float kCheckpointReach = 1.0f;
    static constexpr float kCellReach = 2.0f;
    static constexpr float kExitReach = 0.3f;
    // Bandits sharing a way out jostle short of kExitReach; one of a crowd
    // this close to it counts as gone.
    static constexpr float kExitCrowdReach = 1.0f;
    static constexpr float kChaseFaceDistance = 3.0f;
    static constexpr float kFreeSpeed = 4.0f;  // bandits' speed when unfrozen or sent away by the police
    static constexpr int kMaxBandits = 3;

    void OnInit() override;
    void OnUpdate() override;

    void UpdateSecurity(float time);
    void CalculateSecurityLevel();
    void SetFill(engine::ImageWidget* image, float value, float time);
    void StartEscape();
    engine::Routine CheckSecurity();
    void StartRaidProcess(BanditComponent* bandit);
    engine::Routine StopRaidProcess(engine::Ref<BanditComponent> bandit);
    void StopRaid();
    engine::Routine TimeToCreatePolicemans(float time);
    void SetActiveStopRaidButton();
    void OnShowStopRaidButtonClicked();
    void OnExitStopRaidWindowButtonClicked();
    engine::Routine MoveCameraToPlayer(int delayTime, float moveToPlayerTime);

    // The chance rule of one roll: a raid when `roll` (0..100) is at most the
    // threshold; during the first-raid lesson every roll hits.
    static bool RollHits(float level, int roll, bool tutorialRaid);
    // Whether a cell counts as occupied for the bandits: a prisoner of it has
    // served at least half a second.
    static bool Occupied(const PrisonComponent& cell);
    // What calling the police costs now (nothing in the raid lesson).
    float PoliceFee() const;

    bool RaidOn() const override { return raid; }
    engine::Signal<bool>& RaidNews() override { return raidNews.signal; }

private:
    PlayerMoveSystem* playerMove = nullptr;
    DeleteObjectsSystem* deleteObjects = nullptr;
    void EndRaid();
    void SendToCell(BanditComponent& b, PrisonComponent& cell);
    void SendAway(BanditComponent& b);
    void AssignCells();
    glm::vec3 RandomExit();
    // Whether the leaving bandit has reached his way out.
    bool AtExit(const BanditComponent& b) const;
    void PlayAlarm(bool on);
    void FlashAlarm();
    void SetGuardsTrigger(engine::AnimParam trigger);
    void SetAvatarRaid(bool on);
    void ShowcaseRaidSpawn();
    void ShowPoliceButton(bool on);
    void TickBandits();
    void TickPolicemen();

    PrisonerSystem* prisonerSystem = nullptr;
    GameWindowsSystem* gameWindowsSystem = nullptr;
    UpdateSecuritySignal* updateSecuritySignal = nullptr;
    UpdateMoneySignal* updateMoneySignal = nullptr;
    TutorSignal* tutorSignal = nullptr;
    // A copy (a template spawn) has no listeners of its own.
    struct News {
        News() = default;
        News(const News&) {}
        News& operator=(const News&) { return *this; }
        engine::Signal<bool> signal;
    };
    News raidNews;
    bool raid = false;
    engine::ConnectionList connections;
    std::vector<PrisonerComponent*> freeing;  // reused by StartRaidProcess
    bool alarm = false;
    bool alarmOn = false;     // the flashing lamps' current phase
    double alarmStart = 0.0;  // they blink from the moment the alarm sounds
};
