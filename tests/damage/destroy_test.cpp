// Cell damage on release and the avatar's repair with its ring and arrow.
#include <gtest/gtest.h>

#include "damage/play_world.h"
#include "damage/prison_items_destroy_system.h"
#include "engine/services/recording_services.h"
#include "intake/select_prisoner_system.h"
#include "intake/signals.h"
#include "prison/prisoner_system.h"
#include "prison/signals.h"

using namespace play_test;

namespace {

// Fixture with two unlocked cells five units apart: `first` (record 0) has two beds and a tv,
// `second` (record 1) a bed and a table. Only `bed_1` starts out recorded as bought, so a test
// that needs another piece to count calls `Install`. Tests drive damage with `Release` and repair
// with `w.Enter` plus virtual time.
struct DamageTest : ::testing::Test {
    engine::RecordingSounds sounds;  // outlives the world that plays into it
    PlayWorld w;
    PrisonItemsDestroySystem* damage = w.AddSystem<PrisonItemsDestroySystem>();
    Cell first = w.MakeCell(
        0, false, {EPrisonInventory::bed_1, EPrisonInventory::bed_2, EPrisonInventory::tv}, -17.5f, true);
    Cell second = w.MakeCell(1, false, {EPrisonInventory::bed_1, EPrisonInventory::table}, -12.5f, true);
    engine::GameObject* arrow = w.world->CreateObject("CleanArrow", w.avatarObject);

