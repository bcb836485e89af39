#include "triage/PickedTime.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace brx::day {

namespace {

// The English names, in the calendar's order: weekdays from Sunday (1) to
// Saturday (7), months from January (1). The short names are the first three
// letters.
constexpr std::array<const char*, 7> kPtWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                                    "thursday", "friday", "saturday"};
constexpr std::array<const char*, 12> kPtMonths = {"january",   "february", "march",    "april",
                                                   "may",       "june",     "july",     "august",
                                                   "september", "october",  "november", "december"};
constexpr std::array<const char*, 3> kPtOrdinals = {"first", "second", "third"};

// A short answer that may accept a single offer, in user-perceived characters.
constexpr qsizetype kPtShortReply = 79;

QString ptRx(const char* pattern) { return QString::fromLatin1(pattern); }

QString ptWord(const char* name) { return IcuRegex::literal(QString::fromLatin1(name)); }
QString ptShort(const char* name) { return ptWord(name).left(3); }

// The words that may follow the start of a range ("2-3pm", "10 to 11"): an
// hour from 1 to 12, with its minutes and half of the day, that is not a
// date, a number of something or a percentage.
const QString kPtRangeFollower = ptRx(
    R"re(\s*(?:-|\x{2013}|\x{2014}|to\b|until\b|till\b|thru\b|through\b)\s*(?:1[0-2]|0?[1-9])(?::[0-5]\d)?)re"
    R"re((?:\s*(?:am|pm|a\.m\.|p\.m\.))?(?![:/\w]))re"
    R"re((?!\s*(?:%|(?:mins?|minutes?|hours?|hrs?|days?|weeks?|months?|years?|people|persons?|percent)\b)))re");

// A time zone named in a reply: an offset from GMT or UTC (group 1 the base,
// 2 the sign, 3 the hours, 4 the minutes), or a zone's name (group 5).
const QString kPtZone = ptRx(R"re(\b(?:(gmt|utc)([+\-\x{2212}])(\d{1,2})(?::?(\d{2}))?\b)re"
                             R"re(|(pt|pst|pdt|et|est|edt|ct|cst|cdt|mt|mst|mdt|gmt|bst|cet|cest|utc|ist)re"
                             R"re(|pacific|eastern|central|mountain)\b))re");

QString ptMonthAlternatives() {
    QStringList shorts;
    for (const char* month : kPtMonths)
        shorts << ptShort(month);
    return shorts.join(u'|');
}

// "\bword\b" for each word, compiled once.
template <size_t N>
std::array<IcuRegex, N> ptWholeWords(const std::array<const char*, N>& names, bool shortForm) {
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return std::array<IcuRegex, N>{IcuRegex(QStringLiteral("\\b") +
                                                (shortForm ? ptShort(names[I]) : ptWord(names[I])) +
                                                QStringLiteral("\\b"))...};
    }
    (std::make_index_sequence<N>{});
}

// The short names, for a quick test before the patterns.
template <size_t N> std::array<QString, N> ptStems(const std::array<const char*, N>& names) {
    std::array<QString, N> stems;
    for (size_t i = 0; i < N; ++i)
        stems[i] = ptShort(names[i]);
    return stems;
}

