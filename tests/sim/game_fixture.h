#pragma once
// What the simulator tests share around the game: a data directory of the
// test's own, a player record stored there as the game saves it, and the
// game started in the test's process, failing the test, with the reason,
// when it does not start.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/player_data.h"
#include "data/save_codec.h"
#include "engine/services/file_preferences.h"
#include "host/game_host.h"

namespace sim_test {

// <temp>/cellblock-<suite>-<test>[-<part>]-<process>: empty when made, and
// removed with the object (declare it before any game that writes to it).
class TestDataDir {
public:
    explicit TestDataDir(const std::string& part = "") {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "cellblock-";
        if (test) name += std::string(test->test_suite_name()) + "-" + test->name() + "-";
        if (!part.empty()) name += part + "-";
        dir = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~TestDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TestDataDir(const TestDataDir&) = delete;
    TestDataDir& operator=(const TestDataDir&) = delete;

    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path dir;
};

// Stores `record` under `key` in the data directory `dataDir`, as the game
// saves it; fails the test, saying why, on a record the game cannot read.
inline void StoreRecord(const std::filesystem::path& dataDir, const nlohmann::json& record,
                        const std::string& key = SaveCodec::kSaveKey) {
    std::vector<engine::LoadError> errors;
    const std::optional<PlayerData> data = PlayerDataFromJson(record, &errors);
    ASSERT_TRUE(data.has_value()) << (errors.empty() ? "" : errors.front().ToString());
    engine::FilePreferences prefs(dataDir.string());
    prefs.SetString(key, SaveCodec::Serialize(*data));
    prefs.Flush();
}

// The default prison from a fresh start, its preferences kept in memory.
inline HostOptions InMemory(const TestDataDir& dir) {
    HostOptions o;
    o.dataDir = dir.path().string();
    o.persist = false;
    return o;
}

// Starts `host`: `ASSERT_TRUE(Started(host))` ends the test, saying why,
// when the game does not start; `EXPECT_TRUE` lets it go on.
inline ::testing::AssertionResult Started(GameHost& host) {
    std::string errors;
    if (host.Start(errors)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the game did not start:\n" << errors;
}

}  // namespace sim_test
