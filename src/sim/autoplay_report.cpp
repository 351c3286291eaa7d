/*
 * Turns an autoplay log into a JSON report and an SVG chart. Both methods are const and build
 * their result from the log's own lists and totals, so they can be called in either order. ToJson
 * also derives figures: money spent, the offer that cost the most minutes of income, and how the
 * raids ended. ToSvg lays the minute samples, purchases and raids over one shared time axis, with
 * each curve scaled to its own maximum.
 */
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "sim/autoplay.h"

using nlohmann::json;

namespace {

// Keeps one decimal, halves going away from zero: 12.34 becomes 12.3 and -0.25 becomes -0.3.
double Round1(double v) {
    return std::round(v * 10.0) / 10.0;
}

// snprintf cuts the text at the buffer's end, so a number longer than 31 characters loses its tail
// instead of overrunning.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

}  // namespace

json AutoplayLog::ToJson() const {
    json j;
    j["seconds"] = seconds;
    j["seed"] = seed;
    j["player"] = casual ? "casual" : "expert";
    // Starting from json::array() makes an empty log give an empty list; a default json would be
    // written as null.
    json steps = json::array();
    for (const Step& s : tutorial) steps.push_back({{"time", Round1(s.time)}, {"state", s.state}});
    j["tutorial"] = steps;
    auto reached = std::find_if(tutorial.begin(), tutorial.end(),
                                [](const Step& s) { return s.state == "tutorialEnd"; });
    // Null means the step was never reached, which keeps it apart from a time of 0.
    j["tutorialEnd"] = reached == tutorial.end() ? json() : json(Round1(reached->time));
    json bought = json::array();
    double spent = 0.0;
    for (const Purchase& p : purchases) {
        bought.push_back({{"time", Round1(p.time)}, {"kind", p.kind}, {"zone", p.zone}, {"price", p.price}});
        // Adds the stored prices, which the report also writes without rounding.
        spent += p.price;
    }
    j["purchases"] = bought;
    j["spent"] = spent;
    // Takes the last entry, not the greatest time, so it relies on purchases being in the order
    // they were made.
    j["lastPurchase"] = purchases.empty() ? json() : json(Round1(purchases.back().time));
    json mins = json::array();
    for (const Minute& m : minutes)
        mins.push_back({{"time", Round1(m.time)},
                        {"balance", Round1(m.balance)},
                        {"stock", Round1(m.stock)},
                        {"incomePerMinute", Round1(m.income)},
                        {"prisoners", m.prisoners},
                        {"served", m.served}});
    j["minutes"] = mins;
    // What each zone's price meant when it first came on offer: minutes of
    // the income of that time (none while nothing is earned yet).
    json offered = json::array();
    double dearest = 0.0;
    for (const FirstOffer& f : offers) {
        json o = {{"time", Round1(f.time)},
                  {"kind", f.kind},
                  {"zone", f.zone},
                  {"price", f.price},
                  {"incomePerMinute", Round1(f.income)}};
        // Both must be positive, or the ratio would mean nothing or divide by zero. A price of 600
        // at an income of 240 a minute gives 2.5 minutes; other offers lack the key altogether.
        if (f.price > 0.0f && f.income > 0.0f) {
            const double minutesOfIncome = f.price / f.income;
            o["minutesOfIncome"] = Round1(minutesOfIncome);
            dearest = std::max(dearest, minutesOfIncome);
        }
        offered.push_back(o);
    }
    j["offers"] = offered;
    // Stays 0 when no offer had both a price and an income.
    j["dearestOfferMinutesOfIncome"] = Round1(dearest);
    json rs = json::array();
    json outcomes = json::object();
    // Sums the freed prisoners of the raids. Each raid is floored at 0, so one during which
    // prisoners arrived cannot lower the total: 9 before and 6 after adds 3, 6 before and 8 after
    // adds 0.
    int lost = 0;
    for (const Raid& r : raids) {
        // The order decides: a raid without an end is under way whatever its flags say, and the
        // police flag wins over the jailbreak flag.
        const std::string outcome = r.end < 0     ? "under way"
                                    : r.police    ? "stopped by the police"
                                    : r.jailbreak ? "ran its course"
                                                  : "repelled by the guards";
        // Only bandits at the cells free anyone; in a raid that ended sooner
        // the prisoners who went were released at the end of their term.
        const int freed = r.jailbreak ? std::max(0, r.prisonersBefore - r.prisonersAfter) : 0;
        rs.push_back({{"start", Round1(r.start)},
                      {"end", r.end < 0 ? json() : json(Round1(r.end))},
                      {"outcome", outcome},
                      {"prisonersLost", freed}});
        // value() supplies 0 for an outcome not met before, so only outcomes that occurred become
        // keys.
        outcomes[outcome] = outcomes.value(outcome, 0) + 1;
        lost += freed;
    }
    j["raids"] = rs;
    j["raidOutcomes"] = outcomes;
    j["prisonersLostToRaids"] = lost;
    j["longestIdle"] = {{"seconds", Round1(longestIdle)}, {"start", Round1(longestIdleStart)}};
    j["longestIdleFirstHour"] = {{"seconds", Round1(longestIdleFirstHour)},
                                 {"start", Round1(longestIdleFirstHourStart)}};
    j["stillOnOffer"] = stillOnOffer;
    j["end"] = end;
    return j;
}

