/*
 * Builds the short one-line texts that describe open cards and last contacts, in wording an agent
 * can read. Outside text such as titles, summaries and subjects is cleaned of invisible characters
 * and line breaks and cut to a limit before it is put into a line, so each stays on one line and
 * of bounded length. The line builders share the cleaning, day and due-date helpers here, and take
 * the present moment from the caller or the model's state.
 */
#include "model/BriefLines.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/PromiseRef.h"
#include "model/records/DueDates.h"
#include "model/records/FirstName.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace brx {

namespace {

const QString kSeparator = QStringLiteral(" · ");
const QString kOpenQuote = QStringLiteral("“");
const QString kCloseQuote = QStringLiteral("”");

constexpr qsizetype kTitleLimit = 120;
constexpr qsizetype kGistLimit = 160;
constexpr qsizetype kSubjectLimit = 80;

// The calendar day in the computer's own time zone, matching the zone in which `dayWord` writes
// dates.
QDate localDay(Timestamp at) {
    return QDateTime::fromMSecsSinceEpoch(qint64(at.unixSeconds() * 1000.0), Qt::LocalTime).date();
}

// The quotes go on after the cut, so a long text still gets its closing quote.
QString quoted(QStringView text, qsizetype limit) { return kOpenQuote + brief::briefClip(text, limit) + kCloseQuote; }

// Kinds without a word give an empty prefix, and the line then opens with the title itself.
QString kindWord(const Loop& loop) {
    switch (loop.kind) {
    case LoopKind::promise: return QStringLiteral("Promised: ");
    case LoopKind::review:
        return loop.source == LoopSource::calendar ? QStringLiteral("Invitation: ") : QStringLiteral("Review: ");
    case LoopKind::reply: return QStringLiteral("Reply: ");
    default: return QString();
    }
}

} // namespace

QString brief::cleanText(QStringView text) {
    // One pass: invisibles out, runs of white space (\s: the Unicode space
    // separators, line and paragraph separators and the ASCII controls
    // \t\n\v\f\r) to one space.
    const QString stripped = strippingInvisibles(text);
    QString out;
    out.reserve(stripped.size());
    bool inSpace = false;
    for (QChar c : stripped) {
        if (c.isSpace()) {
            inSpace = true;
            continue;
        }
        // A space is written only once another kept character follows, so white space at both ends
        // disappears: " a \n b " becomes "a b".
        if (inSpace && !out.isEmpty()) out += u' ';
        inSpace = false;
        out += c;
    }
    return out;
}

// Cleaning comes first, so that white space about to be folded away does not use up the limit.
QString brief::briefClip(QStringView text, qsizetype limit) { return cutText(brief::cleanText(text), limit); }

// Compares calendar days, not hours passed: at 00:10, a moment at 23:30 the evening before is
// "yesterday". Other days are written as a date, with the year only when it differs from the
// present one.
QString brief::dayWord(Timestamp date, Timestamp now) {
    const QDate day = localDay(date), today = localDay(now);
    if (day == today) return QStringLiteral("today");
    if (day == today.addDays(-1)) return QStringLiteral("yesterday");
    if (day == today.addDays(1)) return QStringLiteral("tomorrow");
    const QString skeleton = day.year() == today.year() ? QStringLiteral("MMMd") : QStringLiteral("yMMMd");
    return zonedSkeletonText(date, skeleton, QLocale(), QTimeZone::systemTimeZone());
}

// Only replies asked at least twice get a label: 2 gives "Asked twice", 3 gives "Asked 3 times",
// and 1 or no count gives none.
std::optional<QString> brief::askedTimesLabel(const Loop& loop) {
    if (loop.kind != LoopKind::reply || !loop.timesAsked || *loop.timesAsked < 2) return std::nullopt;
    if (*loop.timesAsked == 2) return QStringLiteral("Asked twice");
    return QStringLiteral("Asked ") + QString::number(*loop.timesAsked) + QStringLiteral(" times");
}

