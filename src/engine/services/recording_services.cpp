/*
 * Keeps preferences in an ordered map and tracks whether they changed since the last flush.
 * Setters and deletes raise the dirty flag only when the contents really change, and Flush clears
 * it, so three changes before one flush add one to the count.
 */
#include "engine/services/recording_services.h"

namespace engine {

bool MemoryPreferences::HasKey(std::string_view key) const {
    // The map's transparent comparator lets find take the view without building a string.
    return values.find(key) != values.end();
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values.find(key);
    if (it != values.end())
        if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

int32_t MemoryPreferences::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values.find(key);
    if (it != values.end())
        if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return fallback;
}

// Variants of different kinds compare unequal, so SetInt("a", 1) over the string "1" replaces it
// and marks the store dirty; repeating the call changes nothing.
void MemoryPreferences::Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    dirty = true;
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void MemoryPreferences::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}

void MemoryPreferences::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    dirty = true;
}

void MemoryPreferences::Flush() {
    if (!dirty) return;
    dirty = false;
    ++flushes;
}

}  // namespace engine