// Every fixed pattern, compiled on first use.
struct PtPatterns {
    IcuRegex counter{ptRx(
        R"re(\b(instead|how about|what about|could we|can we|would .* work|rather|but|reschedule|move)\b)re")};
    IcuRegex refusal{ptRx(
        R"re(\b(none of|can'?t(?! wait)|cannot|couldn'?t|doesn'?t|don'?t|won'?t|isn'?t|aren'?t|not)re"
        R"re(|never|nope|busy|bad for me|tough|unfortunately|impossible|unable|afraid|conflict|no good)re"
        R"re(|no way)\b|^no\b(?!\s+[a-z]))re")};
    IcuRegex hedge{
        ptRx(R"re(\b(let me|let you know|get back|check|confirm|think|guess|maybe|might|perhaps|possibly)re"
             R"re(|probably|hopefully|tentative(ly)?|pencil|should|if|once|unless|whether|pending|assuming)re"
             R"re(|provided|depends?|depending|unsure)\b)re")};
    IcuRegex greeting{
        ptRx(R"re(^(hi|hello|hey|dear|good (morning|afternoon|evening)|thanks|thank you|many thanks)\b)re")};
    // A time mentioned: a day, a date, a clock time, "at 3" or "the first
    // one", one pattern each (one alternation of them all costs ICU several
    // times as much). "@" is not a word character, so "\b" cannot stand
    // before it: "at" takes the boundary alone, and "see you @ 4" names a time.
    IcuRegex mentionDay{
        ptRx(R"re(\b(monday|tuesday|wednesday|thursday|friday|saturday|sunday|mon|tue|tues|wed)re"
             R"re(|thu|thur|thurs|fri|sat|sun|today|tomorrow|tonight)\b)re")};
    IcuRegex mentionDate{
        ptRx(R"re(\b(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*\.?\s+\d{1,2}\b)re")};
    IcuRegex mentionClock{
        ptRx(R"re(\b\d{1,2}(:\d{2})?\s*(am|pm)\b|\b\d{1,2}:\d{2}\b|(?:\bat|@)\s*\d{1,2}\b)re")};
    IcuRegex mentionOrdinal{ptRx(R"re(\b(first|second|third) (one|option|time|slot)\b)re")};
    IcuRegex agreement{
        ptRx(R"re(\b(works|work for (me|us)|sounds (good|great|perfect|fine)|perfect|see you)re"
             R"re(|that time is good)\b)re")};
    IcuRegex shortAgreement{ptRx(R"re(\b(works|sounds good|perfect|see you then|that time is good)\b)re")};
    IcuRegex continuation{ptRx(R"re(^(but|however|although)\b)re")};
    IcuRegex rangeEnd{ptRx(R"re((\bto|\buntil|\btill|\bthru|\bthrough|[-\x{2013}\x{2014}])\s*$)re")};
    IcuRegex rangeTail{
        ptRx(R"re(^\s*(?:-|\x{2013}|\x{2014}|to\b|until\b|till\b|thru\b|through\b)\s*(\d{1,2}))re"
             R"re((?::(\d{2}))?\s*(am|pm|a\.m\.|p\.m\.))re")};
    IcuRegex meridiem{ptRx(R"re((am|pm|a\.m\.|p\.m\.))re")};
    // Groups 1, 4, 6 and 7 hold the hour, 2 and 5 the minutes, 3 the half of
    // the day.
    IcuRegex anyTime{
        ptRx(R"re(\b(\d{1,2})(?::(\d{2}))?\s*(am|pm|a\.m\.|p\.m\.)(?![a-z])|\b(\d{1,2}):(\d{2})\b)re"
             R"re(|(?:\bat|@)\s*(\d{1,2})\b(?![:/\d-])(?!\s*(?:am|pm|a\.m\.|p\.m\.)))re"
             R"re(|(?<![:\d.])\b(\d{1,2})\b(?=)re") +
        kPtRangeFollower + u')'};
    IcuRegex monthDay{QStringLiteral("\\b(") + ptMonthAlternatives() +
                      ptRx(R"re()[a-z]*\.?\s+(\d{1,2})(st|nd|rd|th)?\b)re")};
    IcuRegex zone{kPtZone};
    IcuRegex bracketedZone{ptRx(R"re(\([^)]*)re") + kPtZone + ptRx(R"re([^)]*\))re")};
    IcuRegex offsetZone{ptRx(R"re(\b(gmt|utc)[+\-\x{2212}]\d{1,2}(?::?\d{2})?\b)re")};
    IcuRegex monthName{QStringLiteral("\\b(") + ptMonthAlternatives() + u')'};
    IcuRegex dottedMeridiem{ptRx(R"re((\d\s*[ap])\.m\.)re")};
    IcuRegex sentenceEnd{ptRx(R"re(([.!?]+)(?=\s|$))re")};
    IcuRegex turn{ptRx(R"re(\s+(but|however|although)\b)re")};
    std::array<IcuRegex, 3> ordinals{IcuRegex(QStringLiteral("\\b(the )?") + ptWord(kPtOrdinals[0]) +
                                              QStringLiteral(" (one|option|time|slot)\\b")),
                                     IcuRegex(QStringLiteral("\\b(the )?") + ptWord(kPtOrdinals[1]) +
                                              QStringLiteral(" (one|option|time|slot)\\b")),
                                     IcuRegex(QStringLiteral("\\b(the )?") + ptWord(kPtOrdinals[2]) +
                                              QStringLiteral(" (one|option|time|slot)\\b"))};
    std::array<IcuRegex, 7> weekdayFull = ptWholeWords(kPtWeekdays, false);
    std::array<IcuRegex, 7> weekdayShort = ptWholeWords(kPtWeekdays, true);
    std::array<IcuRegex, 12> monthFull = ptWholeWords(kPtMonths, false);
    std::array<IcuRegex, 12> monthShort = ptWholeWords(kPtMonths, true);
    std::array<QString, 7> weekdayStem = ptStems(kPtWeekdays);
    std::array<QString, 12> monthStem = ptStems(kPtMonths);
};

