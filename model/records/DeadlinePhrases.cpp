#include "model/records/DeadlinePhrases.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/DueDates.h"
#include "model/records/EmailMessage.h"
#include "model/records/LocalTime.h"

#include <QSet>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Only this much of a text is read, so a long mail costs no more than a
// short one.
constexpr qsizetype kReadCharacters = 3000;

// by | before | no later than, then the phrase: an end of day (optionally
// with a day), an end of week or month, a time of day (optionally with a
// day), today or tomorrow, "next"/"this" and a word, a weekday with an
// optional date, a month and day, a day and month, a day/month, an ordinal
// day. The alternatives are tried in this order.
const IcuRegex& deadlinePattern() {
    static const IcuRegex pattern(QStringLiteral(R"((?i) \b (by|before|no\ later\ than) \s+ (
(?: (?:the\s+)? end\s+of\s+(?:the\s+)?(?:business\s+)?day | close\s+of\s+business | eod | cob )
(?: ,?\s+ (?:on\s+)? (?: today | tomorrow
| (?:mon|tue|tues|wed|weds|thu|thur|thurs|fri|sat|sun)[a-z]* (?: ,?\s+ (?:the\s+)? (?: (?:jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\.?\s+\d{1,2}(?:st|nd|rd|th)? | \d{1,2}/\d{1,2} | \d{1,2}(?:st|nd|rd|th) ) )?
| (?:jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\.?\s+\d{1,2}(?:st|nd|rd|th)? | \d{1,2}/\d{1,2} ) )?
| (?:the\s+)? end\s+of\s+(?:the\s+|this\s+|next\s+)? (?:week|month) | eow | eom
| (?: \d{1,2}(?::\d{2})?\s*(?:am|pm) | noon | midnight )
(?: \s+ (?: today | tonight | tomorrow | (?:on\s+)? (?:mon|tue|tues|wed|weds|thu|thur|thurs|fri|sat|sun)[a-z]* ) )?
| today | tonight | tomorrow
| (?:next|this)\s+[a-z]+
| (?:mon|tue|tues|wed|weds|thu|thur|thurs|fri|sat|sun)[a-z]* (?: ,?\s+ (?:the\s+)? (?: (?:jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\.?\s+\d{1,2}(?:st|nd|rd|th)? | \d{1,2}/\d{1,2} | \d{1,2}(?:st|nd|rd|th) ) )?
| (?:jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\.?\s+\d{1,2}(?:st|nd|rd|th)?
| \d{1,2}(?:st|nd|rd|th)?\s+(?:of\s+)?(?:jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*
| \d{1,2}/\d{1,2}(?:/\d{2,4})?
| (?:the\s+)? \d{1,2}(?:st|nd|rd|th) (?: \s+of\s+(?:jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]* )?
) \b)"),
                                  IcuRegex::FreeSpacing);
    return pattern;
}

bool deadlineIsOneOf(QStringView word, std::initializer_list<const char16_t*> words) {
    return std::any_of(words.begin(), words.end(), [word](const char16_t* w) { return word == QStringView(w); });
}

// The nouns that make "by tomorrow's ..." something other than a deadline.
const QSet<QString>& possessedNouns() {
    static const QSet<QString> nouns{
        QStringLiteral("standard"), QStringLiteral("standards"), QStringLiteral("outage"),
        QStringLiteral("news"),     QStringLiteral("weather"),   QStringLiteral("storm"),
        QStringLiteral("traffic"),  QStringLiteral("incident"),  QStringLiteral("game"),
        QStringLiteral("match"),    QStringLiteral("results"),   QStringLiteral("headlines"),
        QStringLiteral("episode"),  QStringLiteral("show"),      QStringLiteral("paper"),
        QStringLiteral("price"),    QStringLiteral("prices"),    QStringLiteral("rates"),
        QStringLiteral("market")};
    return nouns;
}

// The nouns that make "by the 3rd ..." an ordinal of something else.
const QSet<QString>& ordinalNouns() {
    static const QSet<QString> nouns{
        QStringLiteral("quarter"), QStringLiteral("party"),   QStringLiteral("round"),   QStringLiteral("place"),
        QStringLiteral("half"),    QStringLiteral("floor"),   QStringLiteral("time"),    QStringLiteral("draft"),
        QStringLiteral("version"), QStringLiteral("attempt"), QStringLiteral("option"),  QStringLiteral("year"),
        QStringLiteral("grade"),   QStringLiteral("person"),  QStringLiteral("line"),    QStringLiteral("step"),
        QStringLiteral("phase"),   QStringLiteral("week"),    QStringLiteral("century"), QStringLiteral("edition"),
        QStringLiteral("pick"),    QStringLiteral("choice"),  QStringLiteral("tier"),    QStringLiteral("period")};
    return nouns;
}

// The runs of letters (and, when asked, apostrophes) of a text; every other
// character separates, empty runs are dropped.
std::vector<QString> deadlineRuns(QStringView text, bool withApostrophes) {
    std::vector<QString> runs;
    QString run;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetter(c) || (withApostrophes && (c == U'\'' || c == U'\u2019'))) {
            run += QString::fromUcs4(&c, 1);
        } else if (!run.isEmpty()) {
            runs.push_back(run);
            run.clear();
        }
    }
    if (!run.isEmpty())
        runs.push_back(run);
    return runs;
}

bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }

// Lowercased, with the typographic apostrophe written plainly.
QString plainLower(QStringView text) { return lowercased(text).replace(QChar(0x2019), QChar(u'\'')); }

// The last clause of the text: what follows its last sentence or clause mark
// (. ! ? ; : , em and en dashes, line breaks); may be empty.
QStringView lastClause(QStringView text) {
    for (qsizetype i = text.size(); i > 0; --i) {
        const QChar c = text[i - 1];
        if (isLineBreak(c) || c == u'.' || c == u'!' || c == u'?' || c == u';' || c == u':' || c == u',' ||
            c == u'\u2014' || c == u'\u2013')
            return text.mid(i);
    }
    return text;
}

// The text with every "a.m." and "p.m." written "am" and "pm", keeping the
// letter's case.
QString foldedDayHalves(const QString& text) {
    static const IcuRegex dotted(QStringLiteral(R"((?i)\b([ap])\.m\.)"));
    const std::vector<IcuRegex::Match> found = dotted.allMatches(text);
    if (found.empty())
        return text;
    QString out;
    qsizetype from = 0;
    for (const IcuRegex::Match& m : found) {
        out += QStringView(text).mid(from, m.range.start - from);
        out += text[m.groups[0]->start];
        out += u'm';
        from = m.range.end;
    }
    out += QStringView(text).mid(from);
    return out;
}

// True when the match is a deadline of the reader's, by the words around it.
bool deadlineCountsAround(QStringView text, const IcuRegex::Match& m, QStringView low) {
    const QString before = plainLower(text.left(m.range.start));
    const QStringView clause = lastClause(before);
    const QString after = plainLower(text.mid(m.range.end));
    const std::vector<QString> afterWords = letterWords(after);
    const QString nextWord = afterWords.empty() ? QString() : afterWords.front();

    // "drop by", "swing by": a visit, not a deadline.
    const TextRange keyword = *m.groups[0];
    if (lowercased(text.mid(keyword.start, keyword.end - keyword.start)) == u"by") {
        const QList<QStringView> pieces = clause.split(u' ', Qt::SkipEmptyParts);
        if (!pieces.isEmpty() && deadlineIsOneOf(pieces.back(), {u"drop", u"stop", u"swing", u"pop", u"come"}))
            return false;
    }

    qsizetype sentenceEnd = 0;
    while (sentenceEnd < after.size() && after[sentenceEnd] != u'.' && after[sentenceEnd] != u'!' &&
           !isLineBreak(after[sentenceEnd]))
        ++sentenceEnd;
    const bool question = QStringView(after).left(sentenceEnd).contains(u'?');
    if (isSomeoneElsesDeadline(clause, question))
        return false;

    // "by tomorrow's standards".
    if (after.startsWith(u"'s")) {
        const std::vector<QString> runs = letterRuns(QStringView(after).mid(2));
        if (!runs.empty() && possessedNouns().contains(runs.front()))
            return false;
    }
    // "by today.txt": part of a file or site name.
    if (after.size() > 1 && after[0] == u'.' && after[1].isLetter())
        return false;
    // "by the 3rd quarter".
    static const IcuRegex bareOrdinal(QStringLiteral(R"(^(the\s+)?\d{1,2}(st|nd|rd|th)$)"));
    if (bareOrdinal.search(low) && ordinalNouns().contains(nextWord))
        return false;
    return !deadlineIsOneOf(low, {u"sun", u"sat"});
}

} // namespace

