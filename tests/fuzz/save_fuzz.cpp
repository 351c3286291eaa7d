// The save decoder on arbitrary stored text: it answers without crashing,
// and whatever it accepts survives a save and a load unchanged and is
// brought into range by the record repair in one pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/record_repair.h"
#include "data/save_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto record = SaveCodec::Deserialize(text);
    if (!record) return 0;
    auto again = SaveCodec::Deserialize(SaveCodec::Serialize(*record));
    if (!again || !(*again == *record)) std::abort();
    RecordLimits limits;
    limits.securityLevels = 5;
    limits.speedLevels = 5;
    limits.stackLevels = 5;
    limits.bedsPerCell = {3, 3, 1, 3};
    limits.singleCells = {false, false, true, false};
    limits.zones = 7;
    limits.cleanerZones = limits.pantryWorkerZones = limits.foodWorkerZones = 2;
    limits.adminZones = 1;
    limits.upgradeSteps = 6;
    RepairPlayerData(*record, limits);
    PlayerData repaired = *record;
    if (!RepairPlayerData(repaired, limits).empty()) std::abort();
    return 0;
}
