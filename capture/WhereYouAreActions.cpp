// The where-you-are panel's item actions that decide without the desktop.

#include "capture/WhereYouAreActions.h"

#include "google/UnfilledPlaceholder.h"
#include "model/LookFirst.h"
#include "model/records/LocalTime.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <set>

namespace brx::windows {

namespace {

// The ASCII ranges are spelled out because QChar::isUpper and QChar::isDigit also accept letters
// and digits of other scripts, which slackLink would then put into its link unencoded.
bool isSlackId(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            return false;
        }
    }
    return true;
}

bool isDigits(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// Requiring the point past position 0 rejects both a missing point (-1) and an empty first part.
// The second part runs to the end of the text, so another point in it fails isDigits: "1700.25"
// passes, while ".25", "1700." and "1.2.3" do not.
bool isSlackTs(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    return dot > 0 && isDigits(QStringView(text).left(dot)) && isDigits(QStringView(text).mid(dot + 1));
}

// Weekday numbers from Sunday (1) to Saturday (7).
int weekdayFromSunday(QDate day) { return day.dayOfWeek() % 7 + 1; }

} // namespace

std::optional<QUrl> slackLink(const QString& teamID, const SlackRef& ref) {
    // A malformed reply thread gives no link at all, rather than a link that leaves out the
    // thread.
    if (!isSlackId(teamID) || !isSlackId(ref.channel) || !isSlackTs(ref.ts) ||
        (ref.replyThread && !isSlackTs(*ref.replyThread))) {
        return std::nullopt;
    }
    // Every value is capitals, digits and a point: nothing to encode.
    QString text = QStringLiteral("slack://channel?team=") + teamID + QStringLiteral("&id=") + ref.channel +
                   QStringLiteral("&message=") + ref.ts;
    if (ref.replyThread) {
        text += QStringLiteral("&thread_ts=") + *ref.replyThread;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

bool canSendFromPanel(const AppModel& model, const Loop& loop) {
    if (loop.status != LoopStatus::open || loop.recap || !loop.hasDraft()) {
        return false;
    }
    const bool canGo = (loop.gmail && !loop.repliesToNoReply()) || loop.slack;
    if (!canGo) {
        return false;
    }
    return LookFirst::reasons(loop, std::nullopt, model).empty() && !google::unfilledPlaceholder(model, loop);
}

std::optional<ListSource> listSourceFor(LoopSource source) {
    switch (source) {
    case LoopSource::gmail:
        return ListSource::email;
    case LoopSource::slack:
        return ListSource::slack;
    case LoopSource::github:
        return ListSource::github;
    case LoopSource::granola:
    case LoopSource::calendar:
        return ListSource::meetings;
    case LoopSource::linear:
        return ListSource::linear;
    case LoopSource::claudeCode:
    case LoopSource::codex:
    case LoopSource::cursor:
        return ListSource::agents;
    case LoopSource::added:
        return std::nullopt;
    }
    return std::nullopt;
}

Timestamp nextWorkMorning(Timestamp now, const Preferences& prefs, const QTimeZone& zone) {
    std::set<int> workDays;
    // Days outside 1 to 7 are dropped and duplicates merge in the set. The numbers must match
    // weekdayFromSunday, so Sunday is 1 and the fallback 2 to 6 is Monday to Friday.
    for (const qint64 day : prefs.workDays) {
        if (day >= 1 && day <= 7) {
            workDays.insert(int(day));
        }
    }
    if (workDays.empty()) {
        workDays = {2, 3, 4, 5, 6};
    }
    const QDate today = localDate(now, zone);
    // Out-of-range settings are pulled to the nearest legal value (hour 25 becomes 23), since
    // QTime would be invalid otherwise.
    const QTime morning(int(std::clamp<qint64>(prefs.morningHour, 0, 23)), int(std::clamp<qint64>(prefs.morningMinute, 0, 59)));
    if (!today.isValid()) {
        return now + 86400.0;
    }
    // "Tomorrow morning" said before 5 a.m. is the coming morning.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(std::floor(now.unixSeconds())), zone);
    // At 4:59 the hour is 4 and the search starts today; at 5:00 it starts tomorrow.
    const bool afterFour = local.time().hour() > 4;
    QDate day = afterFour ? today.addDays(1) : today;
    std::optional<Timestamp> m = localMoment(day, morning, zone);
    if (!m) {
        return now + 86400.0;
    }
    // Today's morning can already be past before 5 a.m.: at 3:00 with a morning time of 2:30, the
    // search moves on to tomorrow.
    if (*m <= now) {
        day = day.addDays(1);
        m = localMoment(day, morning, zone);
    }
    // From Friday 10:00 with Monday to Friday set, Saturday (7) and Sunday (1) are skipped and
    // Monday (2) stays. The set holds at least one valid weekday, so seven steps suffice. A day
    // without a valid moment ends the loop, and the result is then 24 hours from now.
    for (int i = 0; i < 7 && m && !workDays.contains(weekdayFromSunday(day)); ++i) {
        day = day.addDays(1);
        m = localMoment(day, morning, zone);
    }
    return m.value_or(now + 86400.0);
}

bool isJoinableLink(const QString& link) {
    // Strict parsing makes a malformed link invalid instead of repairing it.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("https") || scheme == QStringLiteral("http")) &&
           !url.host().isEmpty();
}

} // namespace brx::windows
