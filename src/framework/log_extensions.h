#pragma once
// The framework's own log function. Its messages are development chatter
// (state changes and the like) that the game does not want in the engine's
// log stream, so they are discarded.
#include <string_view>

namespace Velden {

struct LogExtensions {
    static void Log(std::string_view /*message*/) {}
};

}  // namespace Velden
