#pragma once
// PlayerDataInstaller: loads the player record from the preferences store at
// start-up, hands it to the injection, and writes it at the end of every
// frame in which a save was asked for.
#include <memory>

#include "data/player_data.h"
#include "data/save_time.h"
#include "engine/signals/signal_hub.h"
#include "framework/installer.h"

namespace Velden {

class PlayerDataInstaller : public Installer {
public:
    PlayerDataInstaller() = default;
    PlayerDataInstaller(const PlayerDataInstaller& o) : Installer(o) {}

    // Whose record this is: the bootstrap's prison, read at Process.
    int prison = 0;

    // The live record: the bootstrap's PlayerData and every system's player.
    std::shared_ptr<PlayerData> data;

    int Order() const override { return 2; }
    void Process() override;

    // The stored record, or a fresh one when nothing is stored. A stored
    // value that cannot be read is kept aside under its key + ".corrupt" and the
    // game goes on from the store's previous generation of it (with a
    // warning), or from a fresh record when that does not read either (with
    // an error). The key is the prison's (SaveCodec::SaveKeyOf).
    PlayerData Load();
    // Asks for `data` to be written under the prison's key; the record is
    // serialized once, at the end of the frame (WritePendingSave).
    void Save();
    void WritePendingSave();

private:
    SaveStamp stamp;
    bool savePending = false;
    engine::Connection saveConnection;
    engine::Connection endOfFrameConnection;
};

}  // namespace Velden