const PtPatterns& ptPatterns() {
    static const PtPatterns patterns;
    return patterns;
}

// Whether the text holds any of the words (a quick test before a pattern
// that cannot match without one of them).
bool ptHasAny(QStringView text, std::initializer_list<QStringView> words) {
    return std::ranges::any_of(words, [&](QStringView w) { return text.contains(w); });
}

// Whether the text holds a decimal digit of any script (what "\d" matches).
bool ptHasDigit(QStringView text) {
    for (const char32_t c : text.toUcs4())
        if (QChar::isDigit(c))
            return true;
    return false;
}

// The weekday (0 Sunday … 6 Saturday) or month (0 January … 11 December)
// named as a whole word, in full or by its first three letters. Both names
// hold the short one: without it there is no need to search.
bool ptNamesWeekday(QStringView text, size_t i) {
    const PtPatterns& p = ptPatterns();
    return text.contains(p.weekdayStem[i]) &&
           (p.weekdayFull[i].search(text) || p.weekdayShort[i].search(text));
}
bool ptNamesMonth(QStringView text, size_t i) {
    const PtPatterns& p = ptPatterns();
    return text.contains(p.monthStem[i]) && (p.monthFull[i].search(text) || p.monthShort[i].search(text));
}

// "\b<day>(st|nd|rd|th)?\b" for the days of a month, compiled once.
const IcuRegex& ptDayNumber(int day) {
    static const std::array<IcuRegex, 31> days = []<size_t... I>(std::index_sequence<I...>) {
        return std::array<IcuRegex, 31>{IcuRegex(QStringLiteral("\\b") + QString::number(int(I) + 1) +
                                                 QStringLiteral("(st|nd|rd|th)?\\b"))...};
    }
    (std::make_index_sequence<31>{});
    return days[size_t(std::clamp(day, 1, 31) - 1)];
}

// The pattern that names a start at `h` (1 to 12) and `minutes` in the given
// half of the day, compiled once for each.
const IcuRegex& ptStartPattern(int h, int minutes, bool afternoon) {
    static QMutex lock;
    static std::map<std::tuple<int, int, bool>, std::unique_ptr<IcuRegex>> made;
    const QMutexLocker locked(&lock);
    std::unique_ptr<IcuRegex>& slot = made[{h, minutes, afternoon}];
    if (!slot) {
        const QString hour = QString::number(h);
        const QString own = afternoon ? ptRx(R"re((pm|p\.m\.))re") : ptRx(R"re((am|a\.m\.))re");
        const QString other = afternoon ? ptRx(R"re((am|a\.m\.))re") : ptRx(R"re((pm|p\.m\.))re");
        QString pattern;
        if (minutes != 0) {
            pattern = QStringLiteral("\\b") + hour + u':' +
                      QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) +
                      QStringLiteral("\\b(?!\\s*") + other + u')';
        } else {
            pattern = QStringLiteral("(\\b") + hour + QStringLiteral("(:00)?\\s*") + own + //
                      QStringLiteral("|\\b") + hour + QStringLiteral(":00\\b(?![:/\\d])(?!\\s*") + other +
                      u')' + QStringLiteral("|(?:\\bat|@)\\s*") + hour +
                      QStringLiteral("\\b(?![:/\\d-])(?!\\s*") + other + u')' +
                      QStringLiteral("|(?<![:\\d.])\\b") + hour + QStringLiteral("\\b(?=") +
                      kPtRangeFollower + QStringLiteral("))");
        }
        slot = std::make_unique<IcuRegex>(pattern);
    }
    return *slot;
}

