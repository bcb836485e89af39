/*
 * Matches a typed question against fixed phrases and answers it with rows built from the model's
 * cards, promises, meetings and free time. daySummaryRows normalises the query once and tests the
 * topics in a fixed order; the builder of each matched topic appends to one shared list, so a
 * query can bring up several topics at once. A row either focuses a card or carries the command to
 * open the window. Row keys start with their topic, which keeps them apart when one card appears
 * under two topics.
 */
#include "capture/DaySummaryRows.h"

#include "day/DaySummary.h"
#include "day/DaySummaryText.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/DayTimeline.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/DueDates.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/PromiseLens.h"
#include "sending/LaterChoices.h"

#include <QLocale>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace brx::capture {

namespace {

// Phrases have to be in lower case with single spaces, because the query is lowercased, split into
// words and joined again before the comparison. That is why "what's next" is listed as "what s
// next".
struct SummaryTopics {
    QStringList due{QStringLiteral("due"), QStringLiteral("deadline"), QStringLiteral("overdue")};
    QStringList waiting{QStringLiteral("waiting"), QStringLiteral("follow up"), QStringLiteral("follow-up"),
                        QStringLiteral("followup")};
    QStringList promised{QStringLiteral("promised"), QStringLiteral("promises"),
                         QStringLiteral("what did i promise")};
    QStringList free{QStringLiteral("free"), QStringLiteral("when am i"), QStringLiteral("spare"),
                     QStringLiteral("break")};
    QStringList whatNow{QStringLiteral("what now"),         QStringLiteral("do now"),
                        QStringLiteral("what should i do"), QStringLiteral("what do i do"),
                        QStringLiteral("what next"),        QStringLiteral("what s next"),
                        QStringLiteral("whats next"),       QStringLiteral("what is next"),
                        QStringLiteral("what s the plan"),  QStringLiteral("my plan")};
    QStringList today{QStringLiteral("today"),    QStringLiteral("my day"), QStringLiteral("schedule"),
                      QStringLiteral("meetings"), QStringLiteral("agenda"), QStringLiteral("calendar")};
};

// Built on first use and kept for the life of the program, so the phrase lists are not made again
// at each keystroke.
const SummaryTopics& summaryTopics() {
    static const SummaryTopics t;
    return t;
}

QString summaryTime(Timestamp at) {
    return timeOfDayText(at, QLocale(), Calendar::current().timeZone);
}

// A loop without a promise, or with the flag unset, counts as not being for the user.
bool promisedForMe(const Loop& loop) {
    return loop.promise && loop.promise->forMe.value_or(false);
}

QString summaryForWhom(const Loop& loop) {
    return promisedForMe(loop) ? QStringLiteral("For you") : loop.counterpart;
}

// A row that reads "For you" names no person, so no avatar is drawn for it.
std::optional<QString> summaryPerson(const Loop& loop) {
    if (promisedForMe(loop)) return std::nullopt;
    return loop.counterpart;
}

PaletteItem summaryRow(QString title, QString subtitle, const char* symbol, std::optional<QString> person,
                       PaletteItem::Command command, QString key) {
    return PaletteItem{
        .group = PaletteItem::Group::today,
        .title = std::move(title),
        .subtitle = std::move(subtitle),
        .symbol = QString::fromLatin1(symbol),
        .person = std::move(person),
        .command = std::move(command),
        .key = std::move(key),
    };
}

PaletteItem seeYourDayRow(QString title, const char* symbol, QString key) {
    return summaryRow(std::move(title), QStringLiteral("See your day"), symbol, std::nullopt,
                      palette::OpenWindow{}, std::move(key));
}

// The words a due item shows: the promise's due words, or for a reply the
// calendar days to its asked-by day.
std::optional<QString> dueRowWords(const AppModel& model, const Loop& loop) {
    // A promise without a due date has no words and therefore gets no row. The asked-by rule below
    // is for replies alone.
    if (loop.kind == Loop::Kind::promise)
        return loop.promise && loop.promise->dueDate ? dueWords(model, loop.promise->dueDate) : std::nullopt;
    if (loop.kind != Loop::Kind::reply || !loop.askedBy) return std::nullopt;
    const Calendar calendar = Calendar::current();
    // Calendar days are compared, not hours: at 23:50, a reply asked for by 00:30 is one day ahead
    // and reads "Due tomorrow".
    const qint64 today = calendar.dayNumber(coreState(model).exactNow);
    const qint64 asked = calendar.dayNumber(*loop.askedBy);
    // A day number of 0 is taken as no usable day, so that the difference is not worked out from
    // it.
    if (today == 0 || asked == 0) return std::nullopt;
    const qint64 days = asked - today;
    if (days < 0) return QStringLiteral("Overdue");
    if (days == 0) return QStringLiteral("Due today");
    if (days == 1) return QStringLiteral("Due tomorrow");
    // From two days ahead a reply does not count as due and is left out of the answer.
    return std::nullopt;
}

void addDueRows(AppModel& model, std::vector<PaletteItem>& rows) {
    bool any = false;
    for (const Loop& loop : needsYou(model)) {
        // The words also act as the filter: an item that needs the user but has none is passed
        // over.
        const std::optional<QString> words = dueRowWords(model, loop);
        if (!words) continue;
        any = true;
        rows.push_back(summaryRow(loop.displayTitle(), *words + kPaletteJoin + summaryForWhom(loop),
                                  "calendar.badge.clock", summaryPerson(loop), palette::Focus{loop.id},
                                  QStringLiteral("due:") + loop.id));
    }
    if (!any)
        rows.push_back(seeYourDayRow(QStringLiteral("Nothing's due today"), "checkmark.circle",
                                     QStringLiteral("due:none")));
}

// Shows the first six at most, in the order the list gives them. Unlike the other topics it adds
// no line when there is nobody to wait on, so a question about waiting alone can come back with no
// rows.
void addWaitingRows(const AppModel& model, std::vector<PaletteItem>& rows) {
    const std::vector<Loop> waits = list::followUpsNeedingYou(model);
    for (std::size_t i = 0; i < waits.size() && i < 6; ++i) {
        const Loop& loop = waits[i];
        rows.push_back(summaryRow(QStringLiteral("Waiting on ") + firstName(loop.counterpart, QString()),
                                  loop.title, "hourglass", loop.counterpart, palette::Focus{loop.id},
                                  QStringLiteral("waiting:") + loop.id));
    }
}

void addPromiseRows(const AppModel& model, std::vector<PaletteItem>& rows) {
    const Timestamp now = coreState(model).exactNow;
    std::vector<Loop> promises = openPromises(model);
    // A promise snoozed to a later time stays hidden; one whose snooze ends exactly now is shown
    // again.
    std::erase_if(promises, [&](const Loop& l) { return l.snoozedUntil && *l.snoozedUntil > now; });
    // Sorted before the cut to eight, so the promises due soonest are the ones kept. The sort is
    // stable because undated promises all compare equal and should stay in list order.
    std::ranges::stable_sort(promises, promiseDueOrder);
    for (std::size_t i = 0; i < promises.size() && i < 8; ++i) {
        const Loop& loop = promises[i];
        QString subtitle;
        if (loop.promise && loop.promise->repeats)
            if (const std::optional<QString> label =
                    repeatsLabel(model, std::optional<PromiseRef>(*loop.promise)))
                subtitle = *label + kPaletteJoin;
        rows.push_back(summaryRow(loop.displayTitle(), subtitle + summaryForWhom(loop), "checkmark.seal",
                                  summaryPerson(loop), palette::Focus{loop.id},
                                  QStringLiteral("promised:") + loop.id));
    }
    // This looks at the whole shared list, not just the promises: the line is added only when no
    // earlier topic has put in a row either.
    if (rows.empty())
        rows.push_back(seeYourDayRow(QStringLiteral("No open promises"), "checkmark.circle",
                                     QStringLiteral("promised:none")));
}

void addFreeRow(const AppModel& model, std::vector<PaletteItem>& rows) {
    const std::optional<sending::FreeStretch> stretch = sending::freeStretchToday(model);
    if (!stretch) {
        rows.push_back(seeYourDayRow(QStringLiteral("No long free stretch left today"), "sun.max",
                                     QStringLiteral("free")));
        return;
    }
    const Timestamp now = coreState(model).exactNow;
    // A stretch that has already begun reads "Free now" instead of giving a start time in the
    // past.
    const QString title = stretch->start <= now ? QStringLiteral("Free now")
                                                : QStringLiteral("Free from ") + summaryTime(stretch->start);
    // A stretch that ends exactly at today's shutdown time is bounded by the end of the day, not
    // by something planned, and the text says so.
    const QString until = stretch->end == list::shutdownToday(model) ? QStringLiteral("Until wind-down at ")
                                                                     : QStringLiteral("Until ");
    // Only the time still left is counted: for a stretch from 14:00 to 16:00 seen at 14:30, the
    // length is an hour and a half, not two hours.
    const Timestamp from = std::max(now, stretch->start);
    rows.push_back(
        summaryRow(title, until + summaryTime(stretch->end) + kPaletteJoin + lengthText(stretch->end - from),
                   "sun.max", std::nullopt, palette::OpenWindow{}, QStringLiteral("free")));
}

// The person for the what-now row. Cards from a coding agent and promises for the user name none.
std::optional<QString> summaryLeadPerson(const Loop& lead) {
    if (lead.isFromCodingAgent() || lead.promiseForMe()) return std::nullopt;
    return lead.counterpart;
}

// Adds exactly one row, from the first source that has something: the next planned stretch with
// cards in it, then the first item that needs the user, then a line saying that nothing does. The
// shared key "now" fits because these cases exclude each other.
void addWhatNowRow(AppModel& model, std::vector<PaletteItem>& rows) {
    const Timestamp now = coreState(model).exactNow;
    if (const std::optional<day::PlannedStretch> stretch = day::nextPlannedStretch(model);
        stretch && !stretch->cards.empty()) {
        // The title sums up all the cards of the stretch, but running the row focuses the first of
        // them.
        const Loop& lead = stretch->cards.front();
        // For a stretch from 2:00 PM up to the shutdown time, seen at noon, the subtitle reads
        // "Free from 2:00 PM to wind-down"; once it has begun, "Free until wind-down".
        const QString end = stretch->end == list::shutdownToday(model) ? QStringLiteral("wind-down")
                                                                       : summaryTime(stretch->end);
        const QString subtitle =
            stretch->start <= now
                ? QStringLiteral("Free until ") + end
                : QStringLiteral("Free from ") + summaryTime(stretch->start) + QStringLiteral(" to ") + end;
        rows.push_back(summaryRow(upperFirst(freeStretchLine(stretch->cards)), subtitle,
                                  "arrow.turn.down.right", summaryLeadPerson(lead), palette::Focus{lead.id},
                                  QStringLiteral("now")));
        return;
    }
    const std::vector<Loop>& needs = needsYou(model);
    if (!needs.empty()) {
        const Loop& lead = needs.front();
        rows.push_back(summaryRow(lead.title,
                                  QStringLiteral("First up") + kPaletteJoin + summaryForWhom(lead),
                                  "arrow.turn.down.right", summaryLeadPerson(lead), palette::Focus{lead.id},
                                  QStringLiteral("now")));
        return;
    }
    rows.push_back(
        seeYourDayRow(QStringLiteral("Nothing needs you"), "checkmark.circle", QStringLiteral("now")));
}

// The first meeting of the list is taken as the next one, so this relies on the list being in
// order of time. The suffix brings its own separator: two meetings left give "2 meetings · next
// Ann at 3:00 PM".
void addTodayRow(const AppModel& model, std::vector<PaletteItem>& rows) {
    const std::vector<Meeting> left = list::meetingsLeftToday(model);
    QString text = QStringLiteral("No more meetings");
    if (!left.empty())
        text = (left.size() == 1 ? QStringLiteral("1 meeting")
                                 : QString::number(left.size()) + QStringLiteral(" meetings")) +
               nextMeetingSuffix(left.front());
    rows.push_back(summaryRow(QStringLiteral("Your day"), text, "calendar", std::nullopt,
                              palette::OpenWindow{}, QStringLiteral("day")));
}

} // namespace

