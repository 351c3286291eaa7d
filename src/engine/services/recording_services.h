#pragma once
// In-memory and recording back-ends of the platform services, for tests and
// the headless simulator.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/analytics.h"
#include "engine/services/haptics.h"
#include "engine/services/sounds.h"
#include "engine/services/preferences.h"

namespace engine {

// A preferences store that never touches the disk. Flushes that had changes
// to write are counted, so tests can see that writes are coalesced.
class MemoryPreferences final : public Preferences {
public:
    bool HasKey(std::string_view key) const override;
    // A key that holds the other kind reads as absent (the fallback).
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;
    void Flush() override;

    bool Dirty() const { return dirty; }
    int FlushCount() const { return flushes; }
    size_t KeyCount() const { return values.size(); }

private:
    using Value = std::variant<std::string, int32_t>;
    void Set(std::string_view key, Value value);
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    int flushes = 0;
};

// Keeps every design event in order.
class RecordingAnalytics final : public Analytics {
public:
    bool IsInitialized() const override { return initialized; }
    // Recorded whether or not initialised: checking is the caller's duty.
    void DesignEvent(std::string_view name, float value) override {
        events.emplace_back(std::string(name), value);
    }

    bool initialized = true;
    std::vector<std::pair<std::string, float>> events;
};

// Haptics for hosts without a vibration motor.
class NullHaptics final : public Haptics {
public:
    void Play(HapticKind) override {}
};

class RecordingHaptics final : public Haptics {
public:
    void Play(HapticKind kind) override { played.push_back(kind); }
    std::vector<HapticKind> played;
};

class RecordingSounds final : public Sounds {
public:
    void Play(SoundCue cue) override { played.push_back(cue); }
    std::vector<SoundCue> played;
};

}  // namespace engine
