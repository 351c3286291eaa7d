// The layers' check of the build (cmake/check_includes.cmake) on a small tree
// of its own: what it refuses, what it lets through, and that it names the
// right line whatever the lines before it hold.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/command.h"

namespace fs = std::filesystem;

namespace {

using CheckRun = test_support::CommandRun;

class CheckIncludesTest : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        root = fs::temp_directory_path() /
               ("cellblock_layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        Write("src/low/a.h", "#pragma once\nstruct LowThing {};\n");
        Write("src/high/b.h", "#pragma once\nclass HighThing {};\n");
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }

    // Checks src/low/x.cpp, whose third line is `line`; the two before it
    // hold what a CMake list would split on.
    CheckRun Check(const std::string& line, const std::string& allowed = "low", bool refuseLookups = false) {
        Write("src/low/x.cpp", "int a[2] = {1, 2};  // [x];\n// a \\ back slash\n" + line + "\n");
        std::ofstream(root / "files.txt") << (root / "src/low/x.cpp").string() << "\n";
        const std::string cmd = std::string("cmake -DFOLDER=src/low -DFILES=") +
                                (root / "files.txt").string() + " -DALLOWED=" + allowed +
                                (refuseLookups ? " -DREFUSE_LOOKUPS=ON" : "") +
                                " -DSOURCE_DIR=" + root.string() + " -DSTAMP=" + (root / "stamp").string() +
                                " -P " + CELLBLOCK_SOURCE_DIR + "/cmake/check_includes.cmake 2>&1";
        return test_support::RunCommand(cmd);
    }
};

TEST_F(CheckIncludesTest, RefusesWhatLandsAboveByAnyPathAndNamesTheLine) {
    struct Case {
        const char* line;
        const char* allowed;
        const char* refusal;  // null: let through
    } cases[] = {
        {"#include \"../high/b.h\"", "low", "src/low/x.cpp:3: error: low may not include \"../high/b.h\""},
        {"#include \"high/b.h\"", "low", "src/low/x.cpp:3: error: low may not include \"high/b.h\""},
        {"#include <high/b.h>", "low", "src/low/x.cpp:3: error: low may not include \"high/b.h\""},
        {"  #  include \"../high/b.h\"", "low", "(it is in high, which low does not build on)"},
        {"class HighThing;", "low", "src/low/x.cpp:3: error: low may not declare class HighThing"},
        // What the folder may use.
        {"#include \"../high/b.h\"", "low,high", nullptr},
        {"class HighThing;", "low,high", nullptr},
        {"#include \"low/a.h\"", "low", nullptr},
        {"#include \"a.h\"", "low", nullptr},
        {"#include <vector>", "low", nullptr},
        {"class Unknown;", "low", nullptr},
        // A file that is not there is the compiler's to report.
        {"#include \"../high/missing.h\"", "low", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + std::string(" with ") + c.allowed);
        fs::remove(root / "stamp");
        const CheckRun r = Check(c.line, c.allowed);
        if (c.refusal) {
            EXPECT_NE(r.status, 0) << r.out;
            EXPECT_NE(r.out.find(c.refusal), std::string::npos) << r.out;
            EXPECT_FALSE(fs::exists(root / "stamp"));
        } else {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_TRUE(fs::exists(root / "stamp")) << "a clean folder is marked checked";
        }
    }
}

// In a game folder a system is handed the systems it works with; looking one
// up is refused, whatever the way, while scene searches for other classes and
// words in comments pass.
TEST_F(CheckIncludesTest, InAGameFolderASystemIsHandedOverNotLookedUp) {
    struct Case {
        const char* line;
        bool refused;
    } cases[] = {
        {"auto* s = boot->GetSystem<StockSystem>();", true},
        {"auto* s = world().FindObjectOfType<StockSystem>();", true},
        {"for (auto* s : w.FindObjectsOfType<engine::NavMeshSystem>()) {}", true},
        {"cleaners = FindSystem<CleanerSystem>(world());", true},
        {"auto* q = world().FindObjectOfType<PrisonerQueueComponent>();", false},
        {"// no GetSystem<StockSystem>() here: the slot is filled at start", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CheckRun r = Check(c.line, "low", true);
        EXPECT_EQ(r.status != 0, c.refused) << r.out;
        if (c.refused) {
            EXPECT_NE(r.out.find("src/low/x.cpp:3: error: low may not look a system up"), std::string::npos)
                << r.out;
        }
        // Outside the game's folders the same line is no business of the check.
        EXPECT_EQ(Check(c.line, "low").status, 0);
    }
}

}  // namespace
