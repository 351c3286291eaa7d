#pragma once
// Numbers as the game's labels show them: whole counts in decimal, floats in
// their shortest round-trip form (300, 12.5).
#include <charconv>
#include <string>

inline std::string FloatText(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// "n/max", the count label of piles and stocks.
inline std::string CountText(int count, const std::string& max) {
    return std::to_string(count) + "/" + max;
}
