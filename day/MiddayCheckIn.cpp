// The midday check-in: one notification a day when a free stretch of at
// least 45 minutes opens in the middle of the work day, saying until when the
// user is free and what is worth doing with the time. The tick asks every
// second until it has gone, so the tests that need no walk over meetings or
// cards come first.

#include "day/DayNotes.h"

#include "day/CardOwed.h"
#include "day/DaySummary.h"
#include "day/DaySummaryText.h"
#include "day/DayTexts.h"
#include "day/FreeTimePlan.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"

#include <QDateTime>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The day must have run this long before a check-in...
constexpr double kMiddayAfterDayStart = 2 * 3600;
// ...and still have this long to go before wind-down.
constexpr double kMiddayBeforeWindDown = 3600;
// A meeting that ended less than this ago has just ended.
constexpr double kMiddayJustEnded = 300;
// The shortest free stretch worth a check-in.
constexpr double kMiddayShortestStretch = 45 * 60;
// From this hour on, an afternoon with no meeting left opens one.
constexpr int kMiddayAfternoonHour = 13;
// Fewer replies than this, with nothing else to say, are not worth one.
constexpr std::size_t kMiddayFewestReplies = 3;

} // namespace

std::optional<day::DayNote> day::middayCheckInNote(AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    if (!prefs.middayCheckIn()) return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    const Timestamp windDown = list::shutdownToday(model);
    if (const std::optional<bool> ended = list::shutdownOverrideForToday(model)) {
        if (*ended) return std::nullopt;
    } else if (now >= windDown) {
        return std::nullopt;
    }
    const std::optional<Timestamp> dayStart = day::morningToday(model);
    if (!dayStart) return std::nullopt;
    if (now - *dayStart < kMiddayAfterDayStart || windDown - now < kMiddayBeforeWindDown) return std::nullopt;
    // Demo mode never reads as fresh, so it never gets a check-in.
    if (!day::readingCaughtUp(model, *dayStart)) return std::nullopt;
    if (!dayState(model).calendarRead() && !sourcesState(model).googleAccounts().empty()) return std::nullopt;

    // Today's meetings: the one under way, one just ended, the next.
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(now);
    bool justEnded = false;
    const Meeting* next = nullptr;
    for (const Meeting& meeting : coreState(model).meetings()) {
        if (calendar.dayNumber(meeting.start) != today) continue;
        if (meeting.start <= now && meeting.end > now) return std::nullopt;
        if (meeting.end <= now && now - meeting.end < kMiddayJustEnded) justEnded = true;
        // Strictly earlier: on equal starts the earlier in the list stays.
        if (meeting.start > now && (!next || meeting.start < next->start)) next = &meeting;
    }
    const bool quietAfternoon =
        QDateTime::fromSecsSinceEpoch(qint64(now.unixSeconds()), calendar.timeZone).time().hour() >=
            kMiddayAfternoonHour &&
        (!next || next->start >= windDown);
    const Timestamp stretchEnd = next ? std::min(next->start, windDown) : windDown;
    if (!justEnded && !quietAfternoon) return std::nullopt;
    if (stretchEnd - now < kMiddayShortestStretch) return std::nullopt;

    std::vector<Loop> replies;
    for (const Loop& card : needsYou(model))
        if (card.kind == Loop::Kind::reply) replies.push_back(card);
    const std::optional<QString> dueLine = list::dueNotice(model, false);
    std::optional<Loop> owed;
    if (next && next->start == stretchEnd) owed = day::cardOwedToMeeting(model, *next, false);
    if (!owed && !dueLine && replies.size() < kMiddayFewestReplies) return std::nullopt;

    day::DayNote note;
    note.title = stretchEnd == windDown ? QStringLiteral("Free until wind-down")
                                        : QStringLiteral("Free until ") + shortTimeText(stretchEnd);
    QStringList body;
    if (owed) body << day::meetingCardLine(*owed, *next) + QLatin1Char('.');
    const FreeTimePlan plan = day::freeTimePlan(model);
    if (const auto planned = plan.find(stretchEnd); planned != plan.end() && !planned->second.empty())
        body << stretchSentence(planned->second);
    else if (!replies.empty())
        body << (replies.size() == 1 ? QStringLiteral("1 reply")
                                     : QString::number(replies.size()) + QStringLiteral(" replies")) +
                    QStringLiteral(", about ") + QString::number(roundedMinutes(replies)) +
                    QStringLiteral(" min.");
    if (dueLine) body << *dueLine;
    note.body = body.join(QLatin1Char(' '));
    return note;
}

} // namespace brx