// The text with every match replaced by what `with` makes of it.
QString ptReplacing(const IcuRegex& regex, const QString& text,
                    const std::function<QString(const QString&, const IcuRegex::Match&)>& with) {
    const std::vector<IcuRegex::Match> found = regex.allMatches(text);
    if (found.empty())
        return text;
    QString out;
    out.reserve(text.size() + qsizetype(found.size()) * 2);
    qsizetype from = 0;
    for (const IcuRegex::Match& m : found) {
        out += QStringView(text).mid(from, m.range.start - from);
        out += with(text, m);
        from = m.range.end;
    }
    out += QStringView(text).mid(from);
    return out;
}

QStringView ptGroup(const QString& text, const IcuRegex::Match& m, size_t group) {
    if (group == 0 || group > m.groups.size() || !m.groups[group - 1])
        return {};
    const TextRange r = *m.groups[group - 1];
    return QStringView(text).mid(r.start, r.end - r.start);
}

bool ptHasGroup(const IcuRegex::Match& m, size_t group) {
    return group >= 1 && group <= m.groups.size() && m.groups[group - 1];
}

// A slot's start or end as the user's calendar reads it.
struct PtLocal {
    int weekday = 1; // 1 Sunday … 7 Saturday
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};

std::optional<PtLocal> ptLocal(Timestamp at, const Calendar& calendar) {
    if (!std::isfinite(at.seconds) || std::abs(at.seconds) > 1e13)
        return std::nullopt;
    const QDateTime local =
        QDateTime::fromSecsSinceEpoch(qint64(std::floor(at.unixSeconds())),
                                      calendar.timeZone.isValid() ? calendar.timeZone : QTimeZone::utc());
    if (!local.isValid())
        return std::nullopt;
    const QDate date = local.date();
    return PtLocal{date.dayOfWeek() % 7 + 1, date.month(), date.day(), local.time().hour(),
                   local.time().minute()};
}

