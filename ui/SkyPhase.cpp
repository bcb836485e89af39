/*
 * Turns the sun times of a place into a list of phase changes, finds the phase in force at a
 * moment from that list, and holds each phase's colours. A lookup by place joins yesterday's
 * changes to today's in time order, then scans them from the latest back. The colour functions
 * depend on phase and scheme alone. For each phase and scheme the first of the three colours
 * equals the top gradient stop, so a small sky and a tall one begin alike; change both together.
 */
#include "ui/SkyPhase.h"

#include "foundation/RecentResults.h"
#include "ui/DayPhase.h"
#include "model/records/LocalTime.h"

#include <QTime>
#include <algorithm>
#include <tuple>

namespace brx {

namespace {

using Paper::RGBA;
constexpr RGBA b(int r, int g, int bl) { return RGBA::bytes(r, g, bl); }

} // namespace

std::vector<SkyPhaseBoundary> skyDayBoundaries(Timestamp date, double latitude, double longitude,
                                               const QTimeZone& calendar) {
    const auto t = dayPhaseTransitions(date, latitude, longitude, calendar);
    std::vector<std::pair<Timestamp, SkyPhase>> starts{{t[0].at, SkyPhase::morning}};
    // Noon may have no moment, or may fall outside dawn to dusk on a short day; morning then runs
    // straight into dusk and the list holds three changes, not four. With dawn at 06:00, dusk at
    // 18:00 adds an afternoon at 12:00, while dusk at 11:30 adds none.
    const std::optional<Timestamp> noon = localMoment(localDate(date, calendar), QTime(12, 0), calendar);
    if (noon && t[0].at < *noon && *noon < t[2].at)
        starts.emplace_back(*noon, SkyPhase::afternoon);
    starts.emplace_back(t[2].at, SkyPhase::dusk);
    starts.emplace_back(t[3].at, SkyPhase::night);

    std::vector<SkyPhaseBoundary> out;
    // Each change starts from the phase the previous one led to, so the chain stays unbroken when
    // noon is left out.
    SkyPhase from = SkyPhase::night;
    for (const auto& [at, phase] : starts) {
        out.push_back({at, from, phase});
        from = phase;
    }
    return out;
}

std::vector<SkyPhaseBoundary> skyBoundaries(Timestamp moment, double latitude, double longitude,
                                            const QTimeZone& calendar) {
    // Every sky of a window asks for those of the same moment.
    thread_local RecentResults<std::tuple<double, QTimeZone, double, double>, std::vector<SkyPhaseBoundary>> recent;
    // The key holds every input of the calculation; a new input must join it, or a remembered list
    // would answer for the wrong one.
    return recent.get({moment.seconds, calendar, latitude, longitude}, [&] {
        // Before today's dawn the phase comes from yesterday's changes: at 03:00, a night that
        // began at 19:00 is the last change passed.
        std::vector<SkyPhaseBoundary> out =
            skyDayBoundaries(calendarDayBefore(moment, calendar), latitude, longitude, calendar);
        const std::vector<SkyPhaseBoundary> today = skyDayBoundaries(moment, latitude, longitude, calendar);
        out.insert(out.end(), today.begin(), today.end());
        // The reverse scan in skyPhaseAt relies on this order. Being stable, the sort keeps
        // changes at the same time in their phase order, so the later phase wins.
        std::stable_sort(out.begin(), out.end(),
                         [](const SkyPhaseBoundary& a, const SkyPhaseBoundary& b) { return a.at < b.at; });
        return out;
    });
}

SkyPhase skyPhaseAt(Timestamp moment, double latitude, double longitude, const QTimeZone& calendar) {
    return skyPhaseAt(moment, skyBoundaries(moment, latitude, longitude, calendar));
}

SkyPhase skyPhaseAt(Timestamp moment, const std::vector<SkyPhaseBoundary>& all) {
    // A moment exactly on a change already belongs to the new phase.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->at <= moment)
            return it->to;
    return SkyPhase::night;
}

std::array<RGBA, 3> skyColors(SkyPhase phase, bool dark) {
    switch (phase) {
    case SkyPhase::morning:
        return dark ? std::array{b(156, 106, 88), b(176, 126, 102), b(201, 151, 122)}
                    : std::array{b(242, 173, 136), b(246, 207, 174), b(251, 238, 226)};
    case SkyPhase::afternoon:
        return dark ? std::array{b(61, 106, 140), b(79, 125, 159), b(107, 147, 176)}
                    : std::array{b(125, 177, 219), b(168, 204, 233), b(230, 238, 245)};
    case SkyPhase::dusk:
        return {b(42, 35, 66), b(79, 58, 92), b(184, 114, 90)};
    case SkyPhase::night:
        return {b(14, 20, 48), b(27, 36, 72), b(44, 53, 96)};
    }
    return {};
}

// The tables are built on the first call and live until the program ends, so the reference stays
// valid. Light dusk and night have six stops and the others five, so stops of two phases can't
// simply be paired by index.
const std::vector<SkyStop>& skyStops(SkyPhase phase, bool dark) {
    static const std::vector<SkyStop> morningLight{
        {b(242, 173, 136), 0}, {b(246, 207, 174), 0.12}, {b(248, 227, 207), 0.3}, {b(246, 236, 226), 0.7},
        {b(243, 232, 221), 1}};
    static const std::vector<SkyStop> morningDark{
        {b(156, 106, 88), 0}, {b(122, 84, 72), 0.12}, {b(90, 64, 56), 0.3}, {b(51, 41, 42), 0.6}, {b(36, 32, 32), 1}};
    static const std::vector<SkyStop> afternoonLight{
        {b(125, 177, 219), 0}, {b(168, 204, 233), 0.12}, {b(215, 230, 242), 0.3}, {b(239, 231, 220), 0.7},
        {b(243, 228, 212), 1}};
    static const std::vector<SkyStop> afternoonDark{
        {b(61, 106, 140), 0}, {b(52, 86, 111), 0.12}, {b(44, 66, 83), 0.3}, {b(38, 42, 46), 0.6}, {b(33, 31, 31), 1}};
    static const std::vector<SkyStop> duskLight{
        {b(42, 35, 66), 0},     {b(79, 58, 92), 0.1},    {b(184, 114, 90), 0.22},
        {b(233, 210, 195), 0.4}, {b(242, 230, 220), 0.7}, {b(243, 228, 212), 1}};
    static const std::vector<SkyStop> duskDark{
        {b(42, 35, 66), 0}, {b(79, 58, 92), 0.12}, {b(90, 63, 90), 0.26}, {b(58, 44, 60), 0.6}, {b(42, 34, 38), 1}};
    static const std::vector<SkyStop> nightLight{
        {b(14, 20, 48), 0},      {b(27, 36, 72), 0.1},    {b(58, 68, 112), 0.22},
        {b(217, 220, 232), 0.42}, {b(236, 238, 243), 0.7}, {b(239, 239, 242), 1}};
    static const std::vector<SkyStop> nightDark{
        {b(14, 20, 48), 0}, {b(27, 36, 72), 0.12}, {b(34, 40, 68), 0.26}, {b(29, 31, 42), 0.6}, {b(24, 24, 28), 1}};
    switch (phase) {
    case SkyPhase::morning: return dark ? morningDark : morningLight;
    case SkyPhase::afternoon: return dark ? afternoonDark : afternoonLight;
    case SkyPhase::dusk: return dark ? duskDark : duskLight;
    case SkyPhase::night: return dark ? nightDark : nightLight;
    }
    return nightLight;
}

} // namespace brx
