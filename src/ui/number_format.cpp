#include "ui/number_format.h"

#include <charconv>
#include <cmath>

namespace {

// Whole units with commas between thousands: 1250 -> "1,250".
std::string Grouped(long long whole) {
    std::string digits = std::to_string(whole);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Floors that forgive the float's last digits: 0.29f is 0.28999999 and must show "0.29".
double Floor(double x) {
    return std::floor(x * (1.0 + 1e-6));
}

// `value` / `unit`, floored to one decimal, without a trailing ".0".
std::string Scaled(double value, double unit, char suffix) {
    const long long tenths = static_cast<long long>(Floor(value / unit * 10.0));
    std::string out = Grouped(tenths / 10);
    if (tenths % 10 != 0) {
        out.push_back('.');
        out.push_back(static_cast<char>('0' + tenths % 10));
    }
    out.push_back(suffix);
    return out;
}

}  // namespace

std::string MoneyText(float value) {
    if (!std::isfinite(value)) return "0";
    const double v = value;
    if (v < 0.0) return "-" + MoneyText(-value);
    if (v >= 1e9) return Scaled(v, 1e9, 'B');
    if (v >= 1e6) return Scaled(v, 1e6, 'M');
    if (v >= 1e4) return Scaled(v, 1e3, 'K');
    if (v >= 1e3) return Grouped(static_cast<long long>(Floor(v)));
    // Small amounts keep their fraction (a price of 12.5), at most two decimals.
    const double hundredths = Floor(v * 100.0) / 100.0;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, hundredths, std::chars_format::fixed);
    std::string out(buf, r.ptr);
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out;
}
