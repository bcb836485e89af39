// The stance of a drafted reply: its instruction lines, the reading of its
// marker lines, the come-back day and the hold reply.

#include "model/records/Stance.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QDateTime>
#include <QStringList>

namespace brx {

BRX_RECORD_IMPL(Stance, BRX_STANCE_FIELDS)

namespace {

// The pieces between single spaces, empty pieces left out.
qsizetype wordCount(QStringView text) {
    qsizetype words = 0;
    for (QStringView piece : text.tokenize(u' ', Qt::SkipEmptyParts)) {
        (void)piece;
        ++words;
    }
    return words;
}

// Trimmed of white space (spaces, tabs and the other horizontal spaces) and
// of the marks around a stance phrase.
bool isStancePhraseEdge(char32_t c) {
    switch (c) {
    case u'-':
    case 0x2013: // en dash
    case 0x2014: // em dash
    case u':':
    case u'|':
    case u'"':
    case 0x201C:
    case 0x201D:
    case u'\'':
    case u'*':
    case u'_':
        return true;
    default:
        return c <= 0xFFFF && isSpaceOrTab(char16_t(c));
    }
}

bool startsWithCaseBlind(QStringView line, QStringView prefix) {
    return line.size() >= prefix.size() && line.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

} // namespace

const QString& Stance::yesInstruction() {
    static const QString text = QStringLiteral(
        "- When the reply holds back a decision the other person asked the user for (a price, a number, a date, a "
        "yes or an approval), after the reply write a line \"If yes:\" and below it the whole reply the user would "
        "send to agree instead, greeting and sign-off included. It agrees only to what they proposed and invents "
        "nothing. Leave it out when nothing waits on the user's decision.");
    return text;
}

const QString& Stance::lineInstruction() {
    static const QString text = QStringLiteral(
        "- After the reply, on a last line of its own, write \"Stance:\" then \"commits\" or \"open\", a dash, and at "
        "most six words saying what the reply commits the user to, starting with a verb, such as \"Stance: commits - "
        "Says yes to Thu 20th\", \"Stance: commits - Says Thursday works\" or \"Stance: open - Sends the doc, no "
        "promises\". Write \"commits\" only when the reply agrees to a date, a time, a price, a yes or an approval. "
        "Never use square brackets in it. That line isn't part of the reply.");
    return text;
}

QString Stance::comeBackDay(Timestamp from, const QTimeZone& zone, const QLocale& locale) {
    if (!std::isfinite(from.seconds) || std::abs(from.seconds) > 1e13)
        return {};
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(from.unixSeconds() * 1000.0)), zone);
    QDate day = moment.date();
    if (const QDate later = day.addDays(2); later.isValid())
        day = later;
    // The weekend is every day that is not a working day of the calendar; a
    // calendar without working days has no weekend to skip.
    const QList<Qt::DayOfWeek> working = locale.weekdays();
    for (int skipped = 0; !working.isEmpty() && skipped < 7 && !working.contains(Qt::DayOfWeek(day.dayOfWeek()));
         ++skipped)
        day = day.addDays(1);
    return QLocale(QLocale::English, QLocale::UnitedStates).dayName(day.dayOfWeek(), QLocale::LongFormat);
}

MarkerSplit Stance::splitStanceLine(QStringView answer) {
    return splitMarkerLine(answer, u"Stance:");
}

Stance::IfYesSplit Stance::splitIfYes(QStringView text) {
    const QList<QStringView> lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView trimmed = trimSpacesAndTabs(lines[i]);
        if (!startsWithCaseBlind(trimmed, u"If yes:"))
            continue;
        QStringList before, after;
        for (qsizetype j = 0; j < i; ++j)
            before << lines[j].toString();
        after << trimmed.sliced(7).toString();
        for (qsizetype j = i + 1; j < lines.size(); ++j)
            after << lines[j].toString();
        IfYesSplit out{trimmedText(before.join(u'\n')), std::nullopt};
        const QString yes = trimmedText(after.join(u'\n'));
        if (!yes.isEmpty() && yes != out.reply && !yes.contains(u'[') && !yes.contains(u']'))
            out.yes = yes;
        return out;
    }
    return {trimmedText(text), std::nullopt};
}

std::optional<Stance> Stance::parse(const std::optional<QString>& value, const QString& draft) {
    if (!value)
        return std::nullopt;
    bool commits = false;
    const QString lower = lowercased(*value);
    if (lower.startsWith(u"commits"))
        commits = true;
    else if (!lower.startsWith(u"open"))
        return std::nullopt;

    // Past the word itself, in whatever case it was written.
    QStringView rest(*value);
    qsizetype w = 0;
    while (!rest.isEmpty() && QChar::isLetter(codePointAt(rest, 0, &w)))
        rest = rest.sliced(w);
    // Every run of white space inside it as one space.
    QString phrase = trimmedWhere(rest, isStancePhraseEdge).toString().simplified();
    if (phrase.endsWith(u'.'))
        phrase.chop(1);
    if (phrase.isEmpty() || characterCount(phrase) > 48 || wordCount(phrase) > 8 || phrase.contains(u'[') ||
        phrase.contains(u']'))
        return std::nullopt;
    return Stance{upperFirst(phrase), commits, draft, std::nullopt};
}

QString Stance::holdReply(QStringView draft, const QString& comeBackDay) {
    QList<QStringView> lines;
    for (QStringView line : draft.split(u'\n')) {
        const QStringView trimmed = trimSpacesAndTabs(line);
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    QStringList parts;
    if (!lines.isEmpty() && lines.front().endsWith(u',') && wordCount(lines.front()) <= 4)
        parts << lines.front().toString();
    parts << QStringLiteral("Let me check and come back to you by ") + comeBackDay + u'.';
    if (lines.size() >= 2 && wordCount(lines.back()) <= 2 && !lines.back().endsWith(u'.'))
        parts << lines.back().toString();
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace brx
