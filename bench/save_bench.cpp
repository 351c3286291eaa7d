// Every change that matters saves the whole record, sometimes several times in
// one frame, so a save of a full prison must stay far below a frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/save_codec.h"
#include "engine/services/file_preferences.h"

namespace {

PlayerData TwentyCells() {
    PlayerData d;
    d.tutorState = ETutorState::tutorialEnd;
    d.firstStart = false;
    d.money = 54321.0f;
    d.prisonerCount = 480;
    d.unlockedZones = std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
    d.unlockedCleaners = std::vector<int>{0, 1};
    d.unlockedAdmins = std::vector<int>{0};
    d.unlockedPantryWorkers = std::vector<int>{0, 1};
    d.unlockedFoodWorkers = std::vector<int>{0, 1};
    auto& cells = d.unlockedPrisonSaves.emplace();
    for (int i = 0; i < 20; ++i) {
        PrisonData c;
        c.prisonUnlocked = true;
        c.unlockedBedCount = 3;
        c.freeBedCount = 1;
        c.prisonerCount = 2;
        c.currentUpgrade = 6;
        c.prisonUpgrades = {{EPrisonInventory::bed_1, EPrisonUpgradeType::bed_1},
                            {EPrisonInventory::bed_2, EPrisonUpgradeType::bed_2},
                            {EPrisonInventory::toilet, EPrisonUpgradeType::wc_2},
                            {EPrisonInventory::bed_3, EPrisonUpgradeType::bed_3},
                            {EPrisonInventory::tv, EPrisonUpgradeType::tv_3},
                            {EPrisonInventory::table, EPrisonUpgradeType::table_1}};
        c.brokenItems = {{EPrisonInventory::tv, EPrisonUpgradeType::tv_3}};
        cells[i] = c;
    }
    return d;
}

void BM_SaveSerialize20Cells(benchmark::State& state) {
    const PlayerData d = TwentyCells();
    for (auto _ : state) benchmark::DoNotOptimize(SaveCodec::Serialize(d));
}
BENCHMARK(BM_SaveSerialize20Cells);

void BM_SaveDeserialize20Cells(benchmark::State& state) {
    const std::string text = SaveCodec::Serialize(TwentyCells());
    for (auto _ : state) benchmark::DoNotOptimize(SaveCodec::Deserialize(text));
}
BENCHMARK(BM_SaveDeserialize20Cells);

// What SaveGame costs a system: serialise, encode and set in the real store.
// The file write itself happens once at the end of the frame, however many
// saves the frame made, so it is measured apart.
void BM_SaveGameIntoStore20Cells(benchmark::State& state) {
    const PlayerData d = TwentyCells();
    const auto dir = std::filesystem::temp_directory_path() / "cellblock-save-bench";
    engine::FilePreferences prefs(dir.string());
    for (auto _ : state) prefs.SetString(SaveCodec::kSaveKey, SaveCodec::Serialize(d));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveGameIntoStore20Cells);

// The main thread's share of a frame that saves: the record changes (as it
// does whenever a save is asked for), is serialised, set in the real store,
// and the store's end-of-frame flush runs.
void BM_FrameThatSaves20Cells(benchmark::State& state) {
    PlayerData d = TwentyCells();
    const auto dir = std::filesystem::temp_directory_path() / "cellblock-flush-bench";
    {
        engine::FilePreferences prefs(dir.string());
        for (auto _ : state) {
            d.money += 1.0f;
            prefs.SetString(SaveCodec::kSaveKey, SaveCodec::Serialize(d));
            prefs.Flush();
        }
        state.counters["written"] = static_cast<double>(prefs.WriteCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameThatSaves20Cells)->Unit(benchmark::kMicrosecond);

// The same record taken all the way to the disk (temporary file, fsync,
// rename, directory fsync) each time: what the background writer spends.
void BM_SaveOnDisk20Cells(benchmark::State& state) {
    PlayerData d = TwentyCells();
    const auto dir = std::filesystem::temp_directory_path() / "cellblock-disk-bench";
    {
        engine::FilePreferences prefs(dir.string());
        for (auto _ : state) {
            d.money += 1.0f;
            prefs.SetString(SaveCodec::kSaveKey, SaveCodec::Serialize(d));
            prefs.Flush();
            prefs.WaitForWrites();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveOnDisk20Cells)->Unit(benchmark::kMicrosecond);

}  // namespace
