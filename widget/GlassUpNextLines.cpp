/*
 * Turns a widget snapshot, a time and a place into the texts, inks and sky values that a widget
 * draws. glassLines settles the colours from the sky phase first, then the texts that depend on
 * the widget's size, and last the item rows, returning early when there are none to show. glassSky
 * uses the same dusk-or-night test for its dark flag, so text and backdrop agree, and moves the
 * glow by sunProgress. Nothing that changes is kept between calls.
 */
#include "widget/GlassUpNextLines.h"

#include "ui/DayLight.h"
#include "ui/PaperSky.h"
#include "ui/SkyPhase.h"

#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace brx {

namespace {

widget::GlassRow glassRow(const WidgetSnapshot::Item& item, bool withDue, bool linksRows) {
    widget::GlassRow row;
    row.name = item.name;
    row.title = item.title;
    row.symbol = item.symbol;
    if (withDue)
        row.due = item.due;
    // An unknown logo name is dropped; the row still has its symbol, set above.
    if (item.logo && widget::knownLogo(*item.logo)) {
        row.logo = item.logo;
        row.logoInk = item.logoInk.value_or(false);
    }
    if (linksRows)
        row.link = WidgetSnapshot::link(item.id);
    return row;
}

// With 3 items and 12 minutes this reads "3 need you · about 12 min"; below one minute the time is
// left out.
QString countsLine(const WidgetSnapshot& s) {
    if (s.needsYou == 0)
        return QStringLiteral("Nothing needs you");
    if (s.minutes < 1)
        return QStringLiteral("%1 need you").arg(s.needsYou);
    return QStringLiteral("%1 need you · about %2 min").arg(s.needsYou).arg(s.minutes);
}

} // namespace

bool widget::knownLogo(const QString& name) {
    static const std::array<QString, 8> logos{
        QStringLiteral("LogoGmail"),      QStringLiteral("LogoSlack"),    QStringLiteral("LogoClaudeCode"),
        QStringLiteral("LogoCalendar"),   QStringLiteral("LogoGitHub"),   QStringLiteral("LogoLinear"),
        QStringLiteral("LogoGranola"),    QStringLiteral("LogoCodex")};
    return std::ranges::find(logos, name) != logos.end();
}

widget::GlassLines widget::glassLines(const WidgetSnapshot& s, Family family, Timestamp now, bool linksRows,
                                      bool increaseContrast, const Sky::Place& place, int listRows) {
    GlassLines lines;
    lines.family = family;
    const SkyPhase phase = skyPhaseAt(now, place.latitude, place.longitude);
    lines.dark = phase == SkyPhase::dusk || phase == SkyPhase::night;
    const Paper::HeaderInk ink = Paper::seaGradient(lines.dark, increaseContrast, phase);
    lines.primary = ink.strong;
    lines.secondary = ink.soft;

    lines.headline = s.verdict.value_or(QString());
    lines.headlineSize = family == Family::small ? 17 : family == Family::medium ? 19 : 22;
    lines.headlineLines = family == Family::large ? 2 : 3;

    // A snapshot exactly kStaleAfter old still counts as fresh.
    if (now - s.checkedAt > kStaleAfter)
        lines.stale = QStringLiteral("Open Brenvix to update");
    if (family != Family::small)
        lines.meeting = meetingLine(s, now);
    if (family == Family::large && s.waitingOn >= 1)
        lines.waiting = QStringLiteral("Waiting on %1").arg(s.waitingOn);

    // Headline, stale note, meeting and waiting lines are already set, so they stay when the
    // counts replace the items.
    if (!s.showsDetails || s.items.empty()) {
        lines.counts = countsLine(s);
        return lines;
    }
    lines.item = glassRow(s.items.front(), family != Family::small, linksRows);
    if (family == Family::small)
        return lines;
    if (family == Family::large) {
        // Clamped before the cast, since a negative count would become a huge unsigned number.
        const std::size_t most = std::size_t(std::clamp(listRows, 0, 4));
        // Starts at 1 because the first item is already in lines.item.
        for (std::size_t i = 1; i < s.items.size() && lines.listRows.size() < most; ++i)
            lines.listRows.push_back(glassRow(s.items[i], true, linksRows));
    }
    // The 1 stands for lines.item. With needsYou 6 and three list rows, 4 are shown and the line
    // reads "and 2 more".
    const qint64 shown = 1 + qint64(lines.listRows.size());
    if (shown < s.needsYou)
        lines.overflow = QStringLiteral("and %1 more").arg(s.needsYou - shown);
    return lines;
}

double widget::sunProgress(Timestamp date, const Sky::SunDay& day) {
    const double length = day.sunset - day.sunrise;
    // Also catches a NaN length, and keeps the division below from dividing by zero.
    if (!(length > 0))
        return 0;
    // With sunrise at 6:00 and sunset at 18:00, 9:00 gives 0.25; times outside the day stick at 0
    // or 1.
    return std::clamp((date - day.sunrise) / length, 0.0, 1.0);
}

widget::GlassSky widget::glassSky(Timestamp date, const Sky::Place& place) {
    GlassSky sky;
    const SkyPhase phase = skyPhaseAt(date, place.latitude, place.longitude);
    const bool dark = phase == SkyPhase::dusk || phase == SkyPhase::night;
    sky.stops = Paper::skyGradient(date, dark, place.latitude, place.longitude);
    const DayPhase day = dayPhase(date, place.latitude, place.longitude);
    // At night only the gradient stops are filled in and the glow fields keep their defaults.
    if (day == DayPhase::night)
        return sky;
    const double t = sunProgress(date, Sky::sunDay(date, QTimeZone::systemTimeZone(), place.latitude, place.longitude));
    sky.glow = true;
    sky.glowColor = sunColors(dark, day).glow;
    // Over the day glowX runs from 0.7 to 0.95, while glowY goes from 26 down to 14 at the
    // midpoint and back to 26.
    sky.glowX = 0.7 + 0.25 * t;
    sky.glowY = 26 - 12 * std::sin(std::numbers::pi * t);
    return sky;
}

// The first entry of `tries` that fits wins, so its order sets the preference. With 300 available,
// 120 fixed and 50 a row, {4, 3, 2} rejects 4 (320) and returns 3 (270). If none fits, the last
// entry is returned anyway.
int widget::largeVariant(double available, double fixed, double perRow, const std::vector<int>& tries) {
    for (const int rows : tries)
        if (fixed + rows * perRow <= available)
            return rows;
    return tries.empty() ? 0 : tries.back();
}

} // namespace brx
