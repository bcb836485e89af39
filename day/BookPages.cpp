// The day book's pages, the heads and names of its days, and the numbers of
// a day's entries.

#include "day/BookPages.h"

#include "google/EventTimes.h"
#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "model/DayName.h"
#include "model/records/LocalTime.h"

#include <QLocale>
#include <algorithm>

namespace brx {

namespace {

// The start of the local day of a moment, remembering the last day found:
// moments that come in order mostly fall on the day of the one before.
class DayStarts {
  public:
    explicit DayStarts(const Calendar& calendar) : calendar_(calendar) {}

    // A day is taken as half-open: its own midnight belongs to it, the next midnight does not. A
    // moment outside the remembered span is looked up afresh, so moments out of order cost time
    // but get the same answer.
    std::optional<Timestamp> of(Timestamp t) {
        if (start_ && end_ && !(t < *start_) && t < *end_)
            return start_;
        start_ = startOfDayAfter(t, 0, calendar_);
        // The end is sought only once there is a start. If either is missing, the test above fails
        // and the next call asks the calendar again.
        end_ = start_ ? startOfDayAfter(t, 1, calendar_) : std::nullopt;
        return start_;
    }

  private:
    // Held by reference, so the calendar must outlive this object; both users here make it as a
    // local inside a call that was given the calendar.
    const Calendar& calendar_;
    std::optional<Timestamp> start_;
    std::optional<Timestamp> end_;
};

} // namespace

std::vector<Book::Page> day::dayBook::pages(Timestamp now, const std::vector<Timestamp>& dates, bool morning, bool week,
                                         const Calendar& calendar) {
    // bookNeighbours walks this order from newer to older, so a page pushed in another place
    // changes what lies beside it.
    std::vector<Book::Page> result;
    if (week)
        result.push_back(Book::Page::of(Book::Page::Kind::week));
    result.push_back(Book::Page::of(Book::Page::Kind::today));
    if (morning)
        result.push_back(Book::Page::of(Book::Page::Kind::morning));
    const std::optional<Timestamp> today = startOfDayAfter(now, 0, calendar);
    // Without the start of today no date can be told to be past, so only the fixed pages are
    // given.
    if (!today)
        return result;
    std::vector<Timestamp> days;
    days.reserve(dates.size());
    DayStarts starts(calendar);
    for (Timestamp date : dates) {
        // The log runs newest first: most entries share the day of the one
        // before, which is counted once.
        if (const std::optional<Timestamp> start = starts.of(date);
            start && *start < *today && (days.empty() || !(days.back() == *start)))
            days.push_back(*start);
    }
    // The loop drops a repeat only when it follows its twin. Dates on Tuesday, Monday and Tuesday
    // again leave three starts; sorting brings the two Tuesdays together, which the unique call
    // below needs to leave one of each.
    std::sort(days.begin(), days.end(), [](Timestamp a, Timestamp b) { return b < a; });
    days.erase(std::unique(days.begin(), days.end()), days.end());
    for (Timestamp day : days)
        result.push_back(Book::Page::onDay(day));
    return result;
}

std::vector<Book::Page> day::dayBook::withChat(const std::vector<Book::Page>& pages) {
    std::vector<Book::Page> result{Book::Page::of(Book::Page::Kind::chat)};
    result.reserve(pages.size() + 1);
    // A chat page already in the list is left out, so the one put in front stays the only one.
    for (const Book::Page& page : pages)
        if (page.kind != Book::Page::Kind::chat)
            result.push_back(page);
    return result;
}

day::dayBook::MarkAndNumber day::dayBook::markAndNumber(Timestamp date, const Calendar& calendar) {
    // The day is read in the calendar's time zone, which can differ from the system's near
    // midnight.
    const QDate local = localDate(date, calendar.timeZone);
    if (!local.isValid())
        return {};
    const QLocale locale;
    // The pattern, not the skeleton: the weekday as a date writes it ("Mi."
    // in German), not its stand-alone form ("Mi").
    return {locale.toUpper(zonedDateText(date, QStringLiteral("EEE"), locale, calendar.timeZone)),
            QString::number(local.day())};
}

QString day::dayBook::dayName(Timestamp day, Timestamp now, const Calendar& calendar) {
    // Without the brx:: the name lookup would start with this very function.
    return brx::dayName(day, now, calendar);
}

// Places are sorted instead of entries, so a caller can use them on a list that runs alongside, as
// search does with its texts. Entries at moments 5, 9 and 9 give the places 1, 2, 0.
std::vector<std::size_t> day::dayBook::newestFirst(const std::vector<Activity>& entries) {
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return entries[b].at < entries[a].at; });
    return order;
}

std::vector<Activity> day::dayBook::entriesOfDay(const std::vector<Activity>& entries, Timestamp day,
                                              const Calendar& calendar) {
    // A day number of 0 stands for a day that cannot be counted, and such a day has no entries.
    const qint64 number = calendar.dayNumber(day);
    std::vector<Activity> result;
    if (number == 0)
        return result;
    // The day's span from its local midnight to the next; each entry is
    // told by its time alone (the day's number where the span is missing).
    const std::optional<Timestamp> start = startOfDayAfter(day, 0, calendar);
    // The next midnight is asked of the calendar, as a day on which the clocks change is not 24
    // hours long.
    const std::optional<Timestamp> end = startOfDayAfter(day, 1, calendar);
    for (const std::size_t i : newestFirst(entries))
        if (const Activity& entry = entries[i];
            start && end ? !(entry.at < *start) && entry.at < *end : calendar.dayNumber(entry.at) == number)
            result.push_back(entry);
    return result;
}

