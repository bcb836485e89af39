#include "model/AppModel.h"
#include "foundation/Text.h"
#include "google/FirstName.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/MomentDue.h"
#include "model/SourcesState.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

namespace brx {

namespace {

// How long after the wind-down time what is left counts as tomorrow's.
constexpr double kLeftForTomorrowAfter = 3 * 3600;
// The longest promise title the first-up tail shows whole.
constexpr qsizetype kFirstUpTitleLength = 30;

} // namespace

QString AppModel::greeting() const {
    (void)core().shownNow(); // a read of now
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(
        qint64(std::floor(core().exactNow.unixSeconds() * 1000.0)), QTimeZone::systemTimeZone());
    const int hour = local.time().hour();
    QString word;
    if (hour >= 5 && hour <= 11)
        word = QStringLiteral("Good morning");
    else if (hour >= 12 && hour <= 16)
        word = QStringLiteral("Good afternoon");
    else if (hour >= 17 && hour <= 21)
        word = QStringLiteral("Good evening");
    else
        word = QStringLiteral("Still up");
    const QString name = trimmedText(core().prefs().firstName);
    return name.isEmpty() ? word : word + QStringLiteral(", ") + name;
}

QString AppModel::firstUpSuffix(const Loop& loop) const {
    QString who;
    if (loop.promiseForMe()) {
        who = cutText(loop.title, kFirstUpTitleLength);
    } else {
        who = firstName(loop.counterpart, QString());
    }
    return QStringLiteral(" · first up: ") + who;
}

QString AppModel::statusLine() {
    const std::vector<Loop> list = needsYou();
    const Preferences& settings = core().prefs();
    if (!list.empty()) {
        const QString n = QString::number(list.size());
        if (dayHasWoundDown()) {
            if (core().exactNow >= shutdownToday() + kLeftForTomorrowAfter) {
                QString text = n + QStringLiteral(" left for tomorrow");
                // Still missing: picking a first thing when none is stored;
                // the stored choice stands in for it.
                if (const std::optional<Loop> first = firstThingLoop())
                    text += firstUpSuffix(*first);
                return text;
            }
            return n + QStringLiteral(" left before you're clear · about ") + QString::number(roundedMinutes(list)) +
                   QStringLiteral(" min");
        }
        if (nextMeetingStartWhenFree()) {
            if (const std::optional<Meeting> next = nextMeetingToday())
                if (const std::optional<Loop> owed = cardOwedToMeeting(*next, false, list))
                    return meetingItemLine(*owed, *next);
        }
        const auto lead = settings.simpleWindow && !settings.classicLook ? glanceLeadSplit() : morningLeadSplit(list);
        if (lead)
            return morningLeadLine(lead->first, lead->second);
        return dayStatusLine(list);
    }

    if (!settings.demoMode && connectedSourceNames().empty())
        return QStringLiteral("Connect an account to get started.");
    if (!sources().googleAccounts().empty() && sources().readingFirstInbox())
        return QStringLiteral("Getting your day ready…");
    if (const TextList lines = sourceFreshnessLines(); !lines.empty())
        return QStringLiteral("Nothing new that Brenvix can see · ") + lines.front();
    if (dayHasWoundDown()) {
        const size_t closed = closedToday().size();
        return closed > 0 ? QString::number(closed) + QStringLiteral(" closed today.")
                          : QStringLiteral("All clear for today.");
    }
    if (const auto owed = meetingItemNow())
        return meetingItemLine(owed->first, owed->second);
    if (const std::optional<Meeting> next = nextMeetingToday())
        return QStringLiteral("Nothing needs you. Next up: ") + next->title + QStringLiteral(" at ") +
               shortTimeText(next->start) + QStringLiteral(".");
    return QStringLiteral("Nothing needs you right now.");
}

std::optional<std::pair<Loop, Meeting>> AppModel::meetingItemNow() {
    if (!nextMeetingStartWhenFree())
        return std::nullopt;
    const std::optional<Meeting> next = nextMeetingToday();
    if (!next)
        return std::nullopt;
    const std::optional<Loop> owed = cardOwedToMeeting(*next, false);
    if (!owed)
        return std::nullopt;
    return std::make_pair(*owed, *next);
}

// Still missing: the simple look's own lead; until it exists the simple
// look has none and shows the day's status.
std::optional<std::pair<std::vector<Loop>, qsizetype>> AppModel::glanceLeadSplit() { return std::nullopt; }

// Still missing: the wording of the day plan's lead line; this names the
// counts only.
QString AppModel::morningLeadLine(const std::vector<Loop>& lead, qsizetype rest) const {
    return QString::number(lead.size()) + QStringLiteral(" matter today · about ") +
           QString::number(roundedMinutes(lead)) + QStringLiteral(" min · ") + QString::number(rest) +
           QStringLiteral(" can wait");
}

// Still missing: the day plan's status of the working day (free time and the
// work on the list); until then the count of what needs the user.
QString AppModel::dayStatusLine(const std::vector<Loop>& list) const { return needsYouSentence(qint64(list.size())); }

// Still missing: the day plan's wording for a card owed to a meeting; until
// then the meeting and the due phrase of the card.
QString AppModel::meetingItemLine(const Loop& loop, const Meeting& meeting) const {
    return QStringLiteral("Before ") + meeting.title + QStringLiteral(": ") + dueItemLabel(loop);
}

} // namespace brx