    // The arrow, the list of prisons and the sound recorder are handed over before `w.Init()`, so
    // the systems start with them in place. The closing frame lets one update pass before a test
    // changes anything.
    void SetUp() override {
        damage->cleanArrow = arrow;
        w.Kept<PrisonerSystem>()->allPrisons = {engine::Ref<PrisonComponent>(first.prison),
                                                engine::Ref<PrisonComponent>(second.prison)};
        for (Cell* c : {&first, &second}) c->prison->Init();
        w.avatarObject->transform.SetPosition({-12.5f, 0, 10});
        w.world->services.sounds = &sounds;
        w.Init();
        w.Frame();
    }
    PrisonData& Data(int i) { return (*w.player.unlockedPrisonSaves)[i]; }
    // Does the bookkeeping of a release by hand, then dispatches the signal. The counts change
    // first, so listeners already see the freed bed. Nothing is clamped: repeated calls keep
    // lowering `prisonerCount` and raising `freeBedCount`.
    void Release(Cell& c) {
        PrisonData& d = Data(c.prison->saveID);
        d.prisonerCount -= 1;
        d.freeBedCount += 1;
        engine::Signals::Get<PrisonerFreeSignal>().Dispatch(c.prison);
    }
    // Records the purchase in the save data and puts the model on the piece. The cell must have
    // been made with that kind, because `Item` returns null otherwise. `freeBedCount` is left
    // alone, so tests that depend on it set it themselves.
    void Install(int cell, EPrisonInventory kind, EPrisonUpgradeType model) {
        Data(cell).prisonUpgrades.emplace_back(kind, model);
        if (kind == EPrisonInventory::bed_2 || kind == EPrisonInventory::bed_3)
            Data(cell).unlockedBedCount += 1;
        (cell == 0 ? first : second).Item(kind)->InstallModel(model);
    }
};

TEST_F(DamageTest, NothingBreaksBeforeTheFifthPrisoner) {
    // The threshold is read from the player's total, not the cell's count. `Release` never touches
    // this total, so it stays at 4 through all 50 releases.
    w.player.prisonerCount = 4;
    Install(0, EPrisonInventory::tv, EPrisonUpgradeType::tv_1);
    for (int i = 0; i < 50; ++i) Release(first);
    for (auto* item : first.items) EXPECT_FALSE(item->destroyed);
    EXPECT_TRUE(Data(0).brokenItems.empty());
}

// Beds break in order: `bed_1` on the first release, `bed_2` on the second. Each time the free
// count goes 0 + 1 - 1 = 0, so a broken bed never counts as free.
TEST_F(DamageTest, FromTheFifthPrisonerEveryReleaseBreaksABedAndNoPrisonerIsCalledForIt) {
    w.player.prisonerCount = 5;
    Install(0, EPrisonInventory::bed_2, EPrisonUpgradeType::bed_2);
    PrisonData& d = Data(0);
    d.prisonerCount = 2;
    d.freeBedCount = 0;
    Release(first);
    EXPECT_TRUE(first.Item(EPrisonInventory::bed_1)->destroyed);
    // The player sees and hears it: a burst and a crack.
    EXPECT_GE(first.Item(EPrisonInventory::bed_1)->destroyFX->startedAt, 0.0);
    EXPECT_EQ(sounds.played, std::vector<engine::SoundCue>{engine::SoundCue::breakItem});
    EXPECT_FALSE(first.Item(EPrisonInventory::bed_2)->destroyed);
    EXPECT_EQ(d.freeBedCount, 0) << "+1 for the release, -1 for the bed";
    Release(first);
    EXPECT_TRUE(first.Item(EPrisonInventory::bed_2)->destroyed);
    EXPECT_EQ(d.freeBedCount, 0);
    EXPECT_EQ(d.brokenItems,
              (std::vector<PrisonUpgrade>{{EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1},
                                          {EPrisonInventory::bed_2, EPrisonUpgradeType::bed_2}}));
    EXPECT_TRUE(first.Item(EPrisonInventory::bed_1)->brokenImage->activeSelf());

    // The selection finds no free bed in the cell.
    Data(1).freeBedCount = 0;
    // Added after the world's `Init` has run, hence the direct `OnInit` call.
    auto* select = w.AddSystem<SelectPrisonerSystem>();
    select->OnInit();
    // The -1 is a marker: `called` can only end up empty if the signal was really dispatched with
    // an empty list, not if it was never sent.
    std::vector<int32_t> called{-1};
    engine::Connection c = engine::Signals::Get<CreatePrisonerSignal>().Listen(
        [&](const std::vector<int32_t>& ids) { called = ids; });
    select->CallPrisoners();
    EXPECT_TRUE(called.empty());
}

TEST_F(DamageTest, OnlyInstalledFurnitureBreaksAndIsRecordedOnce) {
    w.player.prisonerCount = 5;
    // A fixed seed keeps the run repeatable, while 200 rounds give every breakable piece ample
    // chance to be picked.
    w.world->random.Seed(7);
    for (int i = 0; i < 200; ++i) {
        Data(1).freeBedCount = 1;
        Release(second);
        Release(first);
    }
    EXPECT_FALSE(second.Item(EPrisonInventory::table)->destroyed) << "a table not bought never breaks";
    Install(0, EPrisonInventory::tv, EPrisonUpgradeType::tv_1);
    for (int i = 0; i < 200; ++i) Release(first);
    EXPECT_TRUE(first.Item(EPrisonInventory::tv)->destroyed);
    int tvRecords = 0;
    // The comparison adds 1 for a tv record and 0 for anything else.
    for (auto& u : Data(0).brokenItems) tvRecords += u.itemType == EPrisonInventory::tv;
    EXPECT_EQ(tvRecords, 1);
}

// The piece needs 3 seconds in all: 1.5 before the step away, then 1.46 makes 2.96 and it is still
// broken, and 0.06 more makes 3.02 and it is whole. No exit or second enter is sent, so pausing
// and resuming follow the avatar's position alone.
TEST_F(DamageTest, RepairAfterOneAndAHalfSecondsTwiceWithAStepAwayInBetween) {
    PrisonItemComponent* bed = second.Item(EPrisonInventory::bed_1);
    bed->SetDestroyState(true);
    // Sets up by hand what a break leaves behind, without a release. That is why the sound list at
    // the end holds the repair cue only.
    Data(1).brokenItems = {{EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1}};
    Data(1).freeBedCount = 0;
    w.player.tutorState = ETutorState::prisonCellCleaning;
    SignalCounter<TutorSignal> tutor;
    const glm::vec3 at = bed->transform().position();
    w.avatarObject->transform.SetPosition(at);
    w.Enter(&bed->gameObject());
    EXPECT_EQ(damage->currentItem(), bed);
    EXPECT_TRUE(bed->radialPB->gameObject().parent()->activeSelf());
    w.Run(1.5f);
    EXPECT_NEAR(bed->radialPB->fillAmount(), 0.5f, 0.01f);
    EXPECT_TRUE(w.animator->GetBool(engine::AnimatorHash("Cleaning")));
    w.avatarObject->transform.SetPosition(at + glm::vec3(3, 0, 0));
    w.Run(1.0f);
    EXPECT_FALSE(w.animator->GetBool(engine::AnimatorHash("Cleaning")));
    EXPECT_NEAR(bed->currentTime, 1.5f, 0.03f) << "progress kept while away";
    w.avatarObject->transform.SetPosition(at);
    w.Run(1.46f);
    EXPECT_TRUE(bed->destroyed);
    w.Run(0.06f);
    EXPECT_FALSE(bed->destroyed);
    EXPECT_TRUE(Data(1).brokenItems.empty());
    EXPECT_EQ(Data(1).freeBedCount, 1);
    EXPECT_EQ(bed->currentTime, 0.0f);
    EXPECT_FALSE(bed->radialPB->gameObject().parent()->activeSelf());
    EXPECT_EQ(damage->currentItem(), nullptr);
    EXPECT_EQ(tutor.count, 1);
    // A sparkle and a chime when it is whole again.
    EXPECT_GE(bed->cleanFX->startedAt, 0.0);
    EXPECT_EQ(sounds.played, std::vector<engine::SoundCue>{engine::SoundCue::repair});
}

TEST_F(DamageTest, EnteringAnIntactPieceOrDuringARaidStartsNothing) {
    PrisonItemComponent* bed = second.Item(EPrisonInventory::bed_1);
    w.Enter(&bed->gameObject());
    EXPECT_EQ(damage->currentItem(), nullptr);
    bed->SetDestroyState(true);
    // The bed is already broken here, so the raid is the only thing left to stop the repair.
    w.raid.Set(true);
    w.Enter(&bed->gameObject());
    EXPECT_EQ(damage->currentItem(), nullptr);
}

// The arrow shows the way to the nearest broken piece; repaired, the next
// one's way shows, so every broken piece is found in turn.
TEST_F(DamageTest, TheArrowPointsAtTheNearestBrokenPieceThenTheNext) {
    PrisonItemComponent* near = second.Item(EPrisonInventory::bed_1);
    PrisonItemComponent* far = first.Item(EPrisonInventory::bed_1);
    w.Frame();
    EXPECT_FALSE(arrow->activeSelf()) << "nothing broken";
    near->SetDestroyState(true);
    far->SetDestroyState(true);
    // Half a unit from the near bed and 5 + 0.5 = 5.5 from the far one, so once the near bed is
    // repaired the far one lies just beyond the 5 units at which the arrow hides.
    w.avatarObject->transform.SetPosition(near->transform().position() + glm::vec3(0.5f, 0, 0));
    w.Frame();
    EXPECT_FALSE(arrow->activeSelf()) << "the avatar stands at the nearest one";
    // Repairs at once instead of running three seconds of frames, leaving the far bed as the only
    // broken piece.
    RecordRepair(w.player, *near);
    w.Frame();
    ASSERT_TRUE(arrow->activeSelf());
    const glm::vec3 want = glm::normalize(far->transform().position() - arrow->transform.position());
    // The dot product of two unit vectors is 1 when they point the same way; 0.999 still allows
    // about 2.6 degrees.
    EXPECT_NEAR(glm::dot(arrow->transform.forward(), want), 1.0f, 1e-3f);

    // Within 5 units of it the arrow hides.
    w.avatarObject->transform.SetPosition(far->transform().position() + glm::vec3(0, 0, -4.9f));
    w.Frame();
    EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
