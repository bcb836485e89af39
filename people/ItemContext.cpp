// The item's source and its earlier exchanges with the same person.

#include "people/ItemContext.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/JsonReader.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/UuidText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "people/PersonLedger.h"
#include "sending/OpenInSource.h"
#include "triage/DueChip.h"
#include "ui/MessageQuote.h"
#include "ui/ShortDateStamp.h"

#include <QObject>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

const QString kContextDot = QStringLiteral(" \u00B7 ");

// A speaker: one to three capitalised words at the start of the line or
// after the end of a sentence, then a colon and white space.
const IcuRegex& noteSpeakerPattern() {
    // The look-behind takes up no text, so a match starts right at the name. "Ana: yes. Bo Lee:
    // no" gives two matches, while "We met Ana: hello" gives none, because the name there follows
    // neither a line start nor a sentence end. The dot inside a name lets "J. Smith" through.
    static const IcuRegex pattern(QStringLiteral(
        "(?:^|(?<=[.!?\u201D\"]\\s))(\\p{Lu}[\\p{L}'\u2019.-]*(?: \\p{Lu}[\\p{L}'\u2019.-]*){0,2}):\\s+"));
    return pattern;
}

// Words that end in a colon in notes without naming anyone.
const TextSet& noteLabelsNotSpeakers() {
    // Entries must be lowercase, since speakerLines looks up the lowercased match. A label found
    // here makes no mark, so it stays in the text around it.
    static const TextSet labels{
        QStringLiteral("note"),        QStringLiteral("notes"),        QStringLiteral("action"),
        QStringLiteral("action item"), QStringLiteral("action items"), QStringLiteral("next steps"),
        QStringLiteral("next step"),   QStringLiteral("todo"),         QStringLiteral("re"),
        QStringLiteral("fwd"),         QStringLiteral("update"),       QStringLiteral("decision"),
        QStringLiteral("summary"),     QStringLiteral("agenda"),
    };
    return labels;
}

// White space, line breaks, quotation marks and apostrophes off both ends.
QString trimmedNoteText(QStringView text) {
    return trimmedWhere(text,
                        [](char32_t c) {
                            return c == U'\u201C' || c == U'\u201D' || c == U'"' || c == U'\'' ||
                                   QChar::isSpace(c);
                        })
        .toString();
}

// The text with a leading greeting taken off and its white space collapsed
// to single spaces; empty when there is nothing but a greeting. (The quote's
// stripper keeps a lone greeting whole, so a line after it tells a greeting
// that is all there is.)
QString collapsedExchangeText(const QString& text) {
    const QString marker = QStringLiteral("\u0001");
    // This is only a test; the text returned below is made from the original, without the marker.
    if (strippingGreeting(trimmedText(text) + u'\n' + marker) == marker) return {};
    return strippingGreeting(text).simplified();
}

QString shortAskOf(const Loop& item) {
    return shortenAsk(askText(item), item.counterpart);
}

// The caller must have checked that `promise.meeting` is set. The title must be equal and the ends
// less than a minute apart, so another meeting of a series with the same title isn't taken. The
// result points into the model's lists and is good only until they change.
const Meeting* meetingOfMeetingPromise(const AppModel& model, const PromiseRef& promise) {
    for (const std::vector<Meeting>* meetings :
         {&coreState(model).meetings(), &dayState(model).weekMeetings()})
        for (const Meeting& meeting : *meetings)
            if (meeting.title == *promise.meeting && std::fabs(meeting.end - promise.meetingEnd) < 60)
                return &meeting;
    return nullptr;
}

// Needs a promise with a meeting, which itemSource checks. An item without a message, or with one
// that yields no lines, gives no source.
std::optional<ItemSource> meetingNotesSource(const AppModel& model, const Loop& item) {
    ItemSource source;
    source.lines = speakerLines(item.message.value_or(QString()), {coreState(model).prefs().firstName});
    if (source.lines.empty()) return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    QString when;
    if (const Meeting* meeting = meetingOfMeetingPromise(model, *item.promise)) {
        when = dayAndTimeWords(meeting->start, now, Calendar::current());
    } else {
        // Only the meeting's end is known here, so the part after the last comma is cut off and
        // the end isn't shown as if it were the start. Words without a comma stay whole.
        when = dayAndTimeWords(item.promise->meetingEnd, now, Calendar::current());
        if (const qsizetype cut = when.lastIndexOf(QStringLiteral(", ")); cut >= 0) when.truncate(cut);
    }
    source.detail = when + kContextDot +
                    (item.source == Loop::Source::granola ? QStringLiteral("Granola notes")
                                                          : QStringLiteral("Meeting notes"));
    source.title = *item.promise->meeting;
    return source;
}

