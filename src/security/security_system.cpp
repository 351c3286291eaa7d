/*
 * Runs prison raids from the timed roll to the last bandit's exit, and keeps the security bar up
 * to date. OnUpdate advances the timer, and StartEscape rolls and spawns bandits who walk to the
 * checkpoint. Once all have arrived, CheckSecurity either drives them off or assigns them cells,
 * where they free prisoners and then leave. A paid or free police call (StopRaid) cuts this short.
 * The state of each bandit drives his next step in TickBandits, and the shared raid flag makes
 * sure that only one of these endings announces the raid's end.
 */
#include "security/security_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/wallet.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/look/look.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/services/sounds.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_widget.h"
#include "engine/ui/widgets.h"
#include "events/signals.h"
#include "intake/policeman_component.h"
#include "logistics/delete_objects_system.h"
#include "logistics/signals.h"
#include "player/player_component.h"
#include "player/player_move_system.h"
#include "prison/behind_scene_point.h"
#include "prison/camera_showcase.h"
#include "prison/prison_component.h"
#include "prison/prisoner_component.h"
#include "prison/prisoner_system.h"
#include "security/bandit_component.h"
#include "security/security_level.h"
#include "security/security_person_component.h"
#include "security/signals.h"
#include "security/stop_raid_button_component.h"
#include "ui/game_windows_system.h"
#include "ui/haptic_system.h"
#include "ui/windows.h"
#include "ui/windows_text.h"

namespace {

constexpr engine::AnimParam kAvatarRaid = engine::anim::kRaid;
constexpr float kShowcaseFlight = 1.0f;
constexpr int kShowcaseStayMs = 2000;
constexpr float kShowcaseReturn = 1.0f;
constexpr int kGuardsCalmMs = 3000;
constexpr int kRaidMs = 4000;
constexpr float kPoliceDelay = 2.5f;
constexpr float kRaidRadius = 0.1f;
constexpr float kFlashPeriod = 0.5f;  // the alarm lamps blink twice a second

// A missing object gives the world origin, so callers that need a real place must check the
// reference themselves.
glm::vec3 PositionOf(const engine::Ref<engine::GameObject>& o) {
    const engine::GameObject* g = o.Get();
    return g ? g->transform.position() : glm::vec3(0.0f);
}

float Distance(const engine::Component& c, const glm::vec3& to) {
    return glm::distance(c.transform().position(), to);
}

}  // namespace

// Widgets that are not set are skipped, so a scene without the police window still starts. The
// frame's rest position must be stored before the first shake, and the signals fetched before a
// raid can dispatch through them.
void SecuritySystem::OnInit() {
    if (StopRaidWindowComponent* w = stopRaidWindow.Get())
        if (engine::ButtonWidget* b = w->exitButton.Get())
            connections.Add(b->onClick.Listen([this] { OnExitStopRaidWindowButtonClicked(); }));
    if (engine::ButtonWidget* b = showStopRaidWindowButton.Get())
        connections.Add(b->onClick.Listen([this] { OnShowStopRaidButtonClicked(); }));
    if (StopRaidButtonComponent* s = stopRaidButton.Get())
        if (engine::ButtonWidget* b = s->stopRaidButton.Get())
            connections.Add(b->onClick.Listen([this] { StopRaid(); }));
    stopRaidPolicemans.clear();
    currentBandits.clear();
    stopRaidPolicemans.reserve(kMaxBandits);
    currentBandits.reserve(kMaxBandits * 2);

    if (player->tutorState >= ETutorState::upgradeSecurity) {
        if (engine::GameObject* bar = progressbar.Get()) bar->SetActive(true);
    } else {
        // The timer runs only from the waitingRaid step on, so starting it 2 seconds short of the
        // period makes the first roll come about 2 seconds after that step begins.
        currentTime = config->escapeCheckTime - 2.0f;
    }

    // The frame around the bar is what SetFill shakes; this is the position it is put back to.
    if (engine::ImageWidget* pb = securityPB.Get())
        if (engine::GameObject* frame = pb->gameObject().parent())
            if (auto* rect = frame->GetComponent<engine::RectWidget>())
                startPosPb = glm::vec3(rect->anchoredPosition, 0.0f);
    updateSecuritySignal = &engine::Signals::Get<UpdateSecuritySignal>();
    updateMoneySignal = &engine::Signals::Get<UpdateMoneySignal>();
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    connections.Add(updateSecuritySignal->Listen([this](float time) { UpdateSecurity(time); }));
    PlayAlarm(false);
    // A time of 0 sets the bar at once, with neither tween nor shake.
    UpdateSecurity(0.0f);
}