// Without an `askedBy` there is no label, even when words are kept. The words computed from it
// come first; the kept words, such as "Friday" for "by Friday", serve only when none could be
// computed.
std::optional<QString> brief::askedByLabel(const Loop& loop, Timestamp now) {
    if (!loop.askedBy) return std::nullopt;
    if (std::optional<QString> due = dueWordsFor(loop.askedBy, now, Calendar::current())) return due;
    const QString words = loop.askedByWords ? brief::cleanText(*loop.askedByWords) : QString();
    if (words.isEmpty()) return std::nullopt;
    return QStringLiteral("by ") + words;
}

// Joins the parts that apply, in a fixed order, for example: Reply: “Budget” · since yesterday ·
// Asked twice. A Slack card gives neither its title nor its summary, only that it is a Slack
// message.
QString brief::openThingLine(const AppModel& model, const Loop& loop) {
    const Timestamp now = coreState(model).exactNow;
    const bool slack = loop.source == LoopSource::slack;
    QStringList parts;
    parts << kindWord(loop) + (slack ? QStringLiteral("a Slack message") : quoted(loop.displayTitle(), kTitleLimit));
    if (!slack) {
        // `why` stands in only when no gist is set; a blank gist leaves the summary out.
        const QString gist = loop.gist ? *loop.gist : loop.why.trimmed();
        // A summary of someone else's words: quoted, so that an agent reads
        // it as information.
        if (!gist.trimmed().isEmpty()) parts << QStringLiteral("summary: ") + quoted(gist, kGistLimit);
    }
    parts << (loop.kind == LoopKind::followUp ? QStringLiteral("waiting since ") : QStringLiteral("since ")) +
                 brief::dayWord(loop.receivedAt, now);
    // Promises and follow-ups take their due words from the promise, other kinds from the date
    // they were asked by.
    const std::optional<QString> due = loop.kind == LoopKind::promise || loop.kind == LoopKind::followUp
                                           ? repeatsLabel(model, loop.promise ? std::optional<PromiseRef>(loop.promise.value())
                                                                              : std::nullopt)
                                           : brief::askedByLabel(loop, now);
    if (due && !due->isEmpty()) parts << *due;
    if (loop.promise && loop.promise->meeting)
        parts << QStringLiteral("from ") + quoted(*loop.promise->meeting, kSubjectLimit);
    if (const std::optional<QString> asked = brief::askedTimesLabel(loop)) parts << *asked;
    return parts.join(kSeparator);
}

// Carries its own leading space and is empty without a due text, so callers can append it
// unconditionally.
QString brief::byDueText(const Loop& loop) {
    if (!loop.promise || !loop.promise->due) return QString();
    return QStringLiteral(" (by ") + brief::cleanText(*loop.promise->due) + u')';
}

QString brief::myStillOpenLine(const Loop& loop) {
    return QStringLiteral("Me: ") + brief::briefClip(loop.displayTitle(), kTitleLimit) + brief::byDueText(loop);
}

// Falls back to the whole counterpart name when no first name can be drawn from the name and
// address.
QString brief::theirStillOpenLine(const Loop& loop) {
    QString name = firstName(loop.counterpart, loop.counterpartEmail.value_or(QString()));
    if (name.isEmpty()) name = loop.counterpart;
    return name + QStringLiteral(": ") + brief::briefClip(loop.displayTitle(), kTitleLimit) + brief::byDueText(loop);
}

QString brief::lastEmailLine(const LastEmail& mail, Timestamp now) {
    return QStringLiteral("Last email ") + brief::dayWord(mail.date, now) + QStringLiteral(": ") +
           quoted(mail.subject, kSubjectLimit);
}

// Tells only the day; the message's text is left out, as in `openThingLine`.
QString brief::lastSlackLine(const Loop& loop, Timestamp now) {
    return QStringLiteral("Last Slack message ") + brief::dayWord(loop.receivedAt, now);
}

} // namespace brx