// The spaces round the phrase keep it to whole words: "free" is found in " am i free " but not in
// " freedom ". The second test answers while a single word is still being typed, and may hit
// several topics: "wha" begins both "what did i promise" and "what now". "du" is too short for it.
bool mentionsAny(const QStringList& phrases, QStringView padded, const QStringList& words) {
    for (const QString& phrase : phrases) {
        if (padded.contains(QLatin1Char(' ') + phrase + QLatin1Char(' '))) return true;
        if (words.size() == 1 && words.front().size() > 2 && phrase.startsWith(words.front())) return true;
    }
    return false;
}

QString nextMeetingSuffix(const Meeting& meeting) {
    const QString who = meeting.attendees.size() == 1
                            ? firstName(meeting.attendees.front().name, meeting.attendees.front().email)
                            : meeting.title;
    // Starts with its separator so that callers can append it directly to a count.
    return QStringLiteral(" \u00B7 next ") + who + QStringLiteral(" at ") + summaryTime(meeting.start);
}

// Undated promises count as infinity, so they come after every dated one and equal each other,
// which keeps this a valid order for sorting.
bool promiseDueOrder(const Loop& a, const Loop& b) {
    const auto due = [](const Loop& l) {
        return l.promise && l.promise->dueDate ? l.promise->dueDate->seconds
                                               : std::numeric_limits<double>::infinity();
    };
    return due(a) < due(b);
}