qint64 day::dayBook::countOf(const std::set<Activity::Kind>& kinds, const std::vector<Activity>& entries) {
    qint64 total = 0;
    // Entries with no count, a count of 1 and a count of 3 add up to 1 + 1 + 3 = 5. A count of 0
    // also adds 1, since the entry itself happened.
    for (const Activity& entry : entries)
        if (kinds.contains(entry.kind))
            total += entry.count && *entry.count >= 2 ? *entry.count : 1;
    return total;
}

std::vector<Book::Number> day::dayBook::numbers(const std::vector<Activity>& entries) {
    using K = Activity::Kind;
    struct Group {
        const char16_t* label;
        std::set<K> kinds;
    };
    // The order of this table is the order of the result. No kind stands in two groups; one that
    // did would be counted twice.
    static const Group groups[] = {
        {u"sent", {K::replied, K::nudged, K::sent, K::recapped}},
        {u"answered", {K::answered, K::allowed, K::denied}},
        {u"done", {K::markedDone}},
        {u"closed by Brenvix", {K::closedOnItsOwn}},
        {u"put away", {K::dismissed, K::stoppedWaiting}},
    };
    std::vector<Book::Number> result;
    for (const Group& group : groups)
        if (const qint64 value = countOf(group.kinds, entries); value > 0)
            result.push_back({value, QString::fromUtf16(group.label)});
    return result;
}

QString day::dayBook::numberText(const Book::Number& number) {
    return QString::number(number.value) + u' ' + number.label;
}

std::optional<QString> day::dayBook::numbersLine(const std::vector<Activity>& entries) {
    const std::vector<Book::Number> counted = numbers(entries);
    if (counted.empty())
        return std::nullopt;
    QStringList parts;
    for (const Book::Number& number : counted)
        parts.push_back(numberText(number));
    return parts.join(QStringLiteral(" · "));
}

QString day::dayBook::brenvixStreakLine(qint64 clearDays) {
    // Five has its own wording; other values are written as given, so keeping the number between 0
    // and 5 is up to the caller.
    if (clearDays == 5)
        return QStringLiteral("Brenvix the last 5 work days");
    return QStringLiteral("Brenvix ") + QString::number(clearDays) + QStringLiteral(" of the last 5 work days");
}

std::vector<day::dayBook::Found> day::dayBook::search(const QString& query, const std::vector<Activity>& entries,
                                                      const Calendar& calendar) {
    // Leaving here for a blank query saves making a search text for each entry.
    if (query.trimmed().isEmpty())
        return {};
    std::vector<QString> texts;
    texts.reserve(entries.size());
    for (const Activity& entry : entries)
        texts.push_back(entry.searchText());
    return search(query, entries, texts, calendar);
}

std::vector<day::dayBook::Found> day::dayBook::search(const QString& query, const std::vector<Activity>& entries,
                                                      const std::vector<QString>& texts, const Calendar& calendar) {
    // Words are lower-cased and then matched exactly as parts of a text, so the texts must be in
    // lower case too. "rep" finds "report".
    TextList words;
    for (const QString& word : whiteSpaceWords(lowercased(query)))
        words.push_back(word);
    std::vector<Found> result;
    // texts[i] has to belong to entries[i]; lists of different lengths find nothing, which also
    // keeps the index below in range.
    if (words.empty() || texts.size() != entries.size())
        return result;
    std::vector<const Activity*> found;
    for (const std::size_t i : newestFirst(entries))
        if (std::all_of(words.begin(), words.end(), [&](const QString& word) { return texts[i].contains(word); }))
            found.push_back(&entries[i]);
    DayStarts starts(calendar);
    for (const Activity* entry : found) {
        // When the start of the day cannot be found, the entry's own moment heads the group, so
        // the entry is still listed.
        const Timestamp day = starts.of(entry->at).value_or(entry->at);
        // The finds run newest first, so entries of one day follow each other and comparing with
        // the last group is enough.
        if (result.empty() || !(result.back().day == day))
            result.push_back({day, {}});
        result.back().entries.push_back(*entry);
    }
    return result;
}

const std::vector<QString>& day::dayBook::SearchTexts::of(const std::vector<Activity>& entries, qint64 generation) {
    // A change that leaves both the length and the generation as they were goes unnoticed, so the
    // generation must move whenever an entry is edited in place.
    if (generation != generation_ || texts_.size() != entries.size()) {
        texts_.clear();
        texts_.reserve(entries.size());
        for (const Activity& entry : entries)
            texts_.push_back(entry.searchText());
        generation_ = generation;
    }
    // The reference is to this object's own list, which the next rebuild overwrites.
    return texts_;
}

day::BookNeighbours day::bookNeighbours(const std::vector<Book::Page>& pages, const Book::Page& shown) {
    const auto at = std::find(pages.begin(), pages.end(), shown);
    if (at == pages.end())
        return {};
    BookNeighbours beside;
    // In the list week, today, Monday, the page today has Monday as its earlier neighbour and week
    // as its later one.
    if (at + 1 != pages.end())
        beside.earlier = *(at + 1);
    if (at != pages.begin())
        beside.later = *(at - 1);
    return beside;
}

} // namespace brx
