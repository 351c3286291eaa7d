#pragma once
// Key-value preferences store: strings and integers. Sets are in memory and
// instant; a real store hands its changes to a background writer at most once
// per frame (Flush, called by the loop), and waits for the writes on quit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    virtual ~Preferences() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Sends pending changes to storage; a no-op when nothing changed.
    virtual void Flush() = 0;
    // Blocks until what Flush sent is stored (stores that write at once return at once).
    virtual void WaitForWrites() {}

    // Generations, for values whose damage only their reader can see (a
    // record with a checksum). The text `key` held one completed write
    // earlier, when the store keeps such a generation.
    virtual std::optional<std::string> GetPreviousString(std::string_view /*key*/) const {
        return std::nullopt;
    }
    // The caller found the newest value of a key damaged and put the previous
    // one back: the generation now on storage must not become the previous
    // generation at the next write.
    virtual void KeepPreviousGeneration() {}
    // Why the last write to storage failed; empty while writes succeed.
    virtual std::string WriteProblem() const { return {}; }
};

}  // namespace engine
