#include "framework/player_data_installer.h"

#include <string>

#include "data/save_codec.h"
#include "engine/core/world.h"
#include "framework/bootstrap.h"

namespace Velden {

PlayerData PlayerDataInstaller::Load() {
    engine::Preferences& prefs = world().prefs();
    const std::string saveKey = SaveCodec::SaveKeyOf(prison);
    SaveCodec::StoredRecord stored = SaveCodec::ReadStoredRecord(prefs, saveKey);
    PlayerData loaded = stored.record ? std::move(*stored.record) : PlayerData{};
    stamp.Loaded(loaded, world().clock().RealSeconds());
    if (!stored.damaged && stored.fromPrevious) {
        prefs.KeepPreviousGeneration();
        prefs.SetString(saveKey, SaveCodec::Serialize(loaded));
        world().log.Warn(
            std::string("the saved game under \"") + saveKey +
            "\" is missing from the store's newest generation; the game goes on from the save before it");
    }
    if (!stored.damaged) return loaded;

    // The next save would overwrite the unreadable value; keep it where a
    // person (or a later build) can still get at it.
    const std::string corruptKey = SaveCodec::CorruptKeyOf(saveKey);
    prefs.SetString(corruptKey, *stored.damaged);
    if (stored.fromPrevious) {
        // The damaged generation must not become the only one kept.
        prefs.KeepPreviousGeneration();
        prefs.SetString(saveKey, SaveCodec::Serialize(loaded));
        world().log.Warn(std::string("the saved game under \"") + saveKey +
                         "\" cannot be read; it is kept under \"" + corruptKey +
                         "\" and the game goes on from the save before it");
    } else {
        world().log.Error(std::string("the saved game under \"") + saveKey +
                          "\" cannot be read; it is kept under \"" + corruptKey +
                          "\" and the game starts anew");
    }
    return loaded;
}

void PlayerDataInstaller::Save() {
    // Many requests in one frame (every banknote collected) make one save,
    // written at the end of that frame.
    savePending = true;
}

void PlayerDataInstaller::WritePendingSave() {
    if (!savePending || !data) return;
    savePending = false;
    const engine::Clock& clock = world().clock();
    stamp.Stamp(*data, clock.WallSeconds(), clock.RealSeconds());
    world().prefs().SetString(SaveCodec::SaveKeyOf(prison), SaveCodec::Serialize(*data));
}

void PlayerDataInstaller::Process() {
    Bootstrap* bootstrap = Bootstrap::Instance();
    // Each prison plays its own record.
    prison = bootstrap ? bootstrap->prison : 0;
    data = std::make_shared<PlayerData>(Load());
    if (!bootstrap) {
        world().log.Error("PlayerDataInstaller: no bootstrap in the scene");
        return;
    }
    bootstrap->itemsToInject.push_back(InjectionItem::Owned(data));
    saveConnection = bootstrap->SaveEvent.Listen([this] { Save(); });
    endOfFrameConnection = world().OnEndOfFrame.Listen([this] { WritePendingSave(); });
}

}  // namespace Velden
