#include "engine/base/json_limits.h"

#include <algorithm>

namespace engine {

LimitedJson ParseJsonLimited(std::string_view text, int maxDepth, bool ignoreComments) {
    using Json = nlohmann::json;
    LimitedJson out;
    std::string topKey;
    // The parser keeps its own stack on the heap; the callback only refuses
    // to build what lies beyond the limit, so nothing deep is ever made.
    const Json::parser_callback_t limit = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::key && depth == 1 && parsed.is_string())
            topKey = parsed.get<std::string>();
        if (depth <= maxDepth) return true;
        out.tooDeep = true;
        if (!topKey.empty() && (out.deepKeys.empty() || out.deepKeys.back() != topKey) &&
            std::find(out.deepKeys.begin(), out.deepKeys.end(), topKey) == out.deepKeys.end())
            out.deepKeys.push_back(topKey);
        return false;
    };
    try {
        out.value = Json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/true, ignoreComments);
    } catch (const Json::exception& e) {
        // parse_error, or out_of_range for a number beyond a double (1e400).
        out.value = Json(Json::value_t::discarded);
        out.error = e.what();
    }
    return out;
}

}  // namespace engine
