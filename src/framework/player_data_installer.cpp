#include "framework/player_data_installer.h"

#include <string>

#include "data/save_codec.h"
#include "engine/core/world.h"
#include "framework/bootstrap.h"

namespace Velden {

PlayerData PlayerDataInstaller::Load() {
    PlayerData fresh;
    engine::Preferences& prefs = world().prefs();
    const std::string saveKey = SaveCodec::SaveKeyOf(prison);
    if (!prefs.HasKey(saveKey)) return fresh;
    // A value stored as a number reads as the fallback, which no save can be.
    constexpr std::string_view kNotText = "\x01";
    std::string text = prefs.GetString(saveKey, kNotText);
    const bool isText = text != kNotText;
    if (isText) {
        if (std::optional<PlayerData> loaded = SaveCodec::Deserialize(text)) return *loaded;
    } else {
        text = std::to_string(prefs.GetInt(saveKey));
    }

    // The next save would overwrite the unreadable value; keep it where a
    // person (or a later build) can still get at it.
    const std::string corruptKey = SaveCodec::CorruptKeyOf(prison);
    prefs.SetString(corruptKey, text);
    world().log.Error("the saved game under \"" + saveKey + "\" cannot be read; it is kept under \"" +
                      corruptKey + "\" and the game starts anew");
    return fresh;
}

void PlayerDataInstaller::Save() {
    // Many requests in one frame (every banknote collected) make one save,
    // written at the end of that frame.
    savePending = true;
}

void PlayerDataInstaller::WritePendingSave() {
    if (!savePending || !data) return;
    savePending = false;
    data->lastSaveTime = world().clock().WallSeconds();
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
