#pragma once
// Key-value preferences store: strings and integers. Sets are in memory and
// instant; a real store hands its changes to a background writer at most once
// per frame (Flush, called by the loop), and waits for the writes on quit.
#include <cstdint>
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
};

}  // namespace engine