// StartEscape and CheckSecurity read this stored value and do not compute it again. Whatever
// changes beds or the bought level has to send UpdateSecuritySignal, or the next raid is judged by
// the old level.
void SecuritySystem::CalculateSecurityLevel() {
    securityLevel = SecurityLevel::Compute(*player, *config);
}

void SecuritySystem::UpdateSecurity(float time) {
    CalculateSecurityLevel();
    const float level = securityLevel;
    const int step = SecurityLevel::BarStep(level);
    engine::ImageWidget* pb = securityPB.Get();
    SetFill(pb, static_cast<float>(step) * 0.25f, time);
    if (pb && !pbColors.empty()) {
        const int last = static_cast<int>(pbColors.size()) - 1;
        // Steps start at 0 but the colours belong to steps 1 and up: step 3 fills 0.75 of the bar
        // and takes colour 2, while steps 0 and 1 share colour 0. A short colour list repeats its
        // last entry.
        const glm::vec4 to = pbColors[static_cast<size_t>(std::clamp(step - 1, 0, last))];
        engine::Tweens(world()).KillTarget(*pb);
        if (time > 0.0f)
            engine::Tweens(world()).Colour(*pb, &engine::ImageWidget::color, to, time);
        else
            pb->color = to;
        // The fill tween was bound to the image as well; start it again.
        SetFill(pb, static_cast<float>(step) * 0.25f, time);
    }
    if (engine::TextWidget* t = securityLevelText.Get()) t->text = std::string(SecurityLevel::Word(level));
}

// Sets the fill at once when time is 0 or less; otherwise tweens it and shakes the frame around
// the bar.
void SecuritySystem::SetFill(engine::ImageWidget* image, float value, float time) {
    if (!image) return;
    auto& tweens = engine::Tweens(world());
    if (time <= 0.0f) {
        image->SetFillAmount(value);
    } else {
        // The tween may outlive the image, so it holds a Ref and checks it at every step instead
        // of keeping the raw pointer.
        engine::Ref<engine::ImageWidget> ref = image;
        tweens
            .To(image->fillAmount(), value, time,
                [ref](float v) {
                    if (engine::ImageWidget* i = ref.Get()) i->SetFillAmount(v);
                })
            .SetTarget(*image);
    }
    engine::GameObject* frame = image->gameObject().parent();
    auto* rect = frame ? frame->GetComponent<engine::RectWidget>() : nullptr;
    if (!rect || time <= 0.0f) return;
    // A shake may still be running, as UpdateSecurity can call this twice in a row. Stopping it
    // and going back to the rest position first keeps the new shake from starting off centre and
    // the frame from drifting.
    tweens.KillTarget(*rect);
    rect->anchoredPosition = glm::vec2(startPosPb);
    engine::ShakeParams shake;
    shake.strength = glm::vec3(10.0f);
    shake.vibrato = 10;
    shake.randomness = 90.0f;
    shake.fadeOut = true;
    engine::Ref<engine::RectWidget> rectRef = rect;
    const glm::vec2 rest(startPosPb);
    // The shake outlasts the fill four times over: a fill of 0.5 seconds shakes for 2. On
    // completion the frame is set exactly to its rest position.
    tweens.ShakeMember(*rect, &engine::RectWidget::anchoredPosition, time * 4.0f, shake)
        .OnComplete([rectRef, rest] {
            if (engine::RectWidget* r = rectRef.Get()) r->anchoredPosition = rest;
        });
}

