#include "triage/CircleBack.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/GoogleAccounts.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/FirstName.h"
#include "model/records/FreshText.h"
#include "model/records/LocalTime.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <optional>

namespace brx {

namespace {

// The least lead time of a due day, and the margin under which a named month
// or quarter means the one a year later.
constexpr double kLeastLead = 7 * Timestamp::kDaySeconds;
// A due day must lie less than this after the day of sending (400 days).
constexpr double kLongestLead = 400 * Timestamp::kDaySeconds;
// The new year is taken a few days in: January 1 plus this.
constexpr qint64 kNewYearDays = 4;
// A number of weeks or months beyond this lies past the window anyway.
constexpr qint64 kMostCount = 100000;
constexpr qsizetype kTitleSubjectLength = 50;
constexpr double kRank = 2.0;

// A sentence that invites the user to come back later: an inviting cue, at
// most three more words, a follow-up verb, and within 40 characters a time
// phrase. Groups: 1 the sentence, 2 the verb, 3 the time phrase.
const IcuRegex& askPattern() {
    static const IcuRegex pattern(QStringLiteral(
        R"re((?:^|[.!?] )(?<sentence>[^.!?]*?\b(?:please|pls|feel free to|do|you (?:can|could|should|may want to|might want to)|let's|let us|can you|could you|happy to (?:hear|reconnect)|we'd love (?:for you )?to)\b(?: \w+){0,3}? (?<verb>(?:circle back|reach (?:back )?out(?: again)?|reconnect|touch base(?: again)?|check back(?: in)?|revisit (?:this|it)|come back to (?:me|us)|ping (?:me|us)|follow up|get back in touch))\b[^.!?]{0,40}?\b(?<when>(?:(?:in|by|around|after|until|early|mid|late|the start of|the beginning of|at the start of|next) (?:january|february|march|april|may|june|july|august|september|october|november|december)|(?:in |by |around |after |early |late |next )?(?:q[1-4]|the new year|next year|next quarter|next month|the holidays|a (?:few|couple of) (?:weeks|months)|\d+ (?:weeks|months)|(?:two|three|four|six) (?:weeks|months)|a month|a quarter))))\b)re"));
    return pattern;
}
constexpr std::size_t kSentenceGroup = 0;
constexpr std::size_t kVerbGroup = 1;
constexpr std::size_t kWhenGroup = 2;

// A sentence with one of these is no request to come back.
const IcuRegex& negationPattern() {
    static const IcuRegex pattern(QStringLiteral(R"re(\b(don't|do not|no need to|won't|if|unless|before)\b)re"));
    return pattern;
}

const IcuRegex& whiteSpacePattern() {
    static const IcuRegex pattern(QStringLiteral(R"re(\s+)re"));
    return pattern;
}

const IcuRegex& quarterPattern() {
    static const IcuRegex pattern(QStringLiteral(R"re(q([1-4]))re"));
    return pattern;
}

const IcuRegex& countPattern() {
    static const IcuRegex pattern(QStringLiteral(R"re((\d+|two|three|four|six|a few|a couple of) (weeks|months))re"));
    return pattern;
}

// One leading "Re:", "Fw:" or "Fwd:" of any case, with the spaces after it.
const IcuRegex& replyPrefixPattern() {
    static const IcuRegex pattern(QStringLiteral(R"re(^(?i)(re|fwd?):\s*)re"));
    return pattern;
}

constexpr std::array<const char16_t*, 12> kMonthNames{u"january", u"february", u"march",     u"april",
                                                      u"may",     u"june",     u"july",      u"august",
                                                      u"september", u"october", u"november", u"december"};

std::optional<TextRange> groupRange(const IcuRegex::Match& match, std::size_t group) {
    return group < match.groups.size() ? match.groups[group] : std::nullopt;
}

QStringView slice(QStringView text, TextRange range) { return text.sliced(range.start, range.end - range.start); }

// The text with every run of white space made one space.
QString oneSpaced(const QString& text) {
    QString out;
    qsizetype from = 0;
    for (const TextRange& run : whiteSpacePattern().matches(text)) {
        out += QStringView(text).sliced(from, run.start - from);
        out += u' ';
        from = run.end;
    }
    out += QStringView(text).sliced(from);
    return out;
}

// The number of the count word of "a few weeks", "6 months" and the like;
// 0 for digits too many to read.
qint64 countOf(QStringView word) {
    static const std::array<std::pair<const char16_t*, qint64>, 6> words{
        {{u"two", 2}, {u"three", 3}, {u"four", 4}, {u"six", 6}, {u"a few", 3}, {u"a couple of", 2}}};
    for (const auto& [name, count] : words)
        if (word == QStringView(name))
            return count;
    qint64 value = 0;
    for (qsizetype i = 0, width = 0; i < word.size(); i += width) {
        const int digit = QChar::digitValue(codePointAt(word, i, &width));
        if (digit < 0)
            return 0;
        value = value * 10 + digit;
        if (value > kMostCount)
            return 0;
    }
    return value;
}

std::optional<Timestamp> dayStart(QDate day, const QTimeZone& zone) {
    if (!day.isValid())
        return std::nullopt;
    return localMoment(day, QTime(0, 0), zone);
}

// Whether the day is on the weekend of the user's locale.
bool isWeekendDay(QDate day) { return !QLocale().weekdays().contains(Qt::DayOfWeek(day.dayOfWeek())); }

// The first day of `month` in the year of `start`, or in the year after when
// that is under the least lead time after `start`.
std::optional<QDate> comingFirstOf(int month, QDate start, const QTimeZone& zone) {
    const std::optional<Timestamp> from = dayStart(start, zone);
    const std::optional<Timestamp> first = dayStart(QDate(start.year(), month, 1), zone);
    if (!from || !first)
        return std::nullopt;
    if (*first - *from < kLeastLead)
        return QDate(start.year() + 1, month, 1);
    return QDate(start.year(), month, 1);
}

// The day the phrase names, before the window and the working-day rules.
std::optional<QDate> namedDay(QStringView phrase, QDate start, const QTimeZone& zone) {
    for (std::size_t i = 0; i < kMonthNames.size(); ++i)
        if (phrase.contains(QStringView(kMonthNames[i])))
            return comingFirstOf(int(i) + 1, start, zone);
    if (const std::optional<IcuRegex::Match> quarter = quarterPattern().firstMatch(phrase)) {
        const std::optional<TextRange> digit = groupRange(*quarter, 0);
        if (!digit)
            return std::nullopt;
        const int q = slice(phrase, *digit).toInt();
        return comingFirstOf(3 * q - 2, start, zone);
    }
    if (phrase.contains(u"new year") || phrase.contains(u"next year") || phrase.contains(u"holidays"))
        return QDate(start.year() + 1, 1, 1).addDays(kNewYearDays);
    if (phrase.contains(u"next quarter") || phrase.contains(u"a quarter")) {
        const int lastMonth = 3 * ((start.month() - 1) / 3 + 1);
        return lastMonth == 12 ? QDate(start.year() + 1, 1, 1) : QDate(start.year(), lastMonth + 1, 1);
    }
    if (phrase.contains(u"next month") || phrase.contains(u"a month"))
        return start.addMonths(1);
    if (const std::optional<IcuRegex::Match> counted = countPattern().firstMatch(phrase)) {
        const std::optional<TextRange> count = groupRange(*counted, 0);
        const std::optional<TextRange> unit = groupRange(*counted, 1);
        if (!count || !unit)
            return std::nullopt;
        const qint64 n = countOf(slice(phrase, *count));
        return slice(phrase, *unit) == u"weeks" ? start.addDays(7 * n) : start.addMonths(int(n));
    }
    return std::nullopt;
}

} // namespace

std::optional<Timestamp> triage::circleBackDue(QStringView phrase, Timestamp sent, const Calendar& calendar) {
    const QTimeZone& zone = calendar.timeZone;
    const QDate start = localDate(sent, zone);
    const std::optional<Timestamp> from = dayStart(start, zone);
    if (!from)
        return std::nullopt;
    std::optional<QDate> day = namedDay(phrase, start, zone);
    if (!day || !day->isValid())
        return std::nullopt;
    const std::optional<Timestamp> candidate = dayStart(*day, zone);
    if (!candidate || *candidate - *from < kLeastLead || *candidate - *from >= kLongestLead)
        return std::nullopt;
    for (int i = 0; i < 14 && (isWeekendDay(*day) || (day->month() == 1 && day->day() == 1)); ++i)
        day = day->addDays(1);
    return dayStart(*day, zone);
}

std::optional<triage::CircleBackAsk> triage::circleBackAsk(QStringView text, Timestamp sent,
                                                           const Calendar& calendar) {
    QString straight = text.toString();
    straight.replace(u'\u2019', u'\'');
    const QString working = oneSpaced(straight);
    // The match in the lower-cased text is read back as ranges of the text
    // as written: only when both have the same length.
    const QString lower = lowercased(working);
    if (lower.size() != working.size())
        return std::nullopt;
    const std::optional<IcuRegex::Match> match = askPattern().firstMatch(lower);
    if (!match)
        return std::nullopt;
    const std::optional<TextRange> sentence = groupRange(*match, kSentenceGroup);
    const std::optional<TextRange> verb = groupRange(*match, kVerbGroup);
    const std::optional<TextRange> when = groupRange(*match, kWhenGroup);
    if (!sentence || !when || !verb)
        return std::nullopt;
    if (negationPattern().search(slice(lower, *sentence)))
        return std::nullopt;
    const std::optional<Timestamp> due = circleBackDue(slice(lower, *when), sent, calendar);
    if (!due)
        return std::nullopt;
    return CircleBackAsk{lowerFirst(slice(working, TextRange{verb->start, when->end})), *due};
}

void triage::checkCircleBack(AppModel& model, const EmailMessage& message, const QString& account) {
    const QString sender = lowercased(message.from.email);
    const QString messageKey = message.rfcMessageId ? *message.rfcMessageId : message.id;
    const QString id = QString::fromLatin1(LoopIdPrefix::circleBack) + messageKey;

    // The user's own addresses are compared lower-cased on both sides.
    const TextSet own = google::ownAddresses(model);
    if (std::ranges::any_of(own, [&](const QString& address) { return lowercased(address) == sender; }) ||
        isNoReplyAddress(sender))
        return;
    if (findLoop(model, id) || sourcesState(model).processedIDs.contains(id)) return;

    const QString text = freshText(message.body.isEmpty() ? message.snippet : message.body);
    const std::optional<CircleBackAsk> ask = circleBackAsk(text, message.date, Calendar::current());
    if (!ask || ask->due <= coreState(model).exactNow) return;
    sourcesState(model).processedIDs.insert(id);

    QString who = firstName(message.from.name, message.from.email);
    if (who.isEmpty())
        who = message.from.name.isEmpty() ? message.from.email : message.from.name;

    QString subject = message.subject;
    if (const std::optional<IcuRegex::Match> prefix = replyPrefixPattern().firstMatch(subject))
        subject.remove(prefix->range.start, prefix->range.end - prefix->range.start);

    Loop card;
    card.id = id;
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::promise;
    card.status = Loop::Status::open;
    card.title = QStringLiteral("Circle back about “") + cutText(subject, kTitleSubjectLength) + u'”';
    card.counterpart = message.from.name.isEmpty() ? message.from.email : message.from.name;
    card.counterpartEmail = sender;
    card.why = who + QStringLiteral(" asked you to ") + ask->what;
    card.rank = kRank;
    card.receivedAt = message.date;
    card.snoozedUntil = ask->due;
    card.isDemo = false;
    PromiseRef promise;
    promise.meetingEnd = message.date;
    promise.dueDate = ask->due;
    promise.account = account;
    promise.threadId = message.threadId;
    promise.subject = subject;
    promise.inReplyTo = messageKey;
    promise.references = message.references;
    card.promise = std::move(promise);
    addLoop(model, std::move(card));
}

} // namespace brx
