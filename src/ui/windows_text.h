#pragma once
// Prices and costs as the labels show them: the short money form of
// ui/number_format.h (200, 12.5, "1,250", "150K").
#include <string>

#include "ui/number_format.h"

inline std::string PriceText(float value) { return MoneyText(value); }