// The hour on a 12-hour clock, 12 for noon and midnight.
int ptClockHour(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

// The text without the brackets that name a time zone ("(12pm pt)"). The
// pattern cannot pass a ")", so a match from a "(" ends at the first ")"
// after it: each such bracket is tried alone, which costs far less than a
// search through a long text full of brackets.
QString ptWithoutBracketedZones(const QString& text) {
    const IcuRegex& bracketed = ptPatterns().bracketedZone;
    QString out;
    qsizetype from = 0;
    qsizetype open = text.indexOf(u'(');
    while (open >= 0) {
        const qsizetype close = text.indexOf(u')', open + 1);
        if (close < 0)
            break;
        if (bracketed.matchesWhole(QStringView(text).mid(open, close + 1 - open))) {
            out += QStringView(text).mid(from, open - from);
            from = close + 1;
            open = text.indexOf(u'(', from);
        } else {
            open = text.indexOf(u'(', open + 1);
        }
    }
    if (from == 0)
        return text;
    out += QStringView(text).mid(from);
    return out;
}

// The text with times in brackets taken out and "gmt+2" read as "gmt".
QString ptPrepared(const QString& text) {
    const PtPatterns& p = ptPatterns();
    const QString unbracketed = ptWithoutBracketedZones(text);
    return ptReplacing(p.offsetZone, unbracketed, [](const QString& t, const IcuRegex::Match& m) {
        return ptGroup(t, m, 1).toString();
    });
}

// True when the text names, as a whole word, a weekday not `allowed`
// by its full or short name.
bool ptNamesOtherWeekday(const QString& text, const std::vector<bool>& allowed) {
    for (size_t i = 0; i < kPtWeekdays.size(); ++i) {
        if (allowed[i])
            continue;
        if (ptNamesWeekday(text, i))
            return true;
    }
    return false;
}

bool replyNamesSlot(const QString& text, const QString& prepared, const DateInterval& slot,
                    const Calendar& calendar) {
    const std::optional<PtLocal> start = ptLocal(slot.start, calendar);
    if (!start)
        return false;
    const PtPatterns& p = ptPatterns();
    const size_t weekday = size_t(start->weekday - 1);
    bool dayNamed = ptNamesWeekday(text, weekday);
    if (!dayNamed) {
        const size_t month = size_t(start->month - 1);
        if (ptNamesMonth(text, month))
            dayNamed = ptDayNumber(start->day).search(text);
    }
    if (!dayNamed)
        return false;

    const bool afternoon = start->hour >= 12;
    const int h = ptClockHour(start->hour);
    const IcuRegex& named = ptStartPattern(h, start->minute, afternoon);
    for (const TextRange& r : named.matches(prepared)) {
        if (p.rangeEnd.search(QStringView(prepared).left(r.start)))
            continue; // the end of a range, not its start
        const QStringView matched = QStringView(prepared).mid(r.start, r.end - r.start);
        if (p.meridiem.search(matched))
            return true;
        const QString after = prepared.mid(r.end);
        const std::optional<IcuRegex::Match> tail = p.rangeTail.firstMatch(after);
        if (!tail)
            return true;
        // A start without its half of the day, before an end with one: it
        // lies in the end's half when its clock value is earlier, else in
        // the other half ("11-1pm" starts in the morning).
        const int endMinutes = ptGroup(after, *tail, 1).toInt() % 12 * 60 + ptGroup(after, *tail, 2).toInt();
        const bool endAfternoon = ptGroup(after, *tail, 3).startsWith(u'p');
        const int startMinutes = h % 12 * 60 + start->minute;
        const bool startAfternoon = startMinutes < endMinutes ? endAfternoon : !endAfternoon;
        if (startAfternoon == afternoon)
            return true;
    }
    return false;
}

bool replyContradictsSlot(const QString& text, const QString& prepared, const DateInterval& slot,
                          const Calendar& calendar) {
    const std::optional<PtLocal> start = ptLocal(slot.start, calendar);
    const std::optional<PtLocal> end = ptLocal(slot.end(), calendar);
    if (!start || !end)
        return true;
    const PtPatterns& p = ptPatterns();
    std::vector<bool> own(kPtWeekdays.size(), false);
    own[size_t(start->weekday - 1)] = true;
    if (ptNamesOtherWeekday(text, own))
        return true;

    for (const IcuRegex::Match& m : p.monthDay.allMatches(text)) {
        const QStringView abbreviation = ptGroup(text, m, 1);
        int month = 0;
        for (size_t i = 0; i < kPtMonths.size(); ++i)
            if (abbreviation == ptShort(kPtMonths[i]))
                month = int(i) + 1;
        bool ok = false;
        const int day = ptGroup(text, m, 2).toInt(&ok);
        if (month != start->month || !ok || day != start->day)
            return true;
    }

    for (const IcuRegex::Match& m : p.anyTime.allMatches(prepared)) {
        QStringView hourText;
        for (const size_t g : {1, 4, 6, 7})
            if (ptHasGroup(m, g)) {
                hourText = ptGroup(prepared, m, g);
                break;
            }
        bool ok = false;
        const int hour = hourText.toInt(&ok);
        if (!ok)
            return true;
        int minutes = 0;
        const size_t minutesGroup = ptHasGroup(m, 2) ? 2 : ptHasGroup(m, 5) ? 5 : 0;
        if (minutesGroup) {
            minutes = ptGroup(prepared, m, minutesGroup).toInt(&ok);
            if (!ok)
                return true;
        }
        const PtLocal& against = p.rangeEnd.search(QStringView(prepared).left(m.range.start)) ? *end : *start;
        if (hour != ptClockHour(against.hour) || minutes != against.minute)
            return true;
        const QStringView half = ptGroup(prepared, m, 3);
        if ((half.startsWith(u'p') && against.hour < 12) || (half.startsWith(u'a') && against.hour >= 12))
            return true;
    }
    return false;
}

// Names of zones whose offset follows daylight-saving time, and the fixed
// offsets (minutes east of UTC) of the abbreviations.
std::optional<int> ptNamedZoneOffset(QStringView name, Timestamp at) {
    static const std::map<QString, const char*> zones = {
        {QStringLiteral("pt"), "America/Los_Angeles"}, {QStringLiteral("pacific"), "America/Los_Angeles"},
        {QStringLiteral("mt"), "America/Denver"},      {QStringLiteral("mountain"), "America/Denver"},
        {QStringLiteral("ct"), "America/Chicago"},     {QStringLiteral("central"), "America/Chicago"},
        {QStringLiteral("et"), "America/New_York"},    {QStringLiteral("eastern"), "America/New_York"},
    };
    const auto found = zones.find(name.toString());
    if (found == zones.end())
        return std::nullopt;
    const QTimeZone zone(found->second);
    if (!zone.isValid())
        return std::nullopt;
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(qint64(std::floor(at.unixSeconds())), zone)) / 60;
}

