// The short money form of balances and prices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/number_format.h"

namespace {

// Checks MoneyText against a table of amounts, then against values that are not finite.
TEST(MoneyTextTest, ShortReadableFormsOfLargeAndSmallAmounts) {
    // Digits are cut, not rounded: 12499 gives 12.4K and 999999 gives 999.9K, not 1M. Thousands
    // are grouped below 10,000, and again once B is the unit, as in 2,500B.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},        {999.0f, "999"},       {1000.0f, "1,000"},  {1250.0f, "1,250"},
        {9999.0f, "9,999"}, {12500.0f, "12.5K"},   {12499.0f, "12.4K"}, {100000.0f, "100K"},
        {1.2e6f, "1.2M"},   {999999.0f, "999.9K"}, {12.5f, "12.5"},     {0.29f, "0.29"},
        {3.0e9f, "3B"},     {-1250.0f, "-1,250"},  {2.5e12f, "2,500B"},
    };
    for (const Case& c : cases) EXPECT_EQ(MoneyText(c.value), c.text) << c.value;
}

TEST(MoneyTextTest, NotANumberShowsZeroInsteadOfGarbage) {
    EXPECT_EQ(MoneyText(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(MoneyText(std::numeric_limits<float>::infinity()), "0");
}

}  // namespace
