#pragma once
// Command-line checks shared by both executables: numbers that parse but
// cannot be simulated (NaN, infinities, absurd lengths) are refused at the
// command line, with status 2, before anything starts.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "data/save_time.h"
#include "sim/script.h"

// A whole number from 0 to 2^64-1, written in decimal digits only: CLI11
// would otherwise read "-1" as 2^64-1 and accept "1e3".
inline CLI::Validator SeedValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t v = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, v);
            if (text.empty() || ec != std::errc() || ptr != end)
                return "the seed is a whole number from 0 to 18446744073709551615";
            return {};
        },
        "SEED", "seed");
}

// Seconds of simulated play: finite, not negative, at most kMaxScriptSeconds.
inline CLI::Validator SecondsValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0.0 || v > kMaxScriptSeconds)
                return "seconds are a number from 0 to " +
                       std::to_string(static_cast<long>(kMaxScriptSeconds));
            return {};
        },
        "SECONDS", "seconds");
}

// A calendar time in Unix seconds, from 1970 to the year 3000: saves carry
// it, so NaN or 1e300 here would end up in the record.
inline CLI::Validator CalendarValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !IsCalendarTime(v))
                return "the time is a number of Unix seconds from 0 to " +
                       std::to_string(static_cast<long long>(kLatestCalendarSeconds));
            return {};
        },
        "UNIX_SECONDS", "calendar time");
}
