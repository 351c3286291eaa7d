// A saved game damaged on disk: the game goes on from the save before it,
// says so once, and keeps the damaged one aside; only when both are gone
// does a new game start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/save_codec.h"
#include "engine/core/world.h"
#include "engine/services/file_preferences.h"
#include "framework/bootstrap.h"
#include "host/game_host.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// One bit of the saved record's text flipped: a character of its base64.
void FlipInRecord(const fs::path& file) {
    std::string text = ReadText(file);
    const size_t at = text.find("\"s\": \"") + 40;
    text[at] = static_cast<char>(text[at] == 'A' ? 'B' : 'A');
    WriteText(file, text);
}

class SaveFallbackTest : public ::testing::Test {
protected:
    fs::path dir;
    std::vector<std::string> warnings;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cellblock-fallback-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Starts the game, sets its money (when given) and quits.
    float Play(std::optional<float> money) {
        HostOptions o;
        o.dataDir = dir.string();
        o.logSink = [this](std::string_view m, engine::LogType t) {
            if (t != engine::LogType::Log) warnings.emplace_back(m);
        };
        GameHost host(o);
        std::string errors;
        EXPECT_TRUE(host.Start(errors)) << errors;
        Velden::Bootstrap* boot = Velden::Bootstrap::Instance();
        const float found = boot->GetPlayerData()->money;
        if (money) {
            boot->GetPlayerData()->money = *money;
            boot->SaveGame();
        }
        host.Frame(0.02f);
        return found;
    }
};

TEST_F(SaveFallbackTest, ADamagedSaveGoesOnFromTheOneBefore) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        float money;     // what the next start finds
        bool keptAside;  // the damaged record under saveKey.corrupt
    };
    const Case cases[] = {
        {"a bit of the record flipped", [](const fs::path& d) { FlipInRecord(d / "prefs.json"); }, 1000.0f,
         true},
        {"the record's key renamed",
         [](const fs::path& d) {
             std::string text = ReadText(d / "prefs.json");
             text.replace(text.find("\"saveKey\""), 9, "\"saveKez\"");
             WriteText(d / "prefs.json", text);
         },
         1000.0f, false},
        {"the file cut short", [](const fs::path& d) { fs::resize_file(d / "prefs.json", 40); }, 1000.0f,
         false},
        {"both generations damaged",
         [](const fs::path& d) {
             FlipInRecord(d / "prefs.json");
             FlipInRecord(d / "prefs.json.previous");
         },
         300.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        Play(1000.0f);
        Play(2000.0f);  // the newest says 2000, the one before 1000
        c.damage(dir);
        warnings.clear();
        EXPECT_EQ(Play(std::nullopt), c.money);
        EXPECT_EQ(warnings.size(), 1u) << "said once";
        EXPECT_EQ(engine::FilePreferences(dir).HasKey("saveKey.corrupt"), c.keptAside);
        // From then on the game goes on quietly from where it was found.
        warnings.clear();
        EXPECT_EQ(Play(std::nullopt), c.money);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

}  // namespace