std::optional<ItemSource> messageItemSource(const AppModel& model, const Loop& item) {
    std::optional<QString> text = item.snippet();
    // A Slack item without a snippet may show its title as the message, but not when the title
    // equals the shortened ask, as it would only say the same thing twice.
    if (!text && item.source == Loop::Source::slack && !item.title.isEmpty() &&
        item.title != shortAskOf(item))
        text = item.title;
    if (!text) return std::nullopt;
    ItemSource source;
    // A follow-up quotes what the user wrote, so the other person's name would be wrong as its
    // sender.
    if (item.kind == Loop::Kind::followUp)
        source.title = QStringLiteral("You");
    else
        source.title = Person::displayName(item, namesByAddress(model)).value_or(item.counterpart);
    const std::optional<QString> openIn = openInPlace(item);
    QString place;
    // A Slack channel name wins over the place the item opens in, and the source's label is the
    // last resort. The "Open in" text depends on openInPlace alone, so an item may show a place
    // and offer no opening.
    if (item.slack && item.slack->place.startsWith(u'#'))
        place = item.slack->place;
    else
        place = openIn.value_or(item.sourceLabel());
    source.detail = dayAndTimeWords(item.receivedAt, coreState(model).exactNow, Calendar::current()) +
                    kContextDot + place;
    if (openIn) source.open = QStringLiteral("Open in ") + *openIn;
    source.message = text;
    return source;
}

// The person's open items: what the user owes them, promised them and waits
// on from them, in that order.
std::vector<Loop> openItems(const people::PersonLedger& ledger) {
    std::vector<Loop> items;
    for (const std::vector<Loop>* list : {&ledger.owe, &ledger.promised, &ledger.waitingOn})
        items.insert(items.end(), list->begin(), list->end());
    return items;
}

void sortExchangesNewestFirst(std::vector<EarlierExchange>& exchanges) {
    // The stable sort keeps entries with equal times in the order they came, so the list doesn't
    // shuffle between refreshes.
    std::stable_sort(exchanges.begin(), exchanges.end(),
                     [](const EarlierExchange& a, const EarlierExchange& b) { return a.at > b.at; });
}

} // namespace

// Turns away the kinds that have no request to quote, then picks one of two forms. A meeting
// promise that also carries a Gmail or Slack reference is shown as a message, not as notes.
std::optional<ItemSource> itemSource(const AppModel& model, const Loop& item) {
    if (isCodingAgent(item.source) || item.recap || item.connector || item.source == Loop::Source::added ||
        standsForNoRequest(item.id))
        return std::nullopt;
    if (item.promise && item.promise->meeting && !item.gmail && !item.slack)
        return meetingNotesSource(model, item);
    return messageItemSource(model, item);
}

// Splits notes line by line, then each line at its speakers, and keeps the last three pieces of
// the whole text. Names from `ownNames` become "You".
std::vector<SourceLine> speakerLines(const QString& text, const TextList& ownNames) {
    TextSet own;
    // Blank names are left out, so an unset first name adds nothing to the set.
    for (const QString& name : ownNames)
        if (const QString key = lowercased(trimmedText(name)); !key.isEmpty()) own.insert(key);
    std::vector<SourceLine> out;
    qsizetype begin = 0;
    // The loop runs one step past the end so that a last line without a line break is handled too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i].unicode())) continue;
        const QString line = trimmedText(QStringView(text).sliced(begin, i - begin));
        begin = i + 1;
        if (line.isEmpty()) continue;
        // The marks: where each speaker starts, where their words start, and
        // the name. A match is the name, the colon and white space.
        struct Mark {
            qsizetype start;
            qsizetype words;
            QString name;
        };
        std::vector<Mark> marks;
        for (const TextRange& match : noteSpeakerPattern().matches(line)) {
            // A name can't contain a colon, so the first colon from the match's start is the one
            // that ends it.
            const qsizetype colon = line.indexOf(u':', match.start);
            const QString name = line.sliced(match.start, colon - match.start);
            if (!noteLabelsNotSpeakers().contains(lowercased(name)))
                marks.push_back({match.start, match.end, name});
        }
        if (marks.empty()) {
            out.push_back({std::nullopt, trimmedNoteText(line), false});
            continue;
        }
        // In "Short intro. Ana: yes. Bo: no" the words before the first mark become a piece
        // without a speaker, then Ana gets "yes." and Bo gets "no".
        if (const QString before = trimmedNoteText(QStringView(line).first(marks.front().start));
            !before.isEmpty())
            out.push_back({std::nullopt, before, false});
        for (std::size_t m = 0; m < marks.size(); ++m) {
            // A speaker's words run up to the next mark, or to the end of the line for the last
            // one.
            const qsizetype end = m + 1 < marks.size() ? marks[m + 1].start : line.size();
            const QString said =
                trimmedNoteText(QStringView(line).sliced(marks[m].words, end - marks[m].words));
            if (said.isEmpty()) continue;
            // The whole name must match apart from letter case: with "Ana" as the user's name,
            // "Ana Lee" stays another speaker.
            const bool mine = own.contains(lowercased(marks[m].name));
            out.push_back({mine ? QStringLiteral("You") : marks[m].name, said, mine});
        }
    }
    // Only the end of the notes is kept, however many lines came before it.
    if (out.size() > 3) out.erase(out.begin(), out.end() - 3);
    return out;
}

