#pragma once
// Money as the labels show it: short enough to read at a glance on a phone.
// Below 1000 the plain number (999, 12.5); then thousands separated
// ("1,250"); from 10,000 on a suffix with at most one decimal ("12.5K",
// "100K", "1.2M", "3B"). Shown values are rounded down, so a label never
// promises more money than there is.
#include <string>

std::string MoneyText(float value);
