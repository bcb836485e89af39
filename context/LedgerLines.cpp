/*
 * Builds short text lines about one person or one domain from the app's state: open loops in both
 * directions, the next and last meetings, the last email and shared files. contextLedgerLines
 * takes loops already sorted into groups by the caller and formats them, then looks up the rest
 * itself in the core and day state. A person with a domain is matched by address ending
 * throughout, and the exact address is used only when there is no domain. Titles and subjects are
 * flattened to one line and shortened before they are quoted, so each stays within its line.
 */
#include "context/LedgerLines.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "meetings/RecapCards.h"
#include "model/BriefLines.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/DriveFile.h"
#include "model/records/LastEmailLook.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx::context {

namespace {

// Invisible characters removed, every run of white space made one space,
// trimmed.
QString oneLine(QStringView text) { return brief::cleanText(text); }

// The switch has no default, which lets the compiler warn when a new kind lacks a word; the empty
// string after it covers a value outside the enum.
QString kindWord(LoopKind kind) {
    switch (kind) {
    case LoopKind::reply: return QStringLiteral("Reply");
    case LoopKind::followUp: return QStringLiteral("Follow-up");
    case LoopKind::review: return QStringLiteral("Review");
    case LoopKind::approval: return QStringLiteral("Approval");
    case LoopKind::question: return QStringLiteral("Question");
    case LoopKind::waiting: return QStringLiteral("Waiting");
    case LoopKind::promise: return QStringLiteral("Promise");
    case LoopKind::handoff: return QStringLiteral("Hand-off");
    case LoopKind::recap: return QStringLiteral("Recap");
    case LoopKind::reminder: return QStringLiteral("Reminder");
    }
    return QString();
}

// How long it has waited: "today" under a day, then days, then whole weeks
// from two weeks on.
QString waitedWords(Timestamp since, Timestamp now) {
    // Counts full 24-hour spans, not calendar days, so something from late yesterday can still
    // read "today".
    const double days = std::floor((now.seconds - since.seconds) / 86400.0);
    // Written as a negated test so that a time in the future, which gives a negative count, and a
    // NaN both end up as "today".
    if (!(days >= 1)) return QStringLiteral("today");
    // For example 13.9 days gives "13 days", while 14 and 20 days both give "2 weeks", since part
    // weeks are cut off. The plural is safe there because the week count starts at 2.
    if (days < 14) return days == 1 ? QStringLiteral("1 day") : QString::number(qint64(days)) + QStringLiteral(" days");
    return QString::number(qint64(days / 7)) + QStringLiteral(" weeks");
}

// Uses the default locale and the system time zone, unlike the Granola questions, whose locale and
// zone are passed in.
QString shortDateAndTime(Timestamp at) {
    return zonedSkeletonText(at, QStringLiteral("yMMMd"), QLocale(), QTimeZone::systemTimeZone()) +
           QStringLiteral(", ") + shortTimeText(at);
}

// Demo loops are left out; the others keep the order the caller gave them.
QStringList briefLines(const std::vector<Loop>& loops, Timestamp now) {
    QStringList lines;
    for (const Loop& loop : loops)
        if (!loop.isDemo) lines << briefLine(loop, now);
    return lines;
}

bool recapIsFor(const RecapRef& recap, const Person& person) {
    for (const RecapRef::Recipient& to : recap.to) {
        const QString address = lowercased(to.email);
        if (person.domain) {
            // The "@" is part of the compared ending, so the domain "acme.test" matches neither
            // "notacme.test" nor a subdomain such as "mail.acme.test". Once a domain is set, the
            // person's own address is not looked at.
            if (address.endsWith(u'@' + lowercased(*person.domain))) return true;
        } else if (person.email && address == lowercased(*person.email)) {
            return true;
        }
    }
    return false;
}

std::optional<QString> nextMeetingLine(const AppModel& model, const Meeting& meeting) {
    // The account whose calendar holds the meeting, else the first one
    // connected.
    std::optional<QString> account;
    // Stops at the first account holding a meeting with this id, so a meeting present in several
    // calendars is referenced through just one of them.
    for (const auto& [address, meetings] : dayState(model).meetingsByAccount)
        if (std::any_of(meetings.begin(), meetings.end(), [&](const Meeting& m) { return m.id == meeting.id; })) {
            account = address;
            break;
        }
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    // Only the first connected account is considered as a fallback. If it has no address, the line
    // is still produced, but without a "[cal:address:id]" reference.
    if (!account && !accounts.empty() && accounts.front().email && !accounts.front().email->isEmpty())
        account = *accounts.front().email;
    const QString reference =
        account ? QStringLiteral(" [cal:") + lowercased(*account) + u':' + meeting.id + u']' : QString();
    return QStringLiteral("“") + cutText(oneLine(meeting.title), 100) + QStringLiteral("”, ") +
           shortDateAndTime(meeting.start) + QStringLiteral("–") + shortTimeText(meeting.end) + reference;
}

// Picks the latest finished meeting whose recap was addressed to the person, then lists the
// promises and follow-ups that meetings still reports for it. Gives none when no recap qualifies.
std::optional<QString> lastMeetingLines(const AppModel& model, const Person& person, Timestamp now) {
    const Loop* last = nullptr;
    for (const Loop& loop : coreState(model).loops()) {
        if (loop.kind != LoopKind::recap || loop.isDemo || !loop.recap) continue;
        // A meeting ending exactly now counts as over; one ending later is skipped.
        if (loop.recap->meetingEnd > now || !recapIsFor(*loop.recap, person)) continue;
        // The strict comparison means that of two recaps with the same end time, the earlier one
        // in the list stays.
        if (!last || loop.recap->meetingEnd > last->recap->meetingEnd) last = &loop;
    }
    if (!last) return std::nullopt;
    QStringList open;
    std::vector<Loop> still = meetings::recapPromises(model, *last);
    const std::vector<Loop> followUps = meetings::recapFollowUps(model, *last);
    still.insert(still.end(), followUps.begin(), followUps.end());
    for (const Loop& loop : still) open << QStringLiteral("- ") + cutText(oneLine(loop.displayTitle()), 120);
    // Must be built before it is prepended, because its ending depends on whether the list of open
    // items is still empty.
    QString first = QStringLiteral("“") + cutText(oneLine(last->recap->meeting), 100) + QStringLiteral("”, ") +
                    dayLabel(last->recap->meetingEnd, now) + u'.' +
                    (open.isEmpty() ? QStringLiteral(" Nothing from it is still open.")
                                    : QStringLiteral(" Still open from it:"));
    open.prepend(first);
    return open.join(u'\n');
}

} // namespace