std::vector<QString> letterWords(QStringView text) { return deadlineRuns(text, true); }

std::vector<QString> letterRuns(QStringView text) { return deadlineRuns(text, false); }

bool isSomeoneElsesDeadline(QStringView before, bool isQuestion) {
    static const char16_t* const asking[] = {u"please",      u"need",          u"want",      u"hope to hear",
                                             u"to hear back", u"hear from you", u"can you",   u"could you",
                                             u"would you",   u"will you",      u"can we",    u"could we",
                                             u"let me know", u"you can",       u"you could", u"are you able"};
    if (std::any_of(std::begin(asking), std::end(asking), [before](const char16_t* p) { return before.contains(p); }))
        return false;

    QString spelled = before.toString();
    spelled.replace(QStringLiteral("'ll"), QStringLiteral(" will"))
        .replace(QStringLiteral("'m"), QStringLiteral(" am"))
        .replace(QStringLiteral("'re"), QStringLiteral(" are"));
    const std::vector<QString> words = letterRuns(spelled);
    const auto has = [&words](QStringView w) { return std::find(words.begin(), words.end(), w) != words.end(); };
    const auto firstPerson = [](QStringView w) { return w == u"i" || w == u"we"; };

    for (size_t i = 0; i < words.size(); ++i) {
        const QStringView w = words[i];
        const QStringView p = i > 0 ? QStringView(words[i - 1]) : QStringView();
        const QStringView n = i + 1 < words.size() ? QStringView(words[i + 1]) : QStringView();
        const bool stops = deadlineIsOneOf(w, {u"will", u"should", u"shall"}) ||
                           (deadlineIsOneOf(w, {u"going", u"plan", u"hope", u"expect", u"aim"}) && n == u"to") ||
                           (deadlineIsOneOf(w, {u"can", u"could"}) && firstPerson(p));
        if (!stops)
            continue;
        if (firstPerson(p))
            return true;
        if (p == u"you" || deadlineIsOneOf(n, {u"you", u"we", u"i"}) || isQuestion || has(u"me"))
            return false;
        return !has(u"my");
    }
    return false;
}

