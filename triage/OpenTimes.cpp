/*
 * Finds the calendar times a reply may offer. The settings and the judgement are checked first,
 * then the busy times are loaded, and the gaps are picked inside the meeting window. The window
 * comes from the preferences alone and can be worked out without a calendar.
 */
#include "triage/OpenTimes.h"

#include "data/DataSharing.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/FreeSlots.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

day::MeetingWindow day::meetingWindow(const Preferences& prefs) {
    const int morning = int(prefs.morningHour * 60 + prefs.morningMinute);
    const int shutdown = int(prefs.shutdownHour * 60 + prefs.shutdownMinute);
    const int from = prefs.meetingFrom ? int(*prefs.meetingFrom) : morning;
    const int until = prefs.meetingUntil ? int(*prefs.meetingUntil) : shutdown;
    MeetingWindow window;
    // The two ends fall back one by one, then are checked as a pair: a set start of 18:00 (1080)
    // with no set end and a 17:00 shutdown (1020) is no window, so the whole working day is used
    // and the set start is dropped.
    if (from < until) {
        window.from = from;
        window.until = until;
    } else {
        window.from = morning;
        window.until = shutdown;
    }
    if (prefs.meetingDays && !prefs.meetingDays->empty()) {
        for (const qint64 day : *prefs.meetingDays)
            window.days.insert(int(day));
    } else {
        window.days = holdWeekdays();
    }
    return window;
}

QCoro::Task<std::vector<DateInterval>> day::openTimes(AppModel& model, std::optional<Judgment> judgment,
                                                     bool askedFor) {
    if (!coreState(model).prefs().offersOpenTimes) co_return {};
    if (!askedFor && !(judgment && judgment->kind == QStringLiteral("schedule")))
        co_return {};
    if (!data::dataSharingAgreed(model) || sourcesState(model).googleAccounts().empty()) co_return {};
    // The model may be destroyed while the load is awaited, so this guard must be tested before
    // the model is touched again.
    const ModelPointer alive(&model);
    const std::optional<std::vector<DateInterval>> busy = co_await loadBusyTimes(model);
    if (!alive || !busy)
        co_return {};
    // Read after the wait, so a change to the settings made during the load counts.
    const MeetingWindow window = meetingWindow(coreState(model).prefs());
    co_return openTimesIn(*busy, coreState(model).exactNow, window.from, window.until, window.days,
                          Calendar::current());
}

} // namespace brx