// Shared by earlierExchanges and otherOpenCount, so that the exchanges shown and the number behind
// "more" follow the same filter. An item received exactly at `now` is kept.
std::vector<Loop> itemsBefore(const std::vector<Loop>& items, const QString& excluding, Timestamp now) {
    std::vector<Loop> kept;
    for (const Loop& item : items)
        if (item.id != excluding && !isCodingAgent(item.source) && !(item.receivedAt > now))
            kept.push_back(item);
    return kept;
}

// An entry without text, or with nothing but a greeting, gives no exchange. `itemIDs` are the
// person's open items and decide only what a touch opens.
std::optional<EarlierExchange> activityExchange(const Activity& entry, const TextSet& itemIDs) {
    if (!entry.text) return std::nullopt;
    const QString body = collapsedExchangeText(*entry.text);
    if (body.isEmpty()) return std::nullopt;
    EarlierExchange exchange;
    const QUuid uuid = QUuid::fromString(entry.id);
    // The prefix keeps history ids apart from the item ids used by open exchanges in the same
    // list.
    exchange.id = QStringLiteral("activity:") + uuidText(entry.id);
    exchange.at = entry.at;
    exchange.source = entry.source;
    exchange.snippet = QStringLiteral("You: ") + body;
    exchange.title = entry.card ? shortAskOf(*entry.card) : trimReplyPrefixes(entry.title);
    // An item still open is preferred to its thread. An entry with neither an open card nor a mail
    // or Slack reference, or whose id isn't a UUID, is shown but opens nothing.
    if (entry.card && itemIDs.contains(entry.card->id))
        exchange.opens = PanelTouch::openItem(entry.card->id);
    else if ((entry.gmail || entry.slack) && !uuid.isNull())
        exchange.opens = PanelTouch::openThread(uuid);
    return exchange;
}

std::vector<EarlierExchange> earlierExchanges(const std::vector<Loop>& items,
                                              const std::vector<Activity>& activities,
                                              const QString& excluding, Timestamp now, qsizetype limit,
                                              const OpenWhen& openWhen) {
    // Taken from all items, before itemsBefore filters them, so a history entry can still open an
    // item that isn't listed itself.
    TextSet ids;
    for (const Loop& item : items)
        ids.insert(item.id);

    std::vector<EarlierExchange> open;
    for (const Loop& item : itemsBefore(items, excluding, now)) {
        EarlierExchange exchange;
        exchange.id = item.id;
        exchange.at = item.receivedAt;
        exchange.source = item.source;
        exchange.opens = PanelTouch::openItem(item.id);
        // earlierSections sorts by this value alone: filled goes under the open heading, empty
        // under the earlier one.
        exchange.openWhen = openWhen ? openWhen(item) : std::nullopt;
        exchange.title = shortAskOf(item);
        const QString body = item.snippet() ? collapsedExchangeText(*item.snippet()) : QString();
        // Without usable text the snippet names the meeting a promise came from; failing that it
        // stays empty.
        if (!body.isEmpty())
            exchange.snippet = item.kind == Loop::Kind::followUp ? QStringLiteral("You: ") + body : body;
        else if (item.promise && item.promise->meeting)
            exchange.snippet = QStringLiteral("From ") + *item.promise->meeting;
        open.push_back(std::move(exchange));
    }

    std::vector<EarlierExchange> past;
    for (const Activity& entry : activities) {
        // Only what the user sent counts as an exchange. Entries of the excluded item are left out
        // because they belong to the item being looked at.
        const bool sentKind = entry.kind == Activity::Kind::replied || entry.kind == Activity::Kind::nudged ||
                              entry.kind == Activity::Kind::sent;
        if (!sentKind || entry.at > now || (entry.card && entry.card->id == excluding)) continue;
        if (std::optional<EarlierExchange> exchange = activityExchange(entry, ids))
            past.push_back(std::move(*exchange));
    }

    sortExchangesNewestFirst(open);
    sortExchangesNewestFirst(past);
    const qsizetype openCount = qsizetype(open.size());
    // One item over the limit is shown rather than counted, as a "+1 more" line would take its
    // place anyway. With a limit of 3, 4 open items are all shown, but 5 show 3 and leave 2 for
    // the "more" line. A negative limit shows nothing.
    const qsizetype shown = std::max<qsizetype>(0, openCount == limit + 1 ? limit + 1 : limit);
    std::vector<EarlierExchange> out = std::move(open);
    // Open exchanges stand before past ones whatever their times, so the cut below takes past ones
    // first: 2 open items with a limit of 3 leave room for one past entry.
    out.insert(out.end(), std::make_move_iterator(past.begin()), std::make_move_iterator(past.end()));
    if (qsizetype(out.size()) > shown) out.resize(std::size_t(shown));
    return out;
}

