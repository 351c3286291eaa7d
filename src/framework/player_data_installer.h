#pragma once
// PlayerDataInstaller: loads the player record from the preferences store at
// start-up, hands it to the injection, and writes it on every save.
#include <memory>

#include "data/player_data.h"
#include "engine/signals/signal.h"
#include "framework/installer.h"

namespace Velden {

class PlayerDataInstaller : public Installer {
public:
    PlayerDataInstaller() = default;
    PlayerDataInstaller(const PlayerDataInstaller& o)
        : Installer(o), isTesting(o.isTesting), testData(o.testData) {}

    static constexpr const char* saveKey = "saveKey";

    // Designer fields that loading does not consult.
    bool isTesting = false;
    PlayerData testData;

    // The live record: the bootstrap's PlayerData and every system's player.
    std::shared_ptr<PlayerData> data;

    int Order() const override { return 2; }
    void Process() override;

    // The stored record, or a fresh one when nothing is stored. A stored
    // value that cannot be read is kept aside under "saveKey.corrupt" (with
    // an error on the log) and the game starts from a fresh record.
    PlayerData Load();
    PlayerData HandlePlayerData() { return Load(); }
    // Writes `data` under "saveKey", replacing the previous value.
    void Save();

private:
    engine::Connection saveConnection;
};

}  // namespace Velden