// A last email of "none yet" counts as content, because the field is then set.
bool ContextLedgerLines::isEmpty() const {
    return owe.isEmpty() && theyOwe.isEmpty() && toRaise.isEmpty() && files.isEmpty() && !nextMeeting &&
           !lastMeeting && !lastEmail;
}

QString briefLine(const Loop& loop, Timestamp now) {
    return kindWord(loop.kind) + QStringLiteral(" · “") + cutText(oneLine(loop.displayTitle()), 100) +
           QStringLiteral("” · ") + waitedWords(loop.receivedAt, now);
}

QString dayLabel(Timestamp date, Timestamp now) { return brief::dayWord(date, now); }

ContextLedgerLines contextLedgerLines(const AppModel& model, const Person& person, const LedgerLoops& ledger) {
    const Timestamp now = coreState(model).exactNow;
    ContextLedgerLines lines;
    // What the user owes comes first, then what they promised; both end up in the same list.
    lines.owe = briefLines(ledger.owe, now) + briefLines(ledger.promised, now);
    lines.theyOwe = briefLines(ledger.waitingOn, now);
    lines.toRaise = briefLines(ledger.toRaise, now);
    if (ledger.nextMeeting) lines.nextMeeting = nextMeetingLine(model, *ledger.nextMeeting);
    lines.lastMeeting = lastMeetingLines(model, person, now);

    std::vector<DriveFile> gathered;
    const TextMap<std::vector<DriveFile>>& shared = dayState(model).sharedForMeeting();
    if (person.domain) {
        // The ending is lower-cased but the map's addresses are compared as stored, so they have
        // to be lower-case to match. Files of every matching address are gathered, and no last
        // email is given for a domain.
        const QString suffix = u'@' + lowercased(*person.domain);
        for (const auto& [address, files] : shared)
            if (address.endsWith(suffix)) gathered.insert(gathered.end(), files.begin(), files.end());
    } else if (person.email) {
        const QString key = lowercased(*person.email);
        const TextMap<LastEmailLook>& looks = dayState(model).lastEmails();
        // Three outcomes are kept apart: no look recorded leaves lastEmail unset, a look that
        // found nothing says "none yet", and a found email gives its day and subject.
        if (const auto look = looks.find(key); look != looks.end()) {
            if (!look->second.found)
                lines.lastEmail = QStringLiteral("none yet");
            else
                lines.lastEmail = dayLabel(look->second.found->date, now) + QStringLiteral(", “") +
                                  cutText(oneLine(look->second.found->subject), 80) + QStringLiteral("”");
        }
        if (const auto files = shared.find(key); files != shared.end()) gathered = files->second;
    }
    TextSet seen;
    for (const DriveFile& file : gathered) {
        // The limit counts files listed, not files examined, so duplicates use up no place: ids a,
        // a, b, c, d list a, b and c. The same file can be gathered through several addresses of
        // one domain.
        if (lines.files.size() == 3) break;
        if (!seen.insert(file.id).second) continue;
        lines.files << file.name + QStringLiteral(" (") + DriveFile::kindLabel(file.mimeType) + QStringLiteral(", ") +
                           file.link.text + u')';
    }
    return lines;
}

} // namespace brx::context
