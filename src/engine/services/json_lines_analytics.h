#pragma once
// Analytics of the real game: each design event is appended to a file in the
// data directory as one JSON line, {"event":"buy_cell_2","value":0,"time":1712345678.123}
// ("time" is Unix seconds). Each line goes out in a single append, so a crash
// loses at most the event being written and never garbles earlier ones.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/services/analytics.h"
#include "engine/services/log.h"

namespace engine {

class JsonLinesAnalytics final : public Analytics {
public:
    static constexpr const char* kDefaultFileName = "analytics.jsonl";

    // Creates `directory` if missing. When the file cannot be opened the
    // service logs one warning to `log` (which may be null), drops events and
    // still reports ready: analytics never hold back the game or its saving.
    explicit JsonLinesAnalytics(const std::filesystem::path& directory,
                                const std::string& fileName = kDefaultFileName, LogStream* log = nullptr);
    JsonLinesAnalytics(const std::filesystem::path& directory, LogStream* log);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    bool IsInitialized() const override { return true; }
    bool Writing() const { return fd >= 0; }
    void DesignEvent(std::string_view name, float value) override;

    const std::filesystem::path& FilePath() const { return filePath; }
    // Source of the "time" field; Unix seconds by default.
    std::function<double()> now;

private:
    std::filesystem::path filePath;
    LogStream* log;
    int fd = -1;
    bool writeFailed = false;
};

}  // namespace engine