std::vector<Loop> openPromises(const AppModel& model) {
    std::vector<Loop> promises;
    // Made once ahead of the loop and asked about each promise in turn.
    const list::RecapCards recaps(model);
    for (Loop& loop : activeLoops(model))
        if (loop.kind == Loop::Kind::promise && !recaps.of(loop))
            promises.push_back(std::move(loop));
    return promises;
}

std::vector<PaletteItem> daySummaryRows(AppModel& model, QStringView query) {
    const QStringList words = paletteWords(query.toString().toLower());
    // The outer spaces let the first and last words match as whole words too. An empty query
    // leaves nothing but spaces, which hold no phrase, so it gives no rows.
    const QString padded = QLatin1Char(' ') + words.join(QLatin1Char(' ')) + QLatin1Char(' ');
    const SummaryTopics& t = summaryTopics();
    std::vector<PaletteItem> rows;
    // The order of these tests is the order of the rows: "free today" gives the free stretch first
    // and the day at a glance after it. Moving the promises would also change when their "No open
    // promises" line appears, as it depends on the rows before it.
    if (mentionsAny(t.due, padded, words)) addDueRows(model, rows);
    if (mentionsAny(t.waiting, padded, words)) addWaitingRows(model, rows);
    if (mentionsAny(t.promised, padded, words)) addPromiseRows(model, rows);
    if (mentionsAny(t.free, padded, words)) addFreeRow(model, rows);
    if (mentionsAny(t.whatNow, padded, words)) addWhatNowRow(model, rows);
    if (mentionsAny(t.today, padded, words)) addTodayRow(model, rows);
    return rows;
}

} // namespace brx::capture