// Decides whether a roll of 0 to 100 starts a raid. Level 30 gives a threshold of 70, so 70 hits
// and 71 does not; at level 100 only a 0 hits, and from 101 on nothing does. Negative levels count
// as 0. The lesson's threshold of 100 lets every such roll hit.
bool SecuritySystem::RollHits(float level, int roll, bool tutorialRaid) {
    // NaN has to be caught before the clamp, which would pass it through to an integer conversion
    // that is undefined for it.
    const float x = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1000.0f);
    const int threshold = tutorialRaid ? 100 : 100 - static_cast<int>(std::floor(x));
    return roll <= threshold;
}

// A prisoner counts only after half a second in the cell, so one who has just been put in does not
// draw a bandit.
bool SecuritySystem::Occupied(const PrisonComponent& cell) {
    for (const auto& p : cell.prisoners)
        if (const PrisonerComponent* pr = p.Get(); pr && pr->currentTimeInPrison >= 0.5f) return true;
    return false;
}

// The raid lesson's call is on the house. It is free rather than paid for
// with a grant: the lesson resumes after a restart, and a grant would pay out
// again at every one.
float SecuritySystem::PoliceFee() const {
    return player->tutorState == ETutorState::waitingRaid ? 0.0f : config->stopRaidCost;
}

void SecuritySystem::OnUpdate() {
    if (player->tutorState >= ETutorState::waitingRaid) {
        currentTime += world().time.deltaTime;
        if (currentTime >= config->escapeCheckTime) {
            // Starting again from 0 drops the overshoot of a long frame, so one frame never rolls
            // twice.
            currentTime = 0.0f;
            if (engine::GameObject* bar = progressbar.Get()) bar->SetActive(true);
            StartEscape();
        }
    }
    TickBandits();
    TickPolicemen();
    if (alarm) FlashAlarm();
}