int ptAbbreviationOffset(QStringView name) {
    static const std::map<QString, int> offsets = {
        {QStringLiteral("pst"), -480}, {QStringLiteral("pdt"), -420}, {QStringLiteral("mst"), -420},
        {QStringLiteral("mdt"), -360}, {QStringLiteral("cst"), -360}, {QStringLiteral("cdt"), -300},
        {QStringLiteral("est"), -300}, {QStringLiteral("edt"), -240}, {QStringLiteral("gmt"), 0},
        {QStringLiteral("utc"), 0},    {QStringLiteral("bst"), 60},   {QStringLiteral("cet"), 60},
        {QStringLiteral("cest"), 120}, {QStringLiteral("ist"), 330},
    };
    const auto found = offsets.find(name.toString());
    return found == offsets.end() ? 0 : found->second;
}

// The number of words between white space.
qsizetype ptWordCount(QStringView s) {
    qsizetype words = 0;
    bool inWord = false;
    for (const QChar c : s) {
        const bool space = c.isSpace();
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

bool ptMentionsTime(QStringView s) {
    const PtPatterns& p = ptPatterns();
    if (ptHasAny(
            s, {u"mon", u"tue", u"wed", u"thu", u"fri", u"sat", u"sun", u"today", u"tomorrow", u"tonight"}) &&
        p.mentionDay.search(s))
        return true;
    if (ptHasDigit(s) && (p.mentionClock.search(s) || p.mentionDate.search(s)))
        return true;
    return ptHasAny(s, {u"first", u"second", u"third"}) && p.mentionOrdinal.search(s);
}

bool ptAgrees(QStringView s) {
    return ptHasAny(s, {u"work", u"sound", u"perfect", u"see you", u"that time is good"}) &&
           ptPatterns().agreement.search(s);
}

} // namespace

QStringList replySentences(const QString& text) {
    const PtPatterns& p = ptPatterns();
    QString split = ptReplacing(p.dottedMeridiem, text, [](const QString& t, const IcuRegex::Match& m) {
        return ptGroup(t, m, 1).toString() + u'm';
    });
    split = ptReplacing(p.sentenceEnd, split, [](const QString& t, const IcuRegex::Match& m) {
        return ptGroup(t, m, 1).toString() + u'\n';
    });
    if (ptHasAny(split, {u"but", u"however", u"although"}))
        split = ptReplacing(p.turn, split, [](const QString& t, const IcuRegex::Match& m) {
            return u'\n' + ptGroup(t, m, 1).toString();
        });
    QStringList sentences;
    for (const QStringView part : QStringView(split).split(u'\n')) {
        const QString trimmed = trimmedText(part);
        if (!trimmed.isEmpty())
            sentences << trimmed;
    }
    return sentences;
}

std::vector<bool> answerSentenceFlags(const QStringList& sentences) {
    const PtPatterns& p = ptPatterns();
    qsizetype firstContent = -1;
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QString& s = sentences[i];
        if (!p.greeting.search(s) || ptWordCount(s) >= 4) {
            firstContent = i;
            break;
        }
    }
    std::vector<bool> marks;
    marks.reserve(size_t(sentences.size()));
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QString& s = sentences[i];
        marks.push_back(ptMentionsTime(s) || ptAgrees(s) || i == firstContent ||
                        (i > 0 && marks[size_t(i - 1)] && p.continuation.search(s)));
    }
    return marks;
}

