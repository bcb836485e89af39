/*
 * Turns a snapshot into the plain look's texts, and gives the clock times and the meeting line.
 * plainLines settles the cases that end early first, not connected and then glass, and fills the
 * rest in the order the sizes need it: small stops after the meeting and stale lines, medium after
 * the rows, and large goes on to the free time and the waiting line.
 */
#include "widget/UpNextLines.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace brx {

QString widget::clockTime(Timestamp t) {
    // Floor, not truncation, so a time before 1970 also goes to the earlier millisecond. The
    // result is in local time.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(t.unixSeconds() * 1000)));
    // Some locales' short form carries the seconds ("HH:mm:ss" in the C
    // locale); a clock time here never does.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // "HH:mm:ss" becomes "HH:mm" and "H.mm.ss" becomes "H.mm"; an AM/PM part after the seconds
    // stays.
    format.remove(QStringLiteral(":ss")).remove(QStringLiteral(".ss"));
    return QLocale().toString(at.time(), format);
}

std::optional<widget::UpNextMeeting> widget::meetingLine(const WidgetSnapshot& s, Timestamp now) {
    // The comparison is strict: a meeting that began exactly kMeetingShownAfterStart ago is
    // already gone.
    if (!s.nextMeeting || !(s.nextMeeting->start > now - kMeetingShownAfterStart))
        return std::nullopt;
    UpNextMeeting m;
    m.name = s.nextMeeting->name;
    m.time = clockTime(s.nextMeeting->start);
    m.soon = s.nextMeeting->start - now < kMeetingSoon;
    // What is owed is dropped once the meeting starts, though its name and time stay a while
    // longer.
    if (s.nextMeeting->owed && s.nextMeeting->start > now)
        m.owed = s.nextMeeting->owed;
    return m;
}

namespace {

void fillRows(widget::UpNextLines& lines, const WidgetSnapshot& s, std::size_t most, bool linksRows) {
    if (!s.showsDetails) {
        lines.rowsNote = s.needsYou != 0
                             ? QStringLiteral("Names and subjects are hidden. Show them in Brenvix's Settings.")
                             : QStringLiteral("Nothing waiting on you.");
        return;
    }
    if (s.items.empty()) {
        lines.rowsNote = QStringLiteral("Nothing waiting on you.");
        return;
    }
    const std::size_t shown = std::min(most, s.items.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const WidgetSnapshot::Item& item = s.items[i];
        lines.rows.push_back({item.id, item.name, item.title, item.symbol, item.due,
                              linksRows ? WidgetSnapshot::link(item.id) : QString()});
    }
    // Counted against needsYou, not the items in the file: 9 with 5 rows shown gives "and 4 more",
    // even if the file lists fewer than 9.
    if (qint64(shown) < s.needsYou)
        lines.overflow = QStringLiteral("and %1 more").arg(s.needsYou - qint64(shown));
}

} // namespace

widget::UpNextLines widget::plainLines(const WidgetSnapshot& s, Family family, Timestamp now, bool linksRows,
                                       int largeRows) {
    UpNextLines lines;
    if (!s.connected) {
        lines.layout = UpNextLines::Layout::notConnected;
        // A check time of kDistantPast selects the first-run wording.
        lines.notConnected = s.checkedAt == kDistantPast
                                 ? QStringLiteral("Open Brenvix to see what needs you.")
                                 : QStringLiteral("Connect an account in Brenvix to see what needs you.");
        return lines;
    }
    if (s.glassSea.value_or(false) && s.verdict) {
        lines.layout = UpNextLines::Layout::glass;
        return lines;
    }
    lines.layout = family == Family::small    ? UpNextLines::Layout::small
                   : family == Family::large ? UpNextLines::Layout::large
                                             : UpNextLines::Layout::medium;
    if (s.needsYou == 0) {
        lines.clear = true;
        lines.count = QStringLiteral("Clear");
        lines.needYou = QStringLiteral("Nothing needs you");
    } else {
        lines.count = QString::number(s.needsYou);
        lines.needYou = QStringLiteral("need you");
        // An estimate below one minute leaves the text empty instead of saying "about 0 min".
        if (s.minutes >= 1)
            lines.minutes = QStringLiteral("about %1 min").arg(s.minutes);
    }
    lines.meeting = meetingLine(s, now);
    if (now - s.checkedAt > kStaleAfter)
        lines.stale = QStringLiteral("Open Brenvix to update");
    if (lines.layout == UpNextLines::Layout::small)
        return lines;
    // The clamp holds any request within 2 to 6, so asking for 1 still allows 2 rows.
    fillRows(lines, s, lines.layout == UpNextLines::Layout::medium ? 3 : std::size_t(std::clamp(largeRows, 2, 6)),
             linksRows);
    if (lines.layout == UpNextLines::Layout::medium)
        return lines;
    // A slot that has ended is left out; one under way reads "Now to" its end, and one ending at
    // wind-down names that instead of a time.
    if (s.free && s.free->end > now)
        lines.free = (s.free->start <= now ? QStringLiteral("Now") : clockTime(s.free->start)) +
                     QStringLiteral(" to ") +
                     (s.free->untilWindDown ? QStringLiteral("wind-down") : clockTime(s.free->end)) +
                     QStringLiteral(" · ") + s.free->plan;
    if (s.waitingOn >= 1)
        lines.waiting = QStringLiteral("Waiting on %1").arg(s.waitingOn);
    return lines;
}

} // namespace brx
