/*
 * Turns items, meetings and history entries into the text rows shown for a person, and decides
 * which outside links may be opened. secondLine picks one wording from the item's state and then
 * its kind; LedgerRowModel::of puts the counterpart in front of it and adds the age and tooltip.
 * The values() functions flatten each row into a map with string keys. joinVisible and
 * openSecureLink both go through secureWebLink, so a shown "Join" and an opened link pass the same
 * test. Nothing is kept between calls: the moment comes from the model or from the caller.
 */
#include "people/LedgerRows.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/DueDates.h"
#include "model/records/Meeting.h"
#include "model/records/ShortLabels.h"
#include "people/DayTimeWords.h"
#include "people/PersonLedger.h"
#include "platform/LinkOpener.h"
#include "sending/WhenTheyWrite.h"
#include "triage/Reminder.h"
#include "ui/CardReasons.h"

#include <QLoggingCategory>
#include <QStringList>
#include <QUrl>
#include <cmath>
#include <optional>

namespace brx::people {

namespace {

Q_LOGGING_CATEGORY(lcPersonLinks, "brenvix.people.links")

std::optional<QString> repetitionOf(const AppModel& model, const Loop& loop) {
    const std::optional<PromiseRef> promise = loop.promise ? std::optional<PromiseRef>(*loop.promise) : std::nullopt;
    return repeatsLabel(model, promise);
}

// Strictly later than now, so an item whose time is exactly now no longer counts as set aside.
bool setAsideAhead(const Loop& loop, Timestamp now) { return loop.snoozedUntil && *loop.snoozedUntil > now; }

// Replaces the first character as a string, because an upper-case form can be longer than one
// character, as "ß" becomes "SS". Empty text comes back unchanged.
QString withFirstUpper(QString text) {
    if (!text.isEmpty())
        text.replace(0, 1, text.left(1).toUpper());
    return text;
}

QString followUpLine(const AppModel& model, const Loop& loop, Timestamp now) {
    if (!loop.promise) {
        // Rounds down to whole days: 2.9 days since receipt reads 2. Less than a day, or a receipt
        // time later than now (a negative difference), is raised to 1.
        const qint64 days = std::max<qint64>(1, qint64(std::floor((now - loop.receivedAt) / Timestamp::kDaySeconds)));
        // The word stays "days" for one day too.
        return QStringLiteral("No reply in %1 days").arg(days);
    }
    // The meeting wins over the item's own why, which is used only when no meeting is known. With
    // neither, this part stays none.
    std::optional<QString> said;
    if (loop.promise->meeting)
        said = QStringLiteral("Said in ") + *loop.promise->meeting;
    else if (!loop.why.isEmpty())
        said = loop.why;
    return joinedParts({repetitionOf(model, loop), said});
}

QString reminderLine(const Loop& loop) {
    // An item of this kind without a reminder gives an empty line, which LedgerRowModel::of turns
    // into the counterpart alone.
    if (!loop.reminder)
        return {};
    // Tested before the meeting, so a reminder still pending is worded by its moment even when it
    // also names a meeting.
    if (loop.reminderPending())
        return withFirstUpper(capture::Reminder::whenPhrase(loop.reminder->moment, loop.counterpart));
    if (loop.reminder->meeting)
        return QStringLiteral("For ") + *loop.reminder->meeting;
    return QStringLiteral("Came up when they wrote");
}

// The why is used only when it begins with exactly "From your" (case matters), so a reason of
// another sort is not shown as the promise's origin.
QString promiseLine(const AppModel& model, const Loop& loop) {
    std::optional<QString> from;
    if (loop.promise && loop.promise->meeting)
        from = QStringLiteral("From ") + *loop.promise->meeting;
    else if (loop.why.startsWith(QLatin1String("From your")))
        from = loop.why;
    return joinedParts({repetitionOf(model, loop), from});
}

QString reasonsLine(const AppModel& model, const Loop& loop) {
    // The source's name replaces only a missing text; an empty but present one would be kept.
    return list::reasonsLineText(list::reasonChips(loop, model, 2)).value_or(sourceDisplayName(loop.source));
}

} // namespace

QString secondLine(const AppModel& model, const Loop& loop) {
    const Timestamp now = coreState(model).exactNow;
    // Comes before the switch on kind, so a follow-up set aside until later says when it returns
    // and not "No reply in 3 days".
    if (setAsideAhead(loop, now))
        return QStringLiteral("Back ") + triage::whenTheyWriteLabel(loop, now);
    switch (loop.kind) {
    case Loop::Kind::followUp: return followUpLine(model, loop, now);
    case Loop::Kind::reminder: return reminderLine(loop);
    case Loop::Kind::promise: return promiseLine(model, loop);
    default: return reasonsLine(model, loop);
    }
}

LedgerRowModel LedgerRowModel::of(const AppModel& model, const Loop& loop, bool showsWho) {
    const Timestamp now = coreState(model).exactNow;
    LedgerRowModel row;
    row.id = loop.id;
    row.symbol = loop.kindSymbol();
    row.title = loop.displayTitle();
    // The people:: prefix is needed: inside this member function the bare name would find the
    // field secondLine and not the free function.
    const QString words = people::secondLine(model, loop);
    // Without words of its own the line is the counterpart alone.
    if (!showsWho || loop.counterpart.isEmpty())
        row.secondLine = words;
    else
        row.secondLine = words.isEmpty() ? loop.counterpart : joinedParts({loop.counterpart, words});
    row.age = shortAgo(loop.receivedAt, now);
    // The same two conditions make openPageItem unsnooze an item before focusing it, so the
    // tooltip promises what that click does. Change both together.
    const bool bringsBack = setAsideAhead(loop, now) || loop.reminderPending();
    row.help = (bringsBack ? QStringLiteral("Bring “%1” back now and open it") : QStringLiteral("Open “%1” in your list"))
                   .arg(row.title);
    return row;
}

QVariantMap LedgerRowModel::values() const {
    // The keys must match what the reader of the map looks up; the compiler does not notice a
    // renamed key. of() leaves tint and selected at their defaults, so a caller that wants them
    // sets them before this call.
    return {{QStringLiteral("id"), id},           {QStringLiteral("symbol"), symbol},
            {QStringLiteral("title"), title},     {QStringLiteral("secondLine"), secondLine},
            {QStringLiteral("age"), age},         {QStringLiteral("help"), help},
            {QStringLiteral("tint"), tint},       {QStringLiteral("selected"), selected}};
}

std::optional<QUrl> secureWebLink(const std::optional<Url>& link) {
    if (!link)
        return std::nullopt;
    // Strict parsing turns malformed text into an invalid URL, where the tolerant mode would try
    // to repair it. QUrl gives the scheme in lower case, so "HTTPS" passes the comparison too.
    const QUrl url(link->text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool openSecureLink(const std::optional<Url>& link) {
    const std::optional<QUrl> url = secureWebLink(link);
    if (!url) {
        // Logs only the scheme, cut to 32 characters, so the host, path and query stay out of the
        // log. A missing link logs an empty scheme.
        qCWarning(lcPersonLinks) << "refused to open a link that is not https"
                                 << QUrl(link ? link->text : QString()).scheme().left(32);
        return false;
    }
    // Passes on the parsed URL written out again, not the raw text, so what opens is what was
    // checked.
    return openLink(Url(url->toString(QUrl::FullyEncoded)));
}

QString linkHelp(const QString& help, const QUrl& link) { return help + QLatin1Char('\n') + link.host(); }

bool joinVisible(const Meeting& meeting, Timestamp now) {
    // The difference is in seconds and turns negative once the meeting has begun, which still
    // passes. A start 59 minutes ahead gives 3540 and shows; one exactly an hour ahead gives 3600
    // and does not.
    return secureWebLink(meeting.joinURL) && meeting.start - now < 3600;
}

NextMeetingRow NextMeetingRow::of(const Meeting& meeting, Timestamp now, const Calendar& calendar) {
    NextMeetingRow row;
    row.title = meeting.title;
    row.when = QStringLiteral("Next meeting · ") + meetingWhen(meeting.start, now, calendar);
    row.joins = joinVisible(meeting, now);
    // The dereference relies on joinVisible being true only when secureWebLink returned a value
    // for this same link. If joinVisible is ever loosened, this needs its own check.
    if (row.joins)
        row.joinHelp = linkHelp(QStringLiteral("Open the link to join this meeting"), *secureWebLink(meeting.joinURL));
    return row;
}

QVariantMap NextMeetingRow::values() const {
    return {{QStringLiteral("title"), title},
            {QStringLiteral("when"), when},
            {QStringLiteral("joins"), joins},
            {QStringLiteral("joinHelp"), joinHelp}};
}

ActivityLine ActivityLine::of(const Activity& entry, const std::optional<QString>& domain, Timestamp now) {
    // Filled by position in the order the fields are declared. Most of the values are strings, so
    // reordering the struct's fields could still compile and swap the texts.
    return {entry.id, entry.symbol(), entry.pageLine(domain), entry.title, shortAgo(entry.at, now)};
}

QVariantMap ActivityLine::values() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("symbol"), symbol},
            {QStringLiteral("line"), line},
            {QStringLiteral("title"), title},
            {QStringLiteral("age"), age}};
}

} // namespace brx::people
