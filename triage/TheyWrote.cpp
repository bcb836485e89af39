/*
 * Tells the user about cards that came back because someone wrote, merging those that arrive close
 * together into one notification. The group lives in the day state: notifyTheyWrote keeps its
 * still open cards, adds the new ones, stores it again and then posts. One remaining card is
 * posted under its own id, several under a shared banner id worded by theyWroteText. The group is
 * stored before the notifier is looked at, so it grows even when there is none.
 */
#include "triage/TheyWrote.h"
#include "foundation/CountedInOrder.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTypes.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/ModelParts.h"
#include "ui/Notifier.h"

#include <QHash>
#include <QUuid>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {

bool aboutAgentOrMeeting(const QString& id) {
    return id.startsWith(QLatin1String("agent:")) || id.startsWith(QLatin1String("meeting:"));
}

} // namespace

void triage::notifyTheyWrote(AppModel& model, const std::vector<TheyWroteNote>& notes) {
    if (notes.empty())
        return;
    const Timestamp now = coreState(model).exactNow;
    std::optional<TheyWroteTogether>& current = dayState(model).theyWroteTogether;
    std::optional<TheyWroteTogether> earlier;
    // Exactly 60 seconds still counts: after a group at 100, a note at 160 joins it and one at 161
    // starts afresh. It is a copy because the stored group is overwritten below while this one is
    // still read.
    if (current && now.seconds - current->lastAt.seconds <= kTheyWroteWindowSeconds)
        earlier = current;

    // A group can hold many cards of a long list: they are looked up by id
    // once, not by walking the list for each.
    QHash<QString, const Loop*> byId;
    // A lone note with no earlier group needs no lookup, so the walk is skipped.
    if (earlier || notes.size() > 1)
        for (const Loop& loop : coreState(model).loops())
            byId.insert(loop.id, &loop);
    const auto cardOf = [&](const QString& id) { return byId.value(id, nullptr); };
    const auto isNew = [&](const QString& card) {
        return std::ranges::any_of(notes, [&](const TheyWroteNote& n) { return n.card == card; });
    };
    TheyWroteTogether::Pairs all;
    if (earlier)
        for (const TheyWroteTogether::Pair& pair : earlier->cards) {
            const Loop* card = cardOf(pair.card);
            // A card that is in the new notes is dropped here and added below, so it appears once,
            // with its latest writer.
            if (!isNew(pair.card) && card && card->status == Loop::Status::open)
                all.push_back(pair);
        }
    for (const TheyWroteNote& note : notes)
        all.push_back({note.card, note.writer});

    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    // The notes are not empty, so a single entry must be the one note; earlier cards have closed,
    // gone or been this same card.
    if (all.size() == 1) {
        current = TheyWroteTogether{std::nullopt, all, now};
        if (!notifier)
            return;
        const TheyWroteNote& note = notes.front();
        const bool inMeeting = notifier->inMeeting && notifier->inMeeting();
        // During a meeting a single card is posted as news, unless its id marks it as an agent's
        // or a meeting's.
        const Notifier::Weight weight = inMeeting && !aboutAgentOrMeeting(note.card) ? Notifier::Weight::news
                                                                                      : Notifier::Weight::needsYou;
        // Under the card's own id, so a newer notice of the card replaces it.
        notifier->post(note.card, {}, note.title, note.body, weight, NotifierKind::theyWrote, std::nullopt);
        return;
    }

    // An earlier group of one card has no banner yet, so the first real group makes its id here
    // and later growth reuses it.
    const QString banner = earlier && earlier->banner
                               ? *earlier->banner
                               : QLatin1String(LoopIdPrefix::theyWrote) +
                                     QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // A fresh group needs the user, one that already had a banner is news, and one that grew out
    // of a single card's notice is posted as again.
    const Notifier::Weight weight = !earlier         ? Notifier::Weight::needsYou
                                    : earlier->banner ? Notifier::Weight::news
                                                      : Notifier::Weight::again;
    // The window restarts with each growth: notes at 0, 50 and 100 seconds form one group.
    current = TheyWroteTogether{banner, all, now};

    std::vector<QString> cards;
    std::vector<QString> writers;
    std::vector<QString> asks;
    for (const TheyWroteTogether::Pair& pair : all) {
        cards.push_back(pair.card);
        writers.push_back(pair.writer);
        const Loop* card = cardOf(pair.card);
        // A card that can't be found still gets an empty entry, which theyWroteText leaves out of
        // the body.
        asks.push_back(card ? shortenAsk(askText(*card), card->counterpart) : QString());
    }
    if (!notifier)
        return;
    const TheyWroteText text = theyWroteText(writers, asks);
    notifier->post(banner, cards, text.title, text.body, weight, NotifierKind::theyWrote, std::nullopt);
}

triage::TheyWroteText triage::theyWroteText(const std::vector<QString>& writers, const std::vector<QString>& asks) {
    const std::vector<std::pair<QString, int>> counted = countedInOrder(writers); // distinct writers, first seen first
    TheyWroteText text;
    // Without writers the title stays empty, as there is no leader to read.
    if (!counted.empty()) {
        // max_element keeps the first of equals: a tie goes to the earliest.
        const auto lead = std::ranges::max_element(counted, {}, &std::pair<QString, int>::second);
        const std::size_t others = counted.size() - 1;
        text.title = lead->first;
        // The leader needn't be first: Bob, Ann, Ann gives "Ann and Bob wrote". Four different
        // writers give "Ann and 3 others wrote".
        if (others == 1)
            text.title += QStringLiteral(" and ") + (lead == counted.begin() ? counted[1] : counted[0]).first;
        else if (others >= 2)
            text.title += QStringLiteral(" and %1 others").arg(others);
        text.title += QStringLiteral(" wrote");
    }
    std::vector<QString> named;
    std::ranges::copy_if(asks, std::back_inserter(named), [](const QString& a) { return !a.isEmpty(); });
    text.body = QStringLiteral("Back on your list: ");
    switch (named.size()) {
    // With no asks to name, the number is that of the writers' entries, repeats included, which is
    // one per card.
    case 0: text.body += QStringLiteral("%1 things").arg(writers.size()); break;
    case 1: text.body += named[0]; break;
    case 2: text.body += named[0] + QStringLiteral(" and ") + named[1]; break;
    default:
        // Five non-empty asks give "a, b and 3 more".
        text.body += named[0] + QStringLiteral(", ") + named[1] + QStringLiteral(" and %1 more").arg(named.size() - 2);
    }
    return text;
}

} // namespace brx