std::optional<DateInterval> pickedOfferedSlot(const QString& text, const std::vector<DateInterval>& offered,
                                              const Calendar& calendar) {
    if (offered.empty())
        return std::nullopt;
    const PtPatterns& p = ptPatterns();
    if (ptHasAny(text, {u"instead", u"how about", u"what about", u"could we", u"can we", u"would", u"rather",
                        u"but", u"reschedule", u"move"}) &&
        p.counter.search(text))
        return std::nullopt;

    const QStringList sentences = replySentences(text);
    const std::vector<bool> marks = answerSentenceFlags(sentences);
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QString& s = sentences[i];
        if (marks[size_t(i)] && (s.contains(u'?') || p.refusal.search(s) || p.hedge.search(s)))
            return std::nullopt;
    }

    std::vector<bool> offeredDays(kPtWeekdays.size(), false);
    for (const DateInterval& slot : offered)
        if (const std::optional<PtLocal> start = ptLocal(slot.start, calendar))
            offeredDays[size_t(start->weekday - 1)] = true;
    if (ptNamesOtherWeekday(text, offeredDays))
        return std::nullopt;

    const QString prepared = ptPrepared(text);
    std::optional<DateInterval> named;
    for (const DateInterval& slot : offered) {
        if (!replyNamesSlot(text, prepared, slot, calendar))
            continue;
        if (named)
            return std::nullopt; // two offers named: no telling which
        named = slot;
    }
    if (named)
        return named;

    for (size_t i = 0; i < p.ordinals.size() && i < offered.size(); ++i)
        if (p.ordinals[i].search(text))
            return offered[i];

    if (offered.size() == 1 && characterCount(text) <= kPtShortReply &&
        !replyContradictsSlot(text, prepared, offered.front(), calendar) && p.shortAgreement.search(text))
        return offered.front();
    return std::nullopt;
}

bool mentionsOtherTimeZone(const QString& text, Timestamp at, const Calendar& calendar) {
    if (!std::isfinite(at.seconds) || std::abs(at.seconds) > 1e13)
        return false;
    const QTimeZone own = calendar.timeZone.isValid() ? calendar.timeZone : QTimeZone::utc();
    const int ownOffset =
        own.offsetFromUtc(QDateTime::fromSecsSinceEpoch(qint64(std::floor(at.unixSeconds())), own)) / 60;
    const PtPatterns& p = ptPatterns();
    const QString unbracketed = ptWithoutBracketedZones(text);
    for (const IcuRegex::Match& m : p.zone.allMatches(unbracketed)) {
        int offset = 0;
        if (ptHasGroup(m, 1)) {
            const int sign = ptGroup(unbracketed, m, 2) == u"+" ? 1 : -1;
            offset = sign * (ptGroup(unbracketed, m, 3).toInt() * 60 + ptGroup(unbracketed, m, 4).toInt());
        } else {
            const QStringView name = ptGroup(unbracketed, m, 5);
            offset = ptNamedZoneOffset(name, at).value_or(ptAbbreviationOffset(name));
        }
        if (offset != ownOffset)
            return true;
    }
    return false;
}

bool textNamesSlotDay(const DateInterval& slot, const QString& text, const Calendar& calendar) {
    const std::optional<PtLocal> start = ptLocal(slot.start, calendar);
    if (!start)
        return false;
    const QString lower = lowercased(text);
    const PtPatterns& p = ptPatterns();
    const size_t weekday = size_t(start->weekday - 1);
    if (ptNamesWeekday(lower, weekday))
        return true;
    return ptDayNumber(start->day).search(lower) && p.monthName.search(lower);
}

} // namespace brx::day
