#pragma once

// What the item panel shows under an item: where it came from (who wrote,
// when and where, the message or the last lines of the meeting notes) and
// what else has passed with the same person (their other open items and the
// user's own replies to them), grouped under two headings. Plain values,
// built afresh from the model whenever a view asks; nothing here changes the
// model except opening an activity entry's original message.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/PanelTouch.h"
#include "model/Loop.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace brx {
class AppModel;
struct Activity;
} // namespace brx

namespace brx::list {

// One line of meeting notes: who said it ("You" for the user; none for a
// line without a speaker) and what was said.
struct SourceLine {
    std::optional<QString> speaker;
    QString text;
    bool mine = false;
    friend bool operator==(const SourceLine&, const SourceLine&) = default;
};

// Where an item came from. `title` is who (the sender, "You" or the
// meeting), `detail` when and where joined by " · ", `lines` the last lines
// of a meeting's notes (else empty), `message` the message shown as the
// source (none for meeting notes), `open` the title of the link to the
// original ("Open in " and the place). `subject` is never set here.
struct ItemSource {
    QString title;
    QString detail;
    std::vector<SourceLine> lines;
    std::optional<QString> message;
    std::optional<QString> subject;
    std::optional<QString> open;
    friend bool operator==(const ItemSource&, const ItemSource&) = default;
};

// One earlier exchange with the item's person: another open item (its id)
// or something the user sent them ("activity:" and the entry's id in upper
// case). `opens` is what a click carries out (none: the row is not
// clickable); `openWhen` is the short due or age word of an open item and
// none for past activity.
struct EarlierExchange {
    QString id;
    Timestamp at;
    QString title;
    QString snippet;
    Loop::Source source = Loop::Source::gmail;
    std::optional<PanelTouch> opens;
    std::optional<QString> openWhen;
    friend bool operator==(const EarlierExchange&, const EarlierExchange&) = default;
};

// A heading over some exchanges, with the title of the link to everything
// with the person when more are open than shown.
struct EarlierSection {
    QString title;
    std::vector<EarlierExchange> exchanges;
    std::optional<QString> more;
    friend bool operator==(const EarlierSection&, const EarlierSection&) = default;
};

// Where `item` came from; none for coding agents, recaps, connector items,
// items the user added, cards that stand for no request, and items with
// nothing to show.
std::optional<ItemSource> itemSource(const AppModel& model, const Loop& item);

// The lines of meeting notes split at their speakers ("Ann Lee: ..."), the
// last three kept. A speaker whose name is one of `ownNames` (any case)
// becomes "You". Labels such as "Note:" or "Action items:" are no speakers.
std::vector<SourceLine> speakerLines(const QString& text, const TextList& ownNames);

// The items of `items`, in order, other than `excluding`, not from a coding
// agent, and not dated after `now`.
std::vector<Loop> itemsBefore(const std::vector<Loop>& items, const QString& excluding, Timestamp now);

// The row of an activity entry, or none when it has no text beyond a
// greeting. It opens its card when the card is among `itemIDs`, else its
// thread when it has a Gmail or Slack reference.
std::optional<EarlierExchange> activityExchange(const Activity& entry, const TextSet& itemIDs);

using OpenWhen = std::function<std::optional<QString>(const Loop&)>;

// The exchanges of `items` (open items, newest first) followed by those of
// the replies, nudges and sends among `activities` (newest first), cut to
// `limit`, or to `limit` + 1 when exactly that many open items are left so
// that one item is never counted in a link alone. Entries about `excluding`
// and entries dated after `now` are left out. `limit` is 0 or more.
std::vector<EarlierExchange> earlierExchanges(const std::vector<Loop>& items,
                                              const std::vector<Activity>& activities,
                                              const QString& excluding, Timestamp now, qsizetype limit,
                                              const OpenWhen& openWhen);

// The earlier exchanges with the person of `item`, from their ledger, at
// most `limit` (the panel shows 2); none for coding agents and items
// without a person.
std::vector<EarlierExchange> earlierExchanges(const AppModel& model, const Loop& item, qsizetype limit);

// How many other open items the person of `item` has (0 without a person).
qsizetype otherOpenCount(const AppModel& model, const Loop& item);

// "Also open with <name>" over the open items, with "+N more with <name>"
// when `openCount` exceeds them, then "Earlier with <name>" over the past
// activity; a heading without rows is left out.
std::vector<EarlierSection> earlierSections(const std::vector<EarlierExchange>& exchanges,
                                            const QString& name, qsizetype openCount);

// Calls `again` (in `receiver`'s lifetime) whenever what the context of an
// item reads may have changed: the items, the shown moment, the meetings of
// the calendar, the user's own name and the history.
void onContextChange(AppModel& model, QObject* receiver, const std::function<void()>& again);

// Opens the original message of the activity entry `entry` (its Slack
// message, else its Gmail thread in the account it went from); nothing when
// no entry has that id.
void openActivityOriginal(AppModel& model, const QUuid& entry);

} // namespace brx::list