// Gathers the person's ledger and hands it to the form above, with the due chip as each open
// item's time. An item of a coding agent or without a person has no earlier exchanges.
std::vector<EarlierExchange> earlierExchanges(const AppModel& model, const Loop& item, qsizetype limit) {
    if (isCodingAgent(item.source)) return {};
    const std::optional<Person> person = item.person();
    if (!person) return {};
    const people::PersonLedger ledger = people::ledger(model, *person);
    return earlierExchanges(openItems(ledger), ledger.recent, item.id, coreState(model).exactNow, limit,
                            [&model](const Loop& open) { return triage::dueChip(model, open); });
}

// Counts before any limit is applied, so the result can be larger than the number of open
// exchanges shown.
qsizetype otherOpenCount(const AppModel& model, const Loop& item) {
    if (isCodingAgent(item.source)) return 0;
    const std::optional<Person> person = item.person();
    if (!person) return 0;
    return qsizetype(
        itemsBefore(openItems(people::ledger(model, *person)), item.id, coreState(model).exactNow).size());
}

// Keeps the given order within each section. `openCount` is the full number of other open items; 5
// of them with 3 shown gives "+2 more with" and the name.
std::vector<EarlierSection> earlierSections(const std::vector<EarlierExchange>& exchanges,
                                            const QString& name, qsizetype openCount) {
    EarlierSection open{QStringLiteral("Also open with ") + name, {}, std::nullopt};
    EarlierSection past{QStringLiteral("Earlier with ") + name, {}, std::nullopt};
    for (const EarlierExchange& exchange : exchanges)
        (exchange.openWhen ? open : past).exchanges.push_back(exchange);
    if (const qsizetype more = openCount - qsizetype(open.exchanges.size()); more >= 1)
        open.more = QStringLiteral("+") + QString::number(more) + QStringLiteral(" more with ") + name;
    std::vector<EarlierSection> out;
    // A section without exchanges is dropped, and its "more" line goes with it.
    for (EarlierSection* section : {&open, &past})
        if (!section->exchanges.empty()) out.push_back(std::move(*section));
    return out;
}

// Each connection has `receiver` as its context, so it ends when the receiver is destroyed.
// `again` may run several times for one change that raises several signals, so it must bear being
// repeated.
void onContextChange(AppModel& model, QObject* receiver, const std::function<void()>& again) {
    QObject::connect(&coreState(model), &CoreState::loopsChanged, receiver, again);
    QObject::connect(&coreState(model), &CoreState::shownNowChanged, receiver, again);
    QObject::connect(&coreState(model), &CoreState::meetingsChanged, receiver, again);
    QObject::connect(&coreState(model), &CoreState::prefsChanged, receiver, again);
    QObject::connect(&dayState(model), &DayState::weekMeetingsChanged, receiver, again);
    // The earlier exchanges are the person's entries of the history.
    QObject::connect(&listState(model), &ListState::activityChanged, receiver, again);
}

void openActivityOriginal(AppModel& model, const QUuid& entry) {
    // An unreadable id in the log also parses to a null UUID, so without this check a null `entry`
    // would match the first such activity.
    if (entry.isNull()) return;
    for (const Activity& activity : listState(model).activity())
        if (QUuid::fromString(activity.id) == entry) {
            // Copies: opening may change the log.
            const std::optional<SlackRef> slack = activity.slack;
            const std::optional<QString> thread =
                activity.gmail ? std::optional<QString>(activity.gmail->threadId) : std::nullopt;
            const std::optional<QString> account = activity.place;
            sending::openOriginal(model, slack, thread, account);
            // The loop must not go on after opening, since the log it walks may have changed.
            return;
        }
}

} // namespace brx::list
