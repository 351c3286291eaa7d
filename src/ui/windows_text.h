#pragma once
// Prices and costs as the labels show them: a plain decimal number, no
// exponent, no thousands separator, no trailing zeros (200, 12.5, 150000).
#include <charconv>
#include <string>

inline std::string PriceText(float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}
