#pragma once
// JSON from outside (content files, the preferences store) is parsed with a
// bound on its nesting: a value nested a million deep would otherwise be
// built and later walked or printed by recursion until the stack runs out.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any file the game writes or ships: a scene's objects may nest
// 64 deep (the loader's own limit), two JSON levels each, with their
// components' fields below.
inline constexpr int kMaxJsonDepth = 256;

struct LimitedJson {
    nlohmann::json value;  // discarded on a syntax error or a number beyond a double
    std::string error;     // the parser's message then
    // Whether some value went deeper than the limit (it is left out of
    // `value`), and the keys of the top-level object under which that happened.
    bool tooDeep = false;
    std::vector<std::string> deepKeys;
};

// Parses `text` without building anything nested deeper than `maxDepth`
// (the top-level value is depth 0, what it holds depth 1, and so on). Never throws.
LimitedJson ParseJsonLimited(std::string_view text, int maxDepth = kMaxJsonDepth,
                             bool ignoreComments = false);

}  // namespace engine
