// Crash durability: cellblock-sim killed with SIGKILL at random moments of a
// scripted session, again and again on one data directory. After every kill
// the store must be readable, nothing may have been set aside as corrupt,
// and the saved record must not be behind the last state the session
// printed (the state line is printed after the frame's save reached disk).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/player_data.h"
#include "data/save_codec.h"
#include "engine/services/file_preferences.h"
#include "game_fixture.h"
#include "tutorial/tutorial_system.h"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the simulator with stdout into `outFile`; kills it after `killAfter`
// unless it ends first. Returns true when it was killed.
bool RunAndKill(const std::vector<std::string>& args, const fs::path& outFile,
                std::chrono::milliseconds killAfter) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + killAfter;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return true;
}

// The last complete state line of a run's output, or null.
json LastState(const fs::path& outFile) {
    std::ifstream in(outFile);
    json last;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        json j = json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("player")) last = std::move(j);
    }
    return last;
}

// The tutorial step a start resumes from: a few steps in the middle of a
// task go back to its beginning on every start, by design.
int TutorialStep(const json& player) {
    auto state = engine::EnumFromString<ETutorState>(player["tutorState"].get<std::string>());
    return state ? static_cast<int>(TutorialSystem::ResumeState(*state)) : -1;
}

}  // namespace

TEST(KillTest, RandomKillsNeverLoseOrCorruptTheSave) {
    const sim_test::TestDataDir testDir;
    const fs::path& dir = testDir.path();
    const fs::path data = dir / "data";
    // The tutorial script, printing the state after every command so that
    // there is always a recent state to hold the store against.
    const fs::path script = dir / "session.txt";
    {
        std::ifstream in(std::string(CELLBLOCK_TEST_DIR) + "/scripts/tutorial_to_second_cell.txt");
        std::ofstream out(script);
        for (std::string line; std::getline(in, line);) out << line << "\nstate\n";
    }
    const fs::path check = dir / "check.txt";
    std::ofstream(check) << "state\n";

    // 200 kills, but never more than two and a half minutes of the machine's time.
    int runs = 200;
    if (const char* env = std::getenv("CELLBLOCK_KILL_RUNS")) runs = std::atoi(env);
    const auto budget = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delay(20, 600);
    int kills = 0, checked = 0;
    for (int i = 0; i < runs && std::chrono::steady_clock::now() < budget; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const fs::path out = dir / "session.out";
        const bool killed = RunAndKill({CELLBLOCK_SIM_BIN, "--data-dir", data.string(), "--seed",
                                        std::to_string(i), "--script", script.string()},
                                       out, std::chrono::milliseconds(delay(rng)));
        kills += killed ? 1 : 0;
        const json printed = LastState(out);

        // A restart on the same directory reads the store as it was left.
        const fs::path after = dir / "check.out";
        ASSERT_FALSE(RunAndKill({CELLBLOCK_SIM_BIN, "--data-dir", data.string(), "--script", check.string()},
                                after, std::chrono::seconds(60)));
        const json restarted = LastState(after);
        ASSERT_TRUE(restarted.contains("player")) << "the restart printed no state";
        for (const auto& entry : fs::directory_iterator(data))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
        {
            engine::FilePreferences prefs(data);
            ASSERT_TRUE(prefs.CorruptFileMovedTo().empty());
            ASSERT_FALSE(prefs.HasKey(SaveCodec::kCorruptKey));
            ASSERT_TRUE(SaveCodec::Deserialize(prefs.GetString(SaveCodec::kSaveKey)).has_value());
        }
        if (printed.is_null()) continue;
        ++checked;
        // Progress only grows: the tutorial step, the prisoners ever called,
        // the zones and cells bought.
        const json& before = printed["player"];
        const json& now = restarted["player"];
        ASSERT_GE(TutorialStep(now), TutorialStep(before));
        ASSERT_GE(now["prisonerCount"].get<int>(), before["prisonerCount"].get<int>());
        const auto size = [](const json& j) { return j.is_array() || j.is_object() ? j.size() : 0u; };
        ASSERT_GE(size(now["unlockedZones"]), size(before["unlockedZones"]));
        auto unlockedCells = [](const json& p) {
            int n = 0;
            if (p["unlockedPrisonSaves"].is_object())
                for (const auto& [id, cell] : p["unlockedPrisonSaves"].items())
                    n += cell["prisonUnlocked"].get<bool>();
            return n;
        };
        ASSERT_GE(unlockedCells(now), unlockedCells(before));
    }
    EXPECT_GT(kills, 0);
    EXPECT_GT(checked, 0);
    std::printf("%d kills, %d of them checked against a printed state\n", kills, checked);
}