std::optional<Deadline> deadlineDate(QStringView given, Timestamp sentAt, const Calendar& calendar) {
    const QString text = foldedDayHalves(firstCharacters(given, kReadCharacters));
    for (const IcuRegex::Match& m : deadlinePattern().allMatches(text)) {
        if (!m.groups[0] || !m.groups[1])
            continue;
        const QStringView phrase = QStringView(text).mid(m.groups[1]->start, m.groups[1]->end - m.groups[1]->start);
        const QString low = lowercased(phrase);
        if (!deadlineCountsAround(text, m, low))
            continue;
        const std::optional<Timestamp> due = parseDueDate(phrase, sentAt, calendar);
        if (!due)
            continue;
        QString words = (low.startsWith(u"the ") ? phrase.mid(4) : phrase).toString();
        if (!words.isEmpty())
            words = words.left(1).toUpper() + words.mid(1);
        return Deadline{words, *due};
    }
    return std::nullopt;
}

std::optional<Deadline> threadDeadline(const std::vector<EmailMessage>& messages, const TextSet& myAddresses,
                                       const std::optional<QString>& stoppingAt, const Calendar& calendar) {
    if (messages.empty())
        return std::nullopt;
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (myAddresses.contains(lowercased(it->from.email)) || (stoppingAt && it->id == *stoppingAt))
            return std::nullopt;
        const QString& text = it->body.isEmpty() ? it->snippet : it->body;
        if (std::optional<Deadline> found = deadlineDate(text, it->date, calendar))
            return found;
    }
    const EmailMessage& first = messages.front();
    static const IcuRegex replyOrForward(QStringLiteral(R"(^\s*(re|fwd?)\s*:)"));
    if (replyOrForward.search(lowercased(first.subject)))
        return std::nullopt;
    return deadlineDate(first.subject, first.date, calendar);
}

std::optional<QString> askByWords(const AppModel& model, const Loop& card) {
    if (!card.askedBy || !card.askedByWords)
        return std::nullopt;
    if (std::optional<QString> due = dueWords(model, card.askedBy))
        return due;
    return QStringLiteral("By ") + *card.askedByWords;
}

double dueDayWeight(const AppModel& model, Timestamp due) {
    const QTimeZone zone = Calendar::current().timeZone;
    const QDate today = localDate(coreState(model).exactNow, zone);
    const QDate day = localDate(due, zone);
    const std::optional<Timestamp> dayStart = localMoment(day, QTime(0, 0), zone);
    if (!today.isValid() || !day.isValid() || !dayStart)
        return 1.0;
    // Whole days from the start of today: a time after the start of a day
    // before today is a part day short of it.
    qint64 days = today.daysTo(day);
    if (days < 0 && due > *dayStart)
        ++days;
    if (days >= -3 && days <= 0)
        return 1.35;
    return days == 1 ? 1.15 : 1.0;
}

double askedByWeight(const AppModel& model, const Loop& card) {
    if (card.kind != Loop::Kind::reply || !card.askedBy)
        return 1.0;
    return dueDayWeight(model, *card.askedBy);
}

double promiseDueWeight(const AppModel& model, const Loop& card) {
    if (card.kind != Loop::Kind::promise || !card.promise || !card.promise->dueDate)
        return 1.0;
    // Words that name a near deadline weigh through the words' own chips.
    if (card.promise->due && mentionsSoonDeadline(*card.promise->due))
        return 1.0;
    return dueDayWeight(model, *card.promise->dueDate);
}

Timestamp nextMorningAtNine(Timestamp t, const Calendar& calendar) {
    return nextDayAt(t, QTime(9, 0), calendar.timeZone);
}

} // namespace brx
