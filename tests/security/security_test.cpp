// The security level and its bar, the raid roll, the bandits' walk through
// the checkpoint to the cells, the jailbreak, and the police call.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/recording_services.h"
#include "events/signals.h"
#include "security/security_level.h"
#include "security/signals.h"
#include "security_world.h"

namespace security_test {
namespace {

// Rolls until a raid starts (the roll is random; low levels hit often).
void RaidNow(SecurityWorld& w) {
    for (int i = 0; i < 500 && !w.security->RaidOn(); ++i) w.Roll();
    ASSERT_TRUE(w.security->RaidOn());
}

void ReachCheckpoint(SecurityWorld& w) {
    const float t = w.RunUntil(
        [&] {
            for (auto* b : w.Bandits())
                if (b->state == EBanditState::moveToSecurityCheck) return false;
            return true;
        },
        20.0f);
    ASSERT_LT(t, 20.0f);
}

TEST(SecurityLevel, RollHitsAsOftenAsTheLevelAllows) {
    struct Case {
        float level;
        bool lesson;
        int hits;  // of the 101 possible rolls
    } cases[] = {{80, false, 21}, {100, false, 1},  {0, false, 101},  {-40, false, 101},
                 {101, false, 0}, {5000, false, 0}, {100, true, 101}, {80.9f, false, 21}};
    for (const Case& c : cases) {
        int hits = 0;
        for (int r = 0; r <= 100; ++r) hits += SecuritySystem::RollHits(c.level, r, c.lesson) ? 1 : 0;
        EXPECT_EQ(hits, c.hits) << "level " << c.level << (c.lesson ? " in the lesson" : "");
    }
}

// The bar, its word and colour, and what the guards make of a raid at that level.
TEST(SecurityLevel, BarWordAndCheckpointByLevel) {
    struct Case {
        float strength;
        int beds;
        float level, fill;
        const char* word;
        int colour;
        bool guardsGiveUp;
    } cases[] = {
        {100, 4, 60, 0.5f, "OK", 1, false},
        {100, 2, 80, 0.75f, "GOOD", 2, false},
        {100, 5, 50, 0.5f, "BAD!", 1, true},
        {100.5f, 5, 50.5f, 0.5f, "OK", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SecurityWorld w;
        w.config.securityUpgrades = {{c.strength, 0.0f}};
        w.AddCell(-10, c.beds - 1);
        w.AddCell(10, 1);
        w.Start();
        EXPECT_FLOAT_EQ(w.security->securityLevel, c.level);
        EXPECT_FLOAT_EQ(w.fill->fillAmount(), c.fill);
        EXPECT_EQ(w.word->text, c.word);
        EXPECT_EQ(w.fill->color, SecurityWorld::kColours[c.colour]);
        RaidNow(w);
        EXPECT_TRUE(w.avatarAnimator->GetBool(engine::AnimParam("Raid")));
        EXPECT_EQ(w.policeRoot->activeSelf(), c.guardsGiveUp);
        EXPECT_TRUE(w.alarmFX->gameObject().activeSelf());
        EXPECT_TRUE(w.alarmLamp->activeSelf());
        ASSERT_EQ(w.Bandits().size(), 1u);  // no cell holds a prisoner
        ReachCheckpoint(w);
        if (c.guardsGiveUp) {
            EXPECT_TRUE(w.security->RaidOn());
            EXPECT_TRUE(w.jailbreak->activeSelf());
            EXPECT_TRUE(w.AllInState(EBanditState::moveToPrison));
            for (auto* g : w.guards) EXPECT_TRUE(g->animator->GetBool(engine::anim::kHandsUp));
            EXPECT_EQ(w.haptics.played.size(), 1u);
        } else {
            EXPECT_FALSE(w.security->RaidOn());
            EXPECT_FALSE(w.jailbreak->activeSelf());
            EXPECT_FALSE(w.avatarAnimator->GetBool(engine::AnimParam("Raid")));
            EXPECT_TRUE(w.AllInState(EBanditState::moveToBehindScene));
            EXPECT_FALSE(w.alarmFX->gameObject().activeSelf());
            for (auto* g : w.guards) EXPECT_EQ(g->animator->FireCount(engine::anim::kStrong), 1u);
            EXPECT_TRUE(w.haptics.played.empty());
        }
    }
}

TEST(SecurityLevel, ABedBoughtLaterLowersTheLevelAndShakesTheBar) {
    SecurityWorld w;
    w.AddCell(-10, 2);
    w.Start();
    EXPECT_FLOAT_EQ(w.security->securityLevel, 80.0f);
    w.Data(0).unlockedBedCount = 3;
    engine::Signals::Get<UpdateSecuritySignal>().Dispatch(0.3f);
    EXPECT_FLOAT_EQ(w.security->securityLevel, 70.0f);
    EXPECT_EQ(w.word->text, "OK");
    w.Run(0.3f);
    EXPECT_FLOAT_EQ(w.fill->fillAmount(), 0.5f);
    w.Run(0.3f);
    EXPECT_NE(w.frame->anchoredPosition, glm::vec2(30, -40));  // still shaking (1.2 s)
    w.Run(1.0f);
    EXPECT_EQ(w.frame->anchoredPosition, glm::vec2(30, -40));
}

// Repelled bandits that picked the same way out crowd each other at it; they
// must still leave, or the next raid would wait for them at the checkpoint
// for ever.
TEST(SecurityLevel, BanditsSharingAnExitAllLeave) {
    SecurityWorld w;
    w.config.securityUpgrades = {{115.0f, 0.0f}};  // six beds: level 55, the guards repel
    Cell& a = w.AddCell(-12, 2);
    Cell& b = w.AddCell(0, 2);
    Cell& c = w.AddCell(12, 2);
    for (Cell* cell : {&a, &b, &c}) w.Imprison(*cell);
    w.Serve(1.0f);
    w.Roster()->behindScenePoints.resize(1);
    w.Start();
    RaidNow(w);
    ASSERT_EQ(w.Bandits().size(), 3u);
    ReachCheckpoint(w);
    EXPECT_FALSE(w.security->RaidOn());
    ASSERT_TRUE(w.AllInState(EBanditState::moveToBehindScene));
    // All three arrive at once, from three sides.
    const glm::vec3 exit = w.Roster()->behindScenePoints[0]->transform().position();
    const glm::vec3 sides[] = {{0.6f, 0, 0}, {-0.6f, 0, 0}, {0, 0, 0.6f}};
    int side = 0;
    for (BanditComponent* bandit : w.Bandits()) bandit->agent->Warp(exit + sides[side++]);
    EXPECT_LT(w.RunUntil([&] { return w.security->currentBandits.empty(); }, 30.0f), 30.0f);
}

struct WeakPrison : ::testing::Test {
    SecurityWorld w;
    // What the security system tells of the raids.
    std::vector<bool> raidNews;
    engine::Connection heard = w.security->RaidNews().Listen([this](bool on) { raidNews.push_back(on); });
    void SetUp() override {
        w.config.securityUpgrades = {{0.0f, 0.0f}};
    }  // every roll a raid, guards give up
};

TEST_F(WeakPrison, WithNoPrisonerOneBanditGoesToTheFirstCell) {
    w.AddCell(-10, 2);
    w.AddCell(10, 2);
    w.Start();
    w.Roll();
    ASSERT_TRUE(w.security->RaidOn());
    ASSERT_EQ(w.Bandits().size(), 1u);
    EXPECT_EQ(raidNews, std::vector<bool>{true});
    // The alarm blinks twice a second from the moment it sounds.
    EXPECT_TRUE(w.alarmLamp->activeSelf());
    w.Run(0.3f);
    EXPECT_FALSE(w.alarmLamp->activeSelf());
    EXPECT_FALSE(w.alarmFX->gameObject().activeSelf());
    w.Run(0.25f);
    EXPECT_TRUE(w.alarmLamp->activeSelf());
    ReachCheckpoint(w);
    ASSERT_TRUE(w.AllInState(EBanditState::moveToPrison));
    EXPECT_EQ(w.Bandits()[0]->prison.Get(), w.cells[0].prison);
}

TEST_F(WeakPrison, TwoOccupiedCellsAreRaidedInCellOrder) {
    w.AddCell(-12, 2);
    Cell& second = w.AddCell(0, 2);
    Cell& third = w.AddCell(12, 2);
    w.Imprison(second);
    w.Imprison(third);
    w.Serve(1.0f);
    w.Start();
    w.Roll();
    ASSERT_EQ(w.Bandits().size(), 2u);
    ReachCheckpoint(w);
    auto bandits = w.Bandits();
    EXPECT_EQ(bandits[0]->prison.Get(), second.prison);
    EXPECT_EQ(bandits[1]->prison.Get(), third.prison);
}

TEST_F(WeakPrison, ARaidedCellLosesAllItsPrisonersAndTheRaidEndsWhenTheBanditLeaves) {
    Cell& cell = w.AddCell(-6, 3);
    for (int i = 0; i < 3; ++i) w.Imprison(cell);
    w.Serve(2.0f);
    w.Start();
    w.Roll();
    ASSERT_EQ(w.Bandits().size(), 1u);
    BanditComponent* b = w.Bandits()[0];
    ReachCheckpoint(w);
    // Calling is still possible until he is at the cell.
    EXPECT_TRUE(w.policeRoot->activeSelf());
    ASSERT_LT(w.RunUntil([&] { return b->state == EBanditState::raidProcess; }, 30.0f), 30.0f);
    EXPECT_FALSE(w.policeRoot->activeSelf());
    EXPECT_TRUE(cell.prison->prisoners.empty());
    EXPECT_EQ(w.prisoners->freePrisoners.size(), 3u);
    EXPECT_EQ(w.Data(0).prisonerCount, 0);
    EXPECT_FLOAT_EQ(b->agent->radius, 0.1f);
    // He stays 4 s, then leaves faster than he came.
    w.Run(3.9f);
    EXPECT_EQ(b->state, EBanditState::raidProcess);
    w.Run(0.2f);
    EXPECT_EQ(b->state, EBanditState::moveToBehindScene);
    EXPECT_FLOAT_EQ(b->agent->speed, 6.0f);
    ASSERT_LT(w.RunUntil([&] { return w.security->currentBandits.empty(); }, 40.0f), 40.0f);
    EXPECT_FALSE(w.security->RaidOn());
    EXPECT_EQ(raidNews, (std::vector<bool>{true, false}));
    EXPECT_FALSE(w.jailbreak->activeSelf());
    EXPECT_FALSE(w.alarmFX->gameObject().activeSelf());
    EXPECT_FALSE(w.alarmLamp->activeSelf());
    for (auto* g : w.guards) EXPECT_FALSE(g->animator->GetBool(engine::anim::kHandsUp));
    // Handed to the deferred deletion (the next raid may already be on its
    // way by then: every roll is a raid here).
    const engine::Ref<engine::GameObject> left = &b->gameObject();
    w.Run(1.0f);
    EXPECT_FALSE(left.Get());
}

TEST_F(WeakPrison, WithoutTheFeeThePoliceCannotBeCalled) {
    w.AddCell(-6, 2);
    w.player.money = 100.0f;
    w.Start();
    w.Roll();
    ASSERT_TRUE(w.policeRoot->activeSelf());
    EXPECT_EQ(w.cost->text, "150");
    EXPECT_TRUE(w.noMoney->activeSelf());
    w.policeButton->Click();
    EXPECT_FLOAT_EQ(w.player.money, 100.0f);  // no grant outside the lesson
    EXPECT_TRUE(w.window->show);
    w.callButton->Click();
    EXPECT_TRUE(w.security->RaidOn());
    EXPECT_EQ(w.player.stopRaidCount, 0);
    EXPECT_TRUE(w.analytics.events.empty());
}

// The lesson's call is free whatever the balance, and opening the window
// gives nothing: a restart that resumes the lesson cannot pay out again.
TEST(TutorialRaid, TheLessonsCallIsFreeAndOpeningTheWindowGivesNothing) {
    for (float money : {0.0f, 400.0f}) {
        SecurityWorld w;
        w.player.tutorState = ETutorState::waitingRaid;
        w.player.money = money;
        w.config.securityUpgrades = {{60.0f, 0.0f}};
        w.AddCell(-6, 2);
        w.Start();
        w.RunUntil([&] { return w.security->RaidOn(); }, 10.0f);
        w.Run(0.5f);
        for (int opening = 0; opening < 2; ++opening) {
            w.policeButton->Click();
            EXPECT_FLOAT_EQ(w.player.money, money);
            EXPECT_FALSE(w.noMoney->activeSelf()) << money;
            w.exitButton->Click();
            w.Run(0.2f);
        }
        w.policeButton->Click();
        w.callButton->Click();
        EXPECT_FALSE(w.security->RaidOn());
        EXPECT_FLOAT_EQ(w.player.money, money);
    }
}

// The first raid of the tutorial: certain, 2 s after the step begins, with the
// police call on the house.
TEST(TutorialRaid, FreeCallPoliceEndTheRaidAndTheLessonAdvancesWhenTheLastBanditLeaves) {
    SecurityWorld w;
    w.player.tutorState = ETutorState::waitingRaid;
    w.player.money = 0.0f;
    w.config.securityUpgrades = {{60.0f, 0.0f}};  // level 40: the bandits get in
    w.AddCell(-6, 2);
    w.Start();
    SignalLog<TutorSignal> tutor;
    EXPECT_FALSE(w.bar->activeSelf());  // hidden until the first roll
    const float first = w.RunUntil([&] { return w.security->RaidOn(); }, 10.0f);
    EXPECT_NEAR(first, 2.0f, 0.03f);
    EXPECT_TRUE(w.bar->activeSelf());
    // The camera goes to the street where they come from.
    EXPECT_EQ(w.cameraTarget->parent(), nullptr);
    EXPECT_FALSE(w.joystick->IsActive());
    ASSERT_TRUE(w.policeRoot->activeSelf());
    EXPECT_FALSE(w.noMoney->activeSelf()) << "the lesson's call costs nothing";

    w.Run(0.5f);
    w.policeButton->Click();
    EXPECT_FLOAT_EQ(w.player.money, 0.0f);
    EXPECT_FALSE(w.noMoney->activeSelf());
    BanditComponent* b = w.Bandits().at(0);
    EXPECT_FLOAT_EQ(b->agent->speed, 0.0f);
    EXPECT_FALSE(b->animator->enabled);
    // Closing lets them walk on; opening again freezes them again.
    w.exitButton->Click();
    EXPECT_FLOAT_EQ(b->agent->speed, SecuritySystem::kFreeSpeed);
    EXPECT_TRUE(b->animator->enabled);
    w.Run(0.5f);
    w.policeButton->Click();
    EXPECT_FLOAT_EQ(b->agent->speed, 0.0f);

    w.callButton->Click();
    EXPECT_FALSE(w.security->RaidOn());
    EXPECT_FLOAT_EQ(w.player.money, 0.0f);
    EXPECT_EQ(w.player.stopRaidCount, 1);
    EXPECT_FALSE(w.player.firstStopRaid);
    ASSERT_FALSE(w.analytics.events.empty());
    EXPECT_EQ(w.analytics.events.back().first, "call_police1");
    EXPECT_FALSE(w.window->show);
    EXPECT_FALSE(w.policeRoot->activeSelf());
    EXPECT_TRUE(w.car->activeSelf());
    EXPECT_EQ(b->state, EBanditState::moveToBehindScene);
    EXPECT_TRUE(b->animator->GetBool(engine::anim::kHandsUp));
    EXPECT_FLOAT_EQ(b->agent->speed, SecuritySystem::kFreeSpeed * 0.5f);

    // The policemen come 2.5 s later and chase him off.
    w.Run(2.4f);
    EXPECT_TRUE(w.security->stopRaidPolicemans.empty());
    w.Run(0.2f);
    ASSERT_EQ(w.security->stopRaidPolicemans.size(), 1u);
    EXPECT_TRUE(tutor.values.empty());
    ASSERT_LT(w.RunUntil([&] { return w.security->currentBandits.empty(); }, 60.0f), 60.0f);
    EXPECT_EQ(tutor.values.size(), 1u);
    w.Frame();
    EXPECT_TRUE(w.security->stopRaidPolicemans.empty());
    EXPECT_FALSE(w.car->activeSelf());
    // The camera has come back to the avatar.
    w.Run(4.0f);
    EXPECT_EQ(w.cameraTarget->parent(), w.avatarObject);
    EXPECT_TRUE(w.joystick->IsActive());
}

// The alarm sounds once as the raid begins; the siren when the police car comes.
TEST(RaidSounds, AlarmAtTheBreakInSirenWithThePoliceCar) {
    engine::RecordingSounds sounds;  // outlives the world that plays into it
    SecurityWorld w;
    w.world->services.sounds = &sounds;
    w.config.securityUpgrades = {{0.0f, 0.0f}};  // every roll a raid, guards give up
    w.player.money = 1000.0f;
    w.AddCell(-6, 2);
    w.Start();
    auto count = [&](engine::SoundCue cue) {
        return std::count(sounds.played.begin(), sounds.played.end(), cue);
    };
    w.Roll();
    ASSERT_TRUE(w.security->RaidOn());
    EXPECT_EQ(count(engine::SoundCue::raidAlarm), 1);
    w.Run(1.0f);  // the lamps blink on and off; the alarm is not restarted with them
    EXPECT_EQ(count(engine::SoundCue::raidAlarm), 1);
    EXPECT_EQ(count(engine::SoundCue::siren), 0);
    w.policeButton->Click();
    w.callButton->Click();
    ASSERT_FALSE(w.security->RaidOn());
    EXPECT_TRUE(w.car->activeSelf());
    EXPECT_EQ(count(engine::SoundCue::siren), 1);
    EXPECT_EQ(count(engine::SoundCue::raidAlarm), 1);
}

}  // namespace
}  // namespace security_test