// Moves each bandit on when he reaches movePos. Removing one shifts the indices, so the method
// returns right after an erase and the others get their turn on the next frame.
void SecuritySystem::TickBandits() {
    for (size_t i = 0; i < currentBandits.size(); ++i) {
        BanditComponent* b = currentBandits[i].Get();
        if (!b) {
            // Gone without leaving (a scene change): forget him.
            currentBandits.erase(currentBandits.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        // The state changes on arrival, which is what keeps a bandit from being counted again on
        // the next frame.
        if (b->state == EBanditState::moveToSecurityCheck && Distance(*b, b->movePos) <= kCheckpointReach) {
            b->state = EBanditState::readyToSecurityCheck;
            b->SetBool(engine::anim::kMove, false);
            readyBanditCount += 1;
        }
        // With 3 bandits the check starts when the third arrives. CheckSecurity sets the count
        // back to 0 as its first step, so the equality does not hold again; being inside the loop,
        // the test is not reached with an empty list.
        if (readyBanditCount == static_cast<int>(currentBandits.size())) StartRoutine(CheckSecurity());
        if (b->state == EBanditState::moveToPrison && Distance(*b, b->movePos) <= kCellReach)
            StartRaidProcess(b);
        if (b->state == EBanditState::moveToBehindScene && AtExit(*b)) {
            // The object is only queued for deletion here; the list forgets him at once.
            if (deleteObjects) deleteObjects->deleteQueue.emplace_back(&b->gameObject());
            currentBandits.erase(currentBandits.begin() + static_cast<std::ptrdiff_t>(i));
            if (currentBandits.empty()) {
                // If the guards or the police ended the raid, the flag is already false and the
                // end was announced then. This branch serves the raid in which the bandits got
                // away by themselves.
                if (raid) {
                    SetAvatarRaid(false);
                    raid = false;
                    raidNews.signal.Dispatch(false);
                    EndRaid();
                }
                // The lesson moves on only when the last bandit is gone, whichever way the raid
                // ended.
                if (player->tutorState == ETutorState::waitingRaid) tutorSignal->Dispatch();
            }
            return;
        }
    }
}

void SecuritySystem::EndRaid() {
    if (engine::GameObject* s = jailbreakScreen.Get()) s->SetActive(false);
    PlayAlarm(false);
    SetGuardsTrigger(engine::anim::kNormal);
}

// Policemen chase the bandit at the front of the list, so when he leaves, the next one becomes the
// target. With nobody left to chase, each policeman is queued for deletion and the car is hidden,
// one per frame because of the erase.
void SecuritySystem::TickPolicemen() {
    for (size_t i = 0; i < stopRaidPolicemans.size(); ++i) {
        PolicemanComponent* cop = stopRaidPolicemans[i].Get();
        BanditComponent* first = currentBandits.empty() ? nullptr : currentBandits.front().Get();
        if (!cop || !first) {
            if (cop && deleteObjects) deleteObjects->deleteQueue.emplace_back(&cop->gameObject());
            if (engine::GameObject* car = stopRaidCar.Get()) car->SetActive(false);
            stopRaidPolicemans.erase(stopRaidPolicemans.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        const glm::vec3 target = first->transform().position();
        cop->SetAgentDestination(target);
        const float d = Distance(*cop, target);
        if (d <= kChaseFaceDistance) {
            glm::vec3 dir = target - cop->transform().position();
            // Dropping the height keeps him upright as he turns. The test below skips a direction
            // of almost no length, which has no heading; 1e-6 is a squared length, so the limit is
            // 0.001 units.
            dir.y = 0.0f;
            if (glm::dot(dir, dir) > 1e-6f)
                cop->transform().SetRotation(engine::Transform::LookRotation(dir));
        }
        const engine::NavMeshAgent* agent = cop->agent.Get();
        // He plays his walk only while farther away than his agent's stopping distance; without an
        // agent he stands.
        cop->SetMove(agent && agent->stoppingDistance < d);
    }
}

// Rolls for a raid and, on a hit, announces it, clears the windows, raises the alarm and sends the
// bandits to the checkpoint. The outcome is left open here: CheckSecurity decides it once they
// have arrived.
void SecuritySystem::StartEscape() {
    const bool lesson = player->tutorState == ETutorState::waitingRaid;
    const int roll = world().random.Range(0, 101);
    if (!RollHits(securityLevel, roll, lesson)) return;

    raidNews.signal.Dispatch(true);
    // The police window froze the avatar and the bandits; hiding it with the
    // others must give both back, or the raid could never end.
    if (StopRaidWindowComponent* w = stopRaidWindow.Get(); w && w->show) {
        w->HideWindow();
        OnExitStopRaidWindowButtonClicked();
    }
    if (gameWindowsSystem) gameWindowsSystem->HideAllWindows();
    raid = true;
    SetAvatarRaid(true);
    if (lesson) {
        ShowcaseRaidSpawn();
        SaveGame();
    }
    // The police call is offered only when the guards would fail, at a level of 50 or less.
    if (SecurityLevel::GuardsGiveUp(securityLevel)) SetActiveStopRaidButton();
    PlayAlarm(true);

    // One bandit comes for each unlocked cell that holds prisoners in the save, but at least one
    // and at most kMaxBandits. With no such cell, 0 becomes 1.
    int n = 0;
    if (player->unlockedPrisonSaves)
        for (const auto& [id, cell] : *player->unlockedPrisonSaves)
            if (cell.prisonUnlocked && cell.prisonerCount > 0) ++n;
    n = std::clamp(n, 1, kMaxBandits);

    BanditComponent* source = bandit.Get();
    engine::GameObject* spawn = raidSpawnPoint.Get();
    if (!source || !spawn) return;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = world().Instantiate(source->gameObject(), spawn->transform.position(),
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* b = o ? o->GetComponent<BanditComponent>() : nullptr;
        if (!b) continue;
        currentBandits.emplace_back(b);
        b->state = EBanditState::moveToSecurityCheck;
        // Bandits beyond the last checkpoint share it: with 3 points, the fourth and fifth bandit
        // both go to index 2. Without points they stay at the spawn.
        const size_t at = securityCheckPoints.empty()
                              ? 0
                              : std::min(static_cast<size_t>(i), securityCheckPoints.size() - 1);
        b->GoTo(securityCheckPoints.empty() ? spawn->transform.position()
                                            : PositionOf(securityCheckPoints[at]));
        b->SetTrigger(engine::anim::kMove);
        b->SetBool(engine::anim::kMove, true);
    }
}

// Settles the raid at the checkpoint. Above the guards' limit the raid ends here and the bandits
// run for an exit; otherwise the guards put their hands up and the cells are handed out.
engine::Routine SecuritySystem::CheckSecurity() {
    readyBanditCount = 0;
    if (!SecurityLevel::GuardsGiveUp(securityLevel)) {
        // The raid is over before the bandits have left, so TickBandits will not announce its end
        // a second time when the last one goes.
        SetAvatarRaid(false);
        raid = false;
        raidNews.signal.Dispatch(false);
        PlayAlarm(false);
        for (auto& g : securityPersons)
            if (SecurityPersonComponent* p = g.Get()) {
                p->PlayFX(p->angryFX);
                p->SetTrigger(engine::anim::kStrong);
            }
        for (auto& ref : currentBandits)
            if (BanditComponent* b = ref.Get()) {
                SendAway(*b);
                b->ScaleSpeed(1.5f);
            }
        co_await engine::WaitMs(kGuardsCalmMs);
        SetGuardsTrigger(engine::anim::kNormal);
        co_return;
    }
    HapticSystem::Play(world(), player->haptic, EHapticType::raid);
    if (engine::GameObject* s = jailbreakScreen.Get()) s->SetActive(true);
    for (auto& g : securityPersons)
        if (SecurityPersonComponent* p = g.Get()) {
            p->SetTrigger(engine::anim::kHandsUp);
            p->PlayFX(p->weaknessFX);
        }
    AssignCells();
}

// State and destination have to change together. TickBandits measures the distance to movePos, and
// with the old one, the checkpoint he is standing at, he could count as having reached the cell.
void SecuritySystem::SendToCell(BanditComponent& b, PrisonComponent& cell) {
    b.prison = &cell;
    b.state = EBanditState::moveToPrison;
    b.GoTo(PositionOf(cell.prisonerPoint));
    b.SetBool(engine::anim::kMove, true);
}

// Speed is left to the caller: bandits who were repelled or have finished get a factor of 1.5,
// those caught by the police 0.5.
void SecuritySystem::SendAway(BanditComponent& b) {
    b.state = EBanditState::moveToBehindScene;
    b.GoTo(RandomExit());
    b.SetBool(engine::anim::kMove, true);
}

void SecuritySystem::AssignCells() {
    const size_t bandits = currentBandits.size();
    const auto& all = PrisonerSystem::Cells(prisonerSystem);
    const size_t cells = all.size();
    auto banditAt = [this](size_t i) { return currentBandits[i].Get(); };
    // Pass 1: the occupied cells in order, one bandit each; a walk over the
    // cells that ran past the last bandit skips one (pass 2 serves him).
    size_t i = 0;
    // Example with 3 bandits and 2 occupied cells: the walk gives bandits 0 and 1 a cell each and
    // stops at i = 2. The extra step makes i 3, the loop ends, and bandit 2 is left for the second
    // pass, which sends him to the first cell in the list.
    while (i < bandits) {
        bool any = false;
        for (size_t c = 0; c < cells && i < bandits; ++c) {
            PrisonComponent* cell = all[c].Get();
            if (!cell || !Occupied(*cell)) continue;
            any = true;
            if (BanditComponent* b = banditAt(i)) SendToCell(*b, *cell);
            i += 1;
        }
        i += 1;
        if (!any) break;  // nothing occupied: every further walk would send nobody
    }
    // Pass 2: whoever has no cell yet takes the cells from the first one on,
    // occupied or not.
    i = 0;
    while (i < bandits) {
        BanditComponent* b = banditAt(i);
        if (b && !b->prison) {
            size_t c = 0;
            // Starting from i makes sure the outer loop moves on even when there are no cells and
            // the inner loop never runs.
            size_t last = i;
            for (size_t k = i; k < bandits && c < cells; ++k, ++c) {
                PrisonComponent* cell = all[c].Get();
                if (BanditComponent* bk = banditAt(k); bk && cell) SendToCell(*bk, *cell);
                last = k;
            }
            i = last + 1;
        }
        i += 1;
    }
}

void SecuritySystem::StartRaidProcess(BanditComponent* b) {
    if (!b) return;
    // As soon as one bandit has reached a cell, the button that opens the police window is taken
    // away.
    ShowPoliceButton(false);
    b->state = EBanditState::raidProcess;
    b->SetTrigger(engine::anim::kRaid);
    b->SetBool(engine::anim::kMove, false);
    b->SetRadius(kRaidRadius);
    if (PrisonComponent* cell = b->prison.Get(); cell && prisonerSystem) {
        // The prisoners are gathered first because PrisonerFree may change the cell's own list
        // while it is being walked. Any time above 0 is enough here, unlike in Occupied: someone
        // 0.2 seconds in does not make a cell a target but is freed with the others.
        freeing.clear();
        for (const auto& p : cell->prisoners)
            if (PrisonerComponent* pr = p.Get(); pr && pr->currentTimeInPrison > 0.0f) freeing.push_back(pr);
        for (PrisonerComponent* pr : freeing) prisonerSystem->PrisonerFree(pr, true);
        freeing.clear();
    }
    // Runs even when he has no cell or nobody was freed; this is what makes him leave later.
    StartRoutine(StopRaidProcess(b));
}

// Takes a Ref because he may be destroyed during the wait of 4 seconds.
engine::Routine SecuritySystem::StopRaidProcess(engine::Ref<BanditComponent> ref) {
    co_await engine::WaitMs(kRaidMs);
    BanditComponent* b = ref.Get();
    // The police may have sent him away in the meantime.
    if (!b || b->state != EBanditState::raidProcess) co_return;
    SendAway(*b);
    b->ScaleSpeed(1.5f);
    b->SetTrigger(engine::anim::kMove);
}

// Called when the raid starts and again when the window opens, so the price and the sign for too
// little money match the wallet at that moment.
void SecuritySystem::SetActiveStopRaidButton() {
    ShowPoliceButton(true);
    if (StopRaidButtonComponent* s = stopRaidButton.Get()) {
        const float fee = PoliceFee();
        if (engine::TextWidget* t = s->costText.Get()) t->text = fee > 0.0f ? PriceText(fee) : "FREE";
        if (engine::GameObject* o = s->noMoneyButton.Get()) o->SetActive(!Wallet::CanAfford(*player, fee));
    }
}

// Switches the button's parent, so whatever sits beside the button under it appears and goes too.
void SecuritySystem::ShowPoliceButton(bool on) {
    engine::ButtonWidget* b = showStopRaidWindowButton.Get();
    if (engine::GameObject* root = b ? b->gameObject().parent() : nullptr) root->SetActive(on);
}

void SecuritySystem::OnShowStopRaidButtonClicked() {
    const bool lesson = player->tutorState == ETutorState::waitingRaid;
    if (StopRaidWindowComponent* w = stopRaidWindow.Get()) {
        if (engine::TextWidget* note = w->lessonNote.Get()) {
            note->gameObject().SetActive(lesson);
            if (lesson)
                note->text =
                    "Your first call is on us (it costs " + PriceText(config->stopRaidCost) + " later)";
        }
        w->ShowWindow();
    }
    SetActiveStopRaidButton();
    CameraShowcase::DeactivateJoystick(playerMove);
    // Every bandit stands still while the window is open. Each way of closing it has to undo this;
    // OnExitStopRaidWindowButtonClicked and StopRaid both do.
    for (auto& ref : currentBandits)
        if (BanditComponent* b = ref.Get()) {
            b->SetSpeed(0.0f);
            b->SetFrozen(true);
        }
}

void SecuritySystem::OnExitStopRaidWindowButtonClicked() {
    CameraShowcase::ActivateJoystick(playerMove);
    for (auto& ref : currentBandits)
        if (BanditComponent* b = ref.Get()) {
            // He goes on at the fixed kFreeSpeed, not at the speed he had before the window
            // opened.
            b->SetSpeed(kFreeSpeed);
            b->SetFrozen(false);
        }
}

// Ends the raid by a police call. The raid flag is cleared first, so the bandits' later exit does
// not announce the end again, and the policeman follows after a delay.
void SecuritySystem::StopRaid() {
    // Read once, so the check and the charge below use the same amount.
    const float fee = PoliceFee();
    if (!Wallet::CanAfford(*player, fee)) return;
    SetAvatarRaid(false);
    raid = false;
    raidNews.signal.Dispatch(false);

    player->stopRaidCount += 1;
    world().analytics().DesignEvent("call_police" + std::to_string(player->stopRaidCount), 0.0f);
    SaveGame();

    if (engine::GameObject* s = jailbreakScreen.Get()) s->SetActive(false);
    ShowPoliceButton(false);
    if (StopRaidWindowComponent* w = stopRaidWindow.Get()) w->HideWindow();
    CameraShowcase::ActivateJoystick(playerMove);
    for (auto& ref : currentBandits)
        if (BanditComponent* b = ref.Get()) {
            // The open window left them at speed 0 and frozen. This is undone before SendAway
            // gives them an exit to walk to.
            b->SetRadius(kRaidRadius);
            b->SetSpeed(kFreeSpeed);
            b->SetFrozen(false);
        }
    if (fee > 0.0f) updateMoneySignal->Dispatch(-fee, glm::vec3(0.0f), false);
    if (player->firstStopRaid) {
        player->firstStopRaid = false;
        SaveGame();
        ShowcaseRaidSpawn();
    }
    StartRoutine(TimeToCreatePolicemans(kPoliceDelay));
    if (engine::GameObject* car = stopRaidCar.Get()) car->SetActive(true);
    world().sounds().Play(engine::SoundCue::siren);  // the car comes now; the men follow it
    for (auto& ref : currentBandits)
        if (BanditComponent* b = ref.Get()) {
            SendAway(*b);
            b->SetBool(engine::anim::kHandsUp, true);
            b->SetTrigger(engine::anim::kMove);
            b->ScaleSpeed(0.5f);
        }
    PlayAlarm(false);
    SetGuardsTrigger(engine::anim::kNormal);
}

engine::Routine SecuritySystem::TimeToCreatePolicemans(float time) {
    co_await engine::WaitSeconds(time);
    PolicemanComponent* source = policeman.Get();
    if (!source) co_return;
    engine::GameObject* o = world().Instantiate(source->gameObject(), PositionOf(policemanStartPoint),
                                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* cop = o ? o->GetComponent<PolicemanComponent>() : nullptr;
    if (!cop) co_return;
    // From here TickPolicemen steers him. If all the bandits left during the delay, it removes him
    // again and hides the car.
    stopRaidPolicemans.emplace_back(cop);
    if (!currentBandits.empty())
        if (BanditComponent* first = currentBandits.front().Get())
            cop->SetAgentDestination(first->transform().position());
}

// Flies the camera to the raid's spawn point in 1 second, stays there for 2 and takes 1 to return.
// The callback holds a Ref because the system may be gone when the flight ends.
void SecuritySystem::ShowcaseRaidSpawn() {
    CameraShowcase::DeactivateJoystick(playerMove);
    CameraShowcase::Detach(playerMove);
    engine::Ref<SecuritySystem> self = this;
    CameraShowcase::MoveTarget(world(), playerMove, PositionOf(raidSpawnPoint), kShowcaseFlight, [self] {
        if (SecuritySystem* s = self.Get())
            s->StartRoutine(s->MoveCameraToPlayer(kShowcaseStayMs, kShowcaseReturn));
    });
}

engine::Routine SecuritySystem::MoveCameraToPlayer(int delayTime, float moveToPlayerTime) {
    co_await engine::WaitMs(delayTime);
    CameraShowcase::ReturnToPlayer(world(), playerMove, moveToPlayerTime);
}

// A crowd at one exit can keep its members from reaching the exact spot. A bandit within
// kExitCrowdReach therefore counts as out if another leaver bound for the same exit is that near
// too. The last one has no such companion and must come within kExitReach.
bool SecuritySystem::AtExit(const BanditComponent& b) const {
    const float d = Distance(b, b.movePos);
    if (d <= kExitReach) return true;
    if (d > kExitCrowdReach) return false;
    for (const auto& ref : currentBandits) {
        const BanditComponent* other = ref.Get();
        // Exits are compared by position with a small tolerance, since a bandit remembers only
        // where he is going, not which exit it is.
        if (other && other != &b && other->state == EBanditState::moveToBehindScene &&
            glm::distance(other->movePos, b.movePos) < 1e-3f &&
            Distance(*other, b.movePos) <= kExitCrowdReach)
            return true;
    }
    return false;
}

glm::vec3 SecuritySystem::RandomExit() {
    const auto& exits = PrisonerSystem::Exits(prisonerSystem);
    if (exits.empty()) return PositionOf(raidSpawnPoint);
    // The upper end is the list's size, so the index relies on Range leaving it out: 3 exits give
    // 0, 1 or 2. An empty list or a lost exit falls back to the raid's spawn point.
    const int pick = world().random.Range(0, static_cast<int>(exits.size()));
    const BehindScenePoint* exit = exits[static_cast<size_t>(pick)].Get();
    return exit ? exit->transform().position() : PositionOf(raidSpawnPoint);
}

// Puts everything dark and restarts the blink clock before switching on. With alarmOn false and no
// time elapsed, FlashAlarm sees a change and lights the lamps at once.
void SecuritySystem::PlayAlarm(bool on) {
    alarm = on;
    alarmOn = false;
    alarmStart = world().time.time;
    for (auto& fx : signalizationFXs)
        if (engine::ParticleBurst* b = fx.Get()) b->gameObject().SetActive(false);
    for (auto& lamp : alarmLamps)
        if (engine::GameObject* o = lamp.Get()) o->SetActive(false);
    if (on) {
        world().sounds().Play(engine::SoundCue::raidAlarm);
        FlashAlarm();
    }
}

void SecuritySystem::FlashAlarm() {
    // Lit for the first 0.25 seconds of each 0.5: at 1.3 seconds the remainder is 0.3, so the
    // lamps are dark.
    const bool lit =
        std::fmod(world().time.time - alarmStart, static_cast<double>(kFlashPeriod)) < kFlashPeriod * 0.5;
    // Acts only when the phase changes; otherwise the effects would start afresh on every frame of
    // the lit half.
    if (lit == alarmOn) return;
    alarmOn = lit;
    for (auto& fx : signalizationFXs)
        if (engine::ParticleBurst* b = fx.Get()) {
            b->gameObject().SetActive(lit);
            if (lit) b->Play(world().time.time);
        }
    for (auto& lamp : alarmLamps)
        if (engine::GameObject* o = lamp.Get()) o->SetActive(lit);
}

void SecuritySystem::SetGuardsTrigger(engine::AnimParam trigger) {
    for (auto& g : securityPersons)
        if (SecurityPersonComponent* p = g.Get()) p->SetTrigger(trigger);
}

void SecuritySystem::SetAvatarRaid(bool on) {
    PlayerComponent* avatar = PlayerMoveSystem::AvatarOf(playerMove);
    if (engine::Animator* a = avatar ? avatar->animator.Get() : nullptr) a->SetBool(kAvatarRaid, on);
}

// The base class adds its own slots first. The code here still tests deleteObjects, prisonerSystem
// and gameWindowsSystem before using them directly.
void SecuritySystem::DeclareInjections(Velden::InjectionSlots& slots) {
    GameSystem::DeclareInjections(slots);
    slots.Add(deleteObjects);
    slots.Add(prisonerSystem);
    slots.Add(gameWindowsSystem);
    slots.Add(playerMove);
}
