// The texts under a to-do line.

#include "todo/TodoLabels.h"

#include "foundation/IcuRegex.h"
#include "foundation/ZonedDateText.h"
#include "model/records/FirstName.h"
#include "model/LoopProperties.h"
#include "ui/ShorterForms.h"

#include <QStringList>

namespace brx::list {

namespace {

// The source's display name, but "Meeting" for meeting notes and "Added"
// for what the user added.
QString sourceOriginLabel(Loop::Source source) {
    switch (source) {
    case Loop::Source::granola:
        return QStringLiteral("Meeting");
    case Loop::Source::added:
        return QStringLiteral("Added");
    default:
        return sourceDisplayName(source);
    }
}

// The first name of the card's person for its origin line: none for a
// promise made for the user or a counterpart that is an address.
std::optional<QString> originPerson(const Loop& loop) {
    if (loop.promiseForMe() || loop.counterpart.contains(u'@'))
        return std::nullopt;
    const QString name = firstName(loop.counterpart);
    // An empty first name is turned into none, so the origin line gets no dangling separator after
    // its labels.
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

// The card followed by its same-task cards.
std::vector<const Loop*> rowCards(const Loop& loop, const std::vector<Loop>& also) {
    // The result points into `loop` and `also`, so it may be used only while both are alive. The
    // card itself comes first, which gives its label and its person precedence over those of its
    // same-task cards.
    std::vector<const Loop*> cards{&loop};
    for (const Loop& other : also)
        cards.push_back(&other);
    return cards;
}

constexpr std::size_t kMarksShown = 3;

} // namespace

// The connector's name wins over the source, so two cards of one source with differently named
// connectors count as two origins wherever labels are compared.
QString originLabel(const Loop& loop) {
    return loop.connector ? loop.connector->name : sourceOriginLabel(loop.source);
}

namespace {

// The origin line's parts: the origin labels once each, then who or what it
// is with (the first person's first name, or the promise's meeting).
struct OriginParts {
    QStringList labels;
    std::optional<QString> with;
};

OriginParts originParts(const Loop& loop, const std::vector<Loop>& also) {
    if (also.empty()) {
        // A lone promise from a named meeting reads "Meeting · Weekly sync" whatever its source
        // is. An empty meeting name falls through to the usual label and person.
        if (loop.promise && loop.promise->meeting && !loop.promise->meeting->isEmpty())
            return {{QStringLiteral("Meeting")}, *loop.promise->meeting};
        const std::optional<QString> person = originPerson(loop);
        return {{originLabel(loop)}, loop.kind != Loop::Kind::recap ? person : std::nullopt};
    }
    OriginParts parts;
    // Labels keep the order in which they are first met, and the first card that yields a person
    // supplies the name. Cards labelled Gmail, Slack and Gmail, where only the second has a usable
    // person, give "Gmail · Slack · Arlo".
    for (const Loop* card : rowCards(loop, also)) {
        const QString label = originLabel(*card);
        if (!parts.labels.contains(label))
            parts.labels << label;
        if (!parts.with)
            parts.with = originPerson(*card);
    }
    return parts;
}

} // namespace

QString originLine(const Loop& loop, const std::vector<Loop>& also) {
    const OriginParts parts = originParts(loop, also);
    return (parts.with ? parts.labels + QStringList{*parts.with} : parts.labels).join(QStringLiteral(" \u00B7 "));
}

QString originLineForms(const Loop& loop, const std::vector<Loop>& also) {
    const OriginParts parts = originParts(loop, also);
    return withShorterForms({originLine(loop, also), parts.with.value_or(parts.labels.value(0))});
}

std::vector<Loop> originLoops(const Loop& loop, const std::vector<Loop>& also) {
    std::vector<Loop> out;
    QStringList seen;
    for (const Loop* card : rowCards(loop, also)) {
        const QString label = originLabel(*card);
        if (seen.contains(label))
            continue;
        seen << label;
        out.push_back(*card);
        // Tested after the push, so the loop ends as soon as the third distinct label is in.
        if (out.size() == kMarksShown)
            break;
    }
    return out;
}

std::optional<QString> todoDue(const Loop& loop, Timestamp now, const Calendar& calendar) {
    // A reply is due when an answer was asked for; other kinds use their promise's due date, and
    // have none without a promise.
    const std::optional<Timestamp> due =
        loop.kind == Loop::Kind::reply ? loop.askedBy : (loop.promise ? loop.promise->dueDate : std::nullopt);
    if (due) {
        const qint64 today = calendar.dayNumber(now);
        const qint64 day = calendar.dayNumber(*due);
        // Day number 0 on either side gives no text. Compared as a real day, a due day of 0 would
        // fall before today and read "Overdue".
        if (today == 0 || day == 0)
            return std::nullopt;
        if (day < today)
            return QStringLiteral("Overdue");
        if (day == today)
            return QStringLiteral("Due today");
        // A later due date ends here too, so the asked count below speaks only for cards with no
        // due date at all.
        return std::nullopt;
    }
    if (loop.timesAsked && *loop.timesAsked >= 2)
        return QStringLiteral("Asked ") + QString::number(*loop.timesAsked) + QStringLiteral(" times");
    return std::nullopt;
}

std::optional<Timestamp> repliedElsewhereAt(const Loop& loop) {
    if (loop.status != Loop::Status::done || !loop.closedAt || !loop.resolution)
        return std::nullopt;
    // The comparison is exact: a resolution worded in another way gives none, and the done row
    // then keeps its usual origin line.
    if (*loop.resolution == u"Replied in Gmail" || *loop.resolution == u"Replied in Slack")
        return loop.closedAt;
    return std::nullopt;
}

QString youRepliedLine(Timestamp date, const QLocale& locale, const QTimeZone& zone) {
    QString time = timeOfDayText(date, locale, zone);
    // Matches an AM/PM marker at the end, with or without dots and spaces, and captures its first
    // letter. "3:45 PM" matches from index 4, the space, so "3:45" is kept and "pm" is added to
    // give "3:45pm". A 24-hour text such as "15:45" has no marker and stays as it is.
    static const IcuRegex marker(QStringLiteral("\\s?([AaPp])\\.?\\s?[Mm]\\.?$"));
    if (const std::optional<IcuRegex::Match> m = marker.firstMatch(time); m && m->groups[0]) {
        const QString letter = time.sliced(m->groups[0]->start, 1).toLower();
        time = time.first(m->range.start) + letter + u'm';
    }
    return QStringLiteral("You replied ") + time;
}

bool canOpen(const Loop& loop) {
    return loop.link.has_value() || loop.slack || loop.gmail;
}

} // namespace brx::list
