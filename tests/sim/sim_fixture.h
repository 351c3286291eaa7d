#pragma once
// The simulator run from a test: a data directory of the test's own, a seeded
// player record, scripts written on the fly, and the exit status, output and
// state lines of a run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game_fixture.h"
#include "host/game_host.h"
#include "support/command.h"

namespace fs = std::filesystem;
using nlohmann::json;

struct SimRun {
    int status = -1;
    std::string out, err;
    std::vector<json> states;
};

class SimTest : public ::testing::Test {
protected:
    sim_test::TestDataDir testDir;
    const fs::path dir = testDir.path();
    int scripts = 0;

    // Stores a player record in the data directory as the game saves it, so a
    // run can start from, say, a finished tutorial.
    void SeedRecord(const json& record) { sim_test::StoreRecord(dir / "data", record); }

    // The default prison's configuration: runs on the real scene read its
    // prices from here rather than copying numbers a designer tunes.
    static json DefaultConfig() {
        return json::parse(std::ifstream(GameHost::ContentDir() + "/config/game_config.json"));
    }
    static double Cost(const json& table, size_t level) { return table.at(level).at("cost").get<double>(); }

    std::string Fixture(const std::string& name) {
        return std::string(CELLBLOCK_TEST_DIR) + "/fixtures/" + name;
    }

    // The walking fixture, or `base`, changed by `edit`, as a scene of its own
    // (with its own copy of the configuration) in the test's directory.
    std::string EditedScene(const std::function<void(json& scene, json& config)>& edit,
                            const fs::path& base = fs::path(CELLBLOCK_TEST_DIR) / "fixtures" / "walk.json") {
        const fs::path fixtures = base.parent_path();
        json scene = json::parse(std::ifstream(base));
        json config =
            json::parse(std::ifstream(fixtures / scene["config"].get<std::string>()), nullptr, true, true);
        for (auto& inc : scene["include"])
            inc = (fixtures / inc.get<std::string>()).lexically_normal().string();
        const auto configPath = dir / ("config" + std::to_string(++scripts) + ".json");
        scene["config"] = configPath.string();
        edit(scene, config);
        // "@HUGE@" stands for 1e400, which no JSON value can hold.
        std::string text = config.dump();
        for (auto at = text.find("\"@HUGE@\""); at != std::string::npos; at = text.find("\"@HUGE@\""))
            text.replace(at, 8, "1e400");
        std::ofstream(configPath) << text;
        const auto scenePath = dir / ("scene" + std::to_string(scripts) + ".json");
        std::ofstream(scenePath) << scene.dump();
        return scenePath.string();
    }

    std::string WriteScript(const std::string& text) {
        auto p = dir / ("script" + std::to_string(++scripts) + ".txt");
        std::ofstream(p) << text;
        return p.string();
    }

    SimRun Sim(const std::string& args) {
        return Capture(std::string(CELLBLOCK_SIM_BIN) + " --data-dir " + (dir / "data").string() + " " +
                       args);
    }

    // The windowed game in its live loop (real time) under a virtual display,
    // quitting after a few frames of play; empty `why` when it can run.
    SimRun Window(const std::string& dataDir, const std::string& args, std::string& why) {
        if (std::string(CELLBLOCK_BIN).empty() || !fs::exists(CELLBLOCK_BIN)) {
            why = "the windowed game is not built";
            return {};
        }
        std::string prefix;
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            if (std::system("xvfb-run -a -s '-screen 0 1280x1024x24' true >/dev/null 2>&1") != 0) {
                why = "no DISPLAY and xvfb-run cannot start a virtual display";
                return {};
            }
            prefix = "xvfb-run -a -s '-screen 0 1280x1024x24' ";
        }
        // Under the leak checker, the system libraries a live window loads (D-Bus, audio and GL
        // drivers) keep allocations that it reports as leaks; the game's own are checked by the
        // simulator runs.
        return Capture("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + prefix + CELLBLOCK_BIN +
                       " --data-dir " + dataDir + " " + args);
    }

    SimRun Capture(const std::string& command) {
        const auto errFile = dir / "stderr.txt";
        test_support::CommandRun run = test_support::RunCommand(command + " 2>" + errFile.string());
        SimRun r;
        r.status = run.status;
        r.out = std::move(run.out);
        std::ifstream e(errFile);
        std::stringstream es;
        es << e.rdbuf();
        r.err = es.str();
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.front() == '{') r.states.push_back(json::parse(line));
        return r;
    }
};

inline std::string ReadScript(const std::string& name) {
    std::ifstream in(std::string(CELLBLOCK_TEST_DIR) + "/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the window of that name is shown in a state line.
inline bool WindowShown(const json& state, const std::string& name) {
    for (const json& w : state["world"]["windows"])
        if (w["name"] == name) return w["show"].get<bool>();
    return false;
}
