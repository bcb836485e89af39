/*
 * Takes a snapshot of the running deck from the model and offers it to QML. When the loops, the
 * clock's minute or the deck change, refresh() reads a fresh DeckShown, compares it with the
 * stored one and emits changed() only if there is something new to show. Most getters work from
 * that snapshot, but the front card's title and counterpart are looked up in the model by id.
 */
#include "panel/DeckView.h"

#include "card/CardView.h"
#include "day/Deck.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace list {

namespace {

DeckLine lineOf(const Loop& loop) { return {loop.id, loop.counterpartLabel(), loop.displayTitle()}; }

QVariantList linesFor(const std::vector<DeckLine>& lines, qsizetype limit) {
    QVariantList out;
    for (qsizetype i = 0; i < qsizetype(lines.size()) && i < limit; ++i)
        out.push_back(QVariantMap{{QStringLiteral("id"), lines[size_t(i)].id},
                                  {QStringLiteral("name"), lines[size_t(i)].name},
                                  {QStringLiteral("title"), lines[size_t(i)].title}});
    return out;
}

} // namespace

DeckShown deckShown(AppModel& model) {
    DeckShown shown;
    const std::optional<Deck>& deck = listState(model).deck();
    if (!deck)
        return shown;
    const std::vector<Loop> cards = day::deckCards(model);
    if (!cards.empty()) {
        shown.current = cards.front().id;
        // The hook may be unset; the card then counts as needing no look first, and the keys hint
        // names plain Return.
        if (const auto& reasons = appWiring().lookFirstReasons)
            shown.lookFirst = !reasons(cards.front(), model).empty();
    }
    for (const Loop& loop : day::deckUpNext(model))
        shown.upNext.push_back(lineOf(loop));
    for (const Loop& loop : day::deckSending(model))
        shown.sending.push_back(lineOf(loop));
    shown.done = day::deckDoneCount(model);
    shown.skipped = qsizetype(deck->skipped.size());
    const double seconds = coreState(model).exactNow - deck->startedAt;
    // Whole minutes, rounded down: 125 seconds give 2. A start later than now, as after the clock
    // was set back, gives 0 instead of a negative count.
    shown.minutes = seconds > 0 ? qint64(std::floor(seconds / 60)) : 0;
    return shown;
}

QString deckKeysHint(bool lookFirst) {
    const QString key = lookFirst ? QStringLiteral("Ctrl+↩") : QStringLiteral("↩");
    return key + QStringLiteral(" does it · L tomorrow · S skip");
}

// With nothing done, 2 skipped and 0 minutes this gives "Nothing done and 2 skipped, in under a
// minute".
QString deckSummary(qsizetype done, qsizetype skipped, qint64 minutes) {
    QString line = done > 0 ? QString::number(done) + QStringLiteral(" done") : QStringLiteral("Nothing done");
    if (skipped > 0)
        line += QStringLiteral(" and ") + QString::number(skipped) + QStringLiteral(" skipped");
    if (minutes < 1)
        return line + QStringLiteral(", in under a minute");
    return line + QStringLiteral(", in ") + QString::number(minutes) +
           (minutes == 1 ? QStringLiteral(" minute") : QStringLiteral(" minutes"));
}

QString deckMoreLine(qsizetype total, qsizetype shown) {
    return total > shown ? QStringLiteral("and ") + QString::number(total - shown) + QStringLiteral(" more") : QString();
}

} // namespace list

DeckViewModel::DeckViewModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    CoreState& core = coreState(model);
    // A card sent, done or put off anywhere leaves the deck; the minutes of
    // the summary follow the clock.
    for (auto signal : {&CoreState::loopsChanged, &CoreState::nowMinuteChanged})
        connect(&core, signal, this, &DeckViewModel::refresh);
    connect(&listState(model), &ListState::deckChanged, this, &DeckViewModel::refresh);
    refresh();
}

void DeckViewModel::refresh() {
    list::DeckShown shown = list::deckShown(model_);
    // card_ is a QPointer and turns null if the view is destroyed elsewhere. An unchanged snapshot
    // must then still go on, to build the view again; with no card in front, a null view is right.
    if (shown == shown_ && (card_ || !shown.current))
        return;
    // The card in front gets a view of its own; the one before lets go.
    if (shown.current != shown_.current || !card_) {
        // Deleted later, not at once, because QML may still be bound to the old view until
        // changed() makes it read card() again.
        if (card_)
            card_->deleteLater();
        card_ = shown.current ? new LoopCardView(model_, *shown.current, this) : nullptr;
    }
    // Stored only now, as the test above needs the previous id, yet before changed(), as the
    // getters read shown_.
    shown_ = std::move(shown);
    emit changed();
}

LoopCardView* DeckViewModel::card() const { return card_.data(); }

// The snapshot holds just the id of the front card, so each read looks the loop up; one that is
// not found gives an empty title.
QString DeckViewModel::cardTitle() const {
    const Loop* loop = shown_.current ? findLoop(model_, *shown_.current) : nullptr;
    return loop ? loop->displayTitle() : QString();
}

QString DeckViewModel::cardCounterpart() const {
    const Loop* loop = shown_.current ? findLoop(model_, *shown_.current) : nullptr;
    return loop ? loop->counterpartLabel() : QString();
}

QVariantList DeckViewModel::sending() const {
    return list::linesFor(shown_.sending, qsizetype(shown_.sending.size()));
}

QString DeckViewModel::upNextCount() const {
    return shown_.upNext.empty() ? QString() : QString::number(shown_.upNext.size());
}

QVariantList DeckViewModel::upNext() const { return list::linesFor(shown_.upNext, kUpNextLines); }

QString DeckViewModel::upNextMore() const {
    return list::deckMoreLine(qsizetype(shown_.upNext.size()), kUpNextLines);
}

void DeckViewModel::back() { day::endDeck(model_); }

} // namespace brx