// Killed during the catch-up on two hours away: the catch-up's writes wait
// until it is done, so what is on disk is the record it began from (or the
// one at its end), never stamped later than the calendar, and the next start
// takes the time away up again: nothing of it is lost.
TEST(KillTest, KillsDuringTheCatchUpKeepTheRestOfTheTimeAway) {
    const sim_test::TestDataDir testDir;
    const fs::path& dir = testDir.path();
    constexpr double kSavedAt = 1766538000.0;
    constexpr double kNow = kSavedAt + 7200.0;
    json record = json::parse(std::ifstream(std::string(CELLBLOCK_TEST_DIR) + "/fixtures/away_helpers.json"));
    record.erase("comment");
    record["lastSaveTime"] = kSavedAt;
    const std::optional<PlayerData> seed = PlayerDataFromJson(record);
    ASSERT_TRUE(seed.has_value());
    const auto stored = [](const fs::path& data) {
        engine::FilePreferences prefs(data);
        return SaveCodec::Deserialize(prefs.GetString(SaveCodec::kSaveKey));
    };
    const std::vector<std::string> start = {CELLBLOCK_SIM_BIN, "--now", std::to_string(kNow), "--seconds",
                                            "0"};

    const auto budget = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::mt19937 rng(30);
    std::uniform_int_distribution<int> delay(60, 1200);
    int midway = 0;
    for (int i = 0; i < 40 && std::chrono::steady_clock::now() < budget; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const fs::path data = dir / std::to_string(i);
        {
            engine::FilePreferences prefs(data);
            prefs.SetString(SaveCodec::kSaveKey, SaveCodec::Serialize(*seed));
        }
        std::vector<std::string> args = start;
        args.insert(args.end(), {"--data-dir", data.string(), "--seed", std::to_string(i)});
        if (!RunAndKill(args, dir / "run.out", std::chrono::milliseconds(delay(rng)))) continue;
        const std::optional<PlayerData> killed = stored(data);
        ASSERT_TRUE(killed.has_value());
        // Never a moment still to come, never before the save it went on from.
        ASSERT_LE(killed->lastSaveTime, kNow);
        ASSERT_LE(killed->latestSaveTime, kNow);
        ASSERT_GE(std::max(killed->lastSaveTime, killed->latestSaveTime), kSavedAt);
        // Killed before the catch-up was done: the record is the one it began
        // from (its writes wait until it is done), and the next start replays
        // the whole time away.
        if (std::max(killed->lastSaveTime, killed->latestSaveTime) < kNow) ++midway;

        // The same moment again: the time away, and no more.
        ASSERT_FALSE(RunAndKill(args, dir / "run.out", std::chrono::seconds(60)));
        const std::optional<PlayerData> resumed = stored(data);
        ASSERT_TRUE(resumed.has_value());
        EXPECT_DOUBLE_EQ(resumed->latestSaveTime, kNow);
        EXPECT_GE(resumed->prisonerCount, killed->prisonerCount);
    }
    EXPECT_GT(midway, 0) << "no kill landed in the middle of a catch-up";
    std::printf("%d kills in the middle of a catch-up\n", midway);
}

// A second game on a data directory in use is turned away with status 2 and
// a clear message; the first plays on untouched and its save stays sound.
TEST(KillTest, ASecondGameOnTheSameDataDirectoryIsTurnedAway) {
    const sim_test::TestDataDir testDir;
    const fs::path& dir = testDir.path();
    const fs::path data = dir / "data";
    const std::vector<std::string> first = {CELLBLOCK_SIM_BIN, "--data-dir", data.string(), "--autoplay",
                                            "--seconds",       "1500",       "--fps",       "30"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "first.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    argv.reserve(first.size() + 1);
    for (const auto& a : first) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The first has its directory once it has saved.
    for (int i = 0; i < 2000 && !fs::exists(data / "prefs.json"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    int refused = 0;
    for (int i = 0; i < 5; ++i) {
        const std::string cmd = std::string(CELLBLOCK_SIM_BIN) + " --data-dir " + data.string() +
                                " --seconds 5 2>" + (dir / "second.err").string() + " >/dev/null";
        const int raw = std::system(cmd.c_str());
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        int alive = 0;
        if (waitpid(pid, &alive, WNOHANG) == pid) {
            // The first ended meanwhile: this one may have run alone.
            ASSERT_TRUE(WIFEXITED(alive) && WEXITSTATUS(alive) == 0);
            pid = 0;
            break;
        }
        ASSERT_EQ(status, 2);
        std::ifstream err(dir / "second.err");
        std::stringstream text;
        text << err.rdbuf();
        EXPECT_NE(text.str().find("is in use by another Cellblock"), std::string::npos) << text.str();
        ++refused;
    }
    if (pid != 0) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_GT(refused, 0) << "the first ended before a second could try";
    std::ifstream firstErr(dir / "first.err");
    std::stringstream firstText;
    firstText << firstErr.rdbuf();
    EXPECT_EQ(firstText.str(), "") << "the first heard nothing of the second";
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
    engine::FilePreferences prefs(data);
    EXPECT_TRUE(SaveCodec::Deserialize(prefs.GetString(SaveCodec::kSaveKey)).has_value());
}