std::string AutoplayLog::ToSvg() const {
    constexpr double W = 960, H = 420, left = 60, right = 20, top = 40, bottom = 50;
    const double plotW = W - left - right, plotH = H - top - bottom;
    // Always positive, as x() divides by it. It grows past the planned length when a minute sample
    // lies later, so the curves stay inside the plot.
    double tMax = seconds > 0 ? seconds : 60.0;
    for (const Minute& m : minutes) tMax = std::max(tMax, m.time);
    // Starting at 1 keeps the divisors positive for an empty log or a curve that never leaves 0.
    double balanceMax = 1, incomeMax = 1, prisonersMax = 1;
    for (const Minute& m : minutes) {
        balanceMax = std::max(balanceMax, static_cast<double>(m.balance));
        incomeMax = std::max(incomeMax, static_cast<double>(m.income));
        prisonersMax = std::max(prisonersMax, static_cast<double>(m.prisoners));
    }
    // The plot is 880 wide, so with tMax 3600 a time of 1800 lands at 60 + 440 = 500.
    auto x = [&](double t) { return left + plotW * t / tMax; };
    // SVG y grows downwards, hence one minus the share: half the maximum lies at 40 + 165 = 205.
    // The clamp puts a negative value on the base line.
    auto y = [&](double v, double vmax) { return top + plotH * (1.0 - std::clamp(v / vmax, 0.0, 1.0)); };
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" viewBox=\"0 0 " << W << " " << H << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s << "<text x=\"" << left << "\" y=\"20\" font-size=\"14\">Autoplay: balance (max " << Number(balanceMax)
      << "), income per minute (max " << Number(incomeMax) << "), prisoners (max " << Number(prisonersMax)
      << "); purchases marked</text>\n";
    s << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << plotW << "\" height=\"" << plotH
      << "\" fill=\"none\" stroke=\"#999\"/>\n";
    // One tick every 600 seconds, labelled in minutes: 0, 10, 20 and so on.
    for (double t = 0; t <= tMax; t += 600) {
        s << "<line x1=\"" << x(t) << "\" y1=\"" << top + plotH << "\" x2=\"" << x(t) << "\" y2=\""
          << top + plotH + 5 << "\" stroke=\"#666\"/><text x=\"" << x(t) << "\" y=\"" << top + plotH + 18
          << "\" text-anchor=\"middle\">" << static_cast<int>(t / 60) << "</text>\n";
    }
    s << "<text x=\"" << left + plotW / 2 << "\" y=\"" << H - 8
      << "\" text-anchor=\"middle\">minutes</text>\n";
    // SVG paints in document order, so purchases and raids written before the curves lie beneath
    // them.
    for (const Purchase& p : purchases)
        s << "<line x1=\"" << x(p.time) << "\" y1=\"" << top << "\" x2=\"" << x(p.time) << "\" y2=\""
          << top + plotH << "\" stroke=\"#ccc\" stroke-dasharray=\"2,3\"><title>"
          << Escape(p.kind + " " + p.zone + " " + Number(p.price)) << "</title></line>\n";
    // A raid still under way is shaded to the end of the axis, and a very short one is drawn at
    // least 1 unit wide so that it shows.
    for (const Raid& r : raids)
        s << "<rect x=\"" << x(r.start) << "\" y=\"" << top << "\" width=\""
          << std::max(1.0, x(r.end < 0 ? tMax : r.end) - x(r.start)) << "\" height=\"" << plotH
          << "\" fill=\"#f66\" fill-opacity=\"0.15\"/>\n";
    // `value` picks the field to draw. As each call passes its own vmax, the heights of two curves
    // cannot be compared with each other.
    auto series = [&](const char* colour, auto value, double vmax) {
        s << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (const Minute& m : minutes) s << x(m.time) << "," << y(value(m), vmax) << " ";
        s << "\"/>\n";
    };
    series(
        "#2a9d2a", [](const Minute& m) { return static_cast<double>(m.balance); }, balanceMax);
    series(
        "#2a5db0", [](const Minute& m) { return static_cast<double>(m.income); }, incomeMax);
    series(
        "#e07b00", [](const Minute& m) { return static_cast<double>(m.prisoners); }, prisonersMax);
    const char* names[] = {"balance", "income / min", "prisoners", "purchase", "raid"};
    // The first three repeat the colours passed to series() and must change together with them.
    const char* colours[] = {"#2a9d2a", "#2a5db0", "#e07b00", "#bbb", "#f99"};
    // The bound must match the length of both arrays. Entries stand 130 apart, so the fifth begins
    // at 590, inside the plot that ends at 940.
    for (int i = 0; i < 5; ++i)
        s << "<rect x=\"" << left + 10 + i * 130 << "\" y=\"" << top + 8
          << "\" width=\"12\" height=\"12\" fill=\"" << colours[i] << "\"/><text x=\"" << left + 26 + i * 130
          << "\" y=\"" << top + 18 << "\">" << names[i] << "</text>\n";
    s << "</svg>\n";
    return s.str();
}
