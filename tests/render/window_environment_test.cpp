// What the window sets in the environment before its libraries read it: no
// compose table unless one was chosen, and no session bus address unless one
// can be had (D-Bus would otherwise fork the starting game to look for one).
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "render/window.h"

namespace {

namespace fs = std::filesystem;

// Keeps an unset variable (nullopt) apart from one set to an empty string, because the cases below
// expect "unset" as a result of its own.
std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

// The inverse of Env: nullopt removes the variable, so writing back what Env returned restores the
// earlier state even where nothing was set.
void SetEnv(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

class WindowEnvironment : public ::testing::Test {
protected:
    fs::path dir;
    std::optional<std::string> saved[3];
    static constexpr const char* kNames[3] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XCOMPOSEFILE"};
    int socketFd = -1;

    void SetUp() override {
        // Saved before any ASSERT can end SetUp early: TearDown still runs then, and an entry not
        // yet read would make it unset the variable.
        for (int i = 0; i < 3; ++i) saved[i] = Env(kNames[i]);
        dir = fs::temp_directory_path() / ("cellblock-env-" + std::to_string(::getpid()));
        fs::create_directories(dir / "with-bus");
        fs::create_directories(dir / "file-named-bus");
        fs::create_directories(dir / "empty");
        std::ofstream(dir / "file-named-bus" / "bus") << "not a socket";
        // A listening socket where a login's session bus would be.
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socketFd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (dir / "with-bus" / "bus").string();
        // The strcpy below does not check the length. The strict comparison leaves a byte for the
        // closing null, so a long temporary directory fails here instead of writing past sun_path.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        // bind is what creates the socket file at the path. The name alone must not be enough,
        // which is why file-named-bus holds a plain file also called bus.
        ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override {
        if (socketFd >= 0) ::close(socketFd);
        for (int i = 0; i < 3; ++i) SetEnv(kNames[i], saved[i]);
        // The error_code form does not throw, so a directory that cannot be removed does not fail
        // the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(WindowEnvironment, NamesNoSessionBusOnlyWhereNoneCanBeFound) {
    struct Case {
        const char* what;
        std::optional<std::string> address;
        std::optional<std::string> runtimeDir;  // under the test's directory
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"nothing set", std::nullopt, std::nullopt, "disabled:"},
        {"a runtime directory without a bus", std::nullopt, "empty", "disabled:"},
        {"a file, not a socket, named bus", std::nullopt, "file-named-bus", "disabled:"},
        {"the login's bus socket", std::nullopt, "with-bus", std::nullopt},
        {"an address given", std::string("unix:path=/run/user/1000/bus"), std::nullopt,
         "unix:path=/run/user/1000/bus"},
        {"an address and the socket", std::string("unix:abstract=/tmp/dbus-x"), "with-bus",
         "unix:abstract=/tmp/dbus-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables are written for every case, since PrepareEnvironment changes the process
        // itself: the "disabled:" expected after the first case would otherwise look like a given
        // address to the second.
        SetEnv("DBUS_SESSION_BUS_ADDRESS", c.address);
        SetEnv("XDG_RUNTIME_DIR",
               c.runtimeDir ? std::optional<std::string>((dir / *c.runtimeDir).string()) : std::nullopt);
        render::Window::PrepareEnvironment();
        EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), c.expected);
    }
}

TEST_F(WindowEnvironment, KeepsAComposeTableThePlayerChose) {
    // A value inherited from the shell would count as chosen, so it is cleared first to see the
    // default.
    unsetenv("XCOMPOSEFILE");
    render::Window::PrepareEnvironment();
    EXPECT_EQ(Env("XCOMPOSEFILE"), "/dev/null");
    setenv("XCOMPOSEFILE", "/home/player/.XCompose", 1);
    render::Window::PrepareEnvironment();
    EXPECT_EQ(Env("XCOMPOSEFILE"), "/home/player/.XCompose");
}

}  // namespace
