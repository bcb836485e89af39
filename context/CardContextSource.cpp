/*
 * Answers searches and reads from the cards it was built with, with no request and no wait. A
 * search filters the cards, sorts and cuts what is left, and then builds items whose ref carries
 * the card's id. A read takes that id back out of the ref, finds the card again and returns a
 * window of its text. Both take the title from cardTitle, so an item and its body are named alike.
 */
#include "context/CardContextSource.h"

#include "foundation/Enum.h"
#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "model/LoopProperties.h"

#include <QStringList>
#include <algorithm>

namespace brx {

namespace {

// A blank counterpart leaves the name unset instead of giving an empty one. The email is
// lowercased here, so the scope check and the item's participants see the same form.
ContextParticipant counterpartOf(const Loop& card) {
    ContextParticipant p;
    if (!card.counterpart.trimmed().isEmpty()) p.name = card.counterpart;
    if (card.counterpartEmail) p.email = lowercased(*card.counterpartEmail);
    return p;
}

// For these sources the counterpart is not listed as a participant of the item.
bool fromCodingAgent(const Loop& card) {
    return card.source == Loop::Source::claudeCode || card.source == Loop::Source::codex ||
           card.source == Loop::Source::cursor;
}

} // namespace

QString CardsContextSource::cardTitle(const Loop& card) {
    if (card.source == Loop::Source::slack) return QStringLiteral("Slack message from ") + card.counterpart;
    return card.title;
}

std::vector<ContextItem> CardsContextSource::items(const ContextQuery& query) const {
    std::vector<const Loop*> kept;
    for (const Loop& card : cards_) {
        if (card.isDemo) continue;
        // The range takes in its start and leaves out its end: with after 10:00 and before 11:00,
        // a card of 10:00 is kept and one of 11:00 is not.
        if (query.after && card.receivedAt < *query.after) continue;
        if (query.before && !(card.receivedAt < *query.before)) continue;
        if (query.scope && !query.scope->matches({counterpartOf(card)})) continue;
        // The text is matched against all these fields joined by spaces; a missing email or gist
        // adds an empty string.
        const QStringList haystack{card.title, card.counterpart, card.counterpartEmail.value_or(QString()),
                                   card.gist.value_or(QString()), card.why};
        if (!query.matchesText(haystack.join(u' '))) continue;
        // Pointers into cards_ save copying cards that the limit may cut; they hold because cards_
        // does not change in this const method.
        kept.push_back(&card);
    }
    // Stable, so cards received at the same moment keep their order in cards_.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Loop* a, const Loop* b) { return a->receivedAt > b->receivedAt; });
    // A negative limit counts as 0. Cast directly, -1 would become a huge size and nothing would
    // be cut.
    if (kept.size() > std::size_t(std::max(query.limit, 0))) kept.resize(std::size_t(std::max(query.limit, 0)));
    std::vector<ContextItem> items;
    for (const Loop* card : kept) {
        ContextRef ref;
        ref.loop = card->id;
        ContextItem item;
        item.key = QStringLiteral("card:") + card->id;
        item.source = ContextItem::Source::card;
        item.ref = ref.json();
        item.at = card->receivedAt;
        item.title = cardTitle(*card);
        // Without a gist the reason stands in, except for Slack cards, whose gist stays empty. A
        // gist that is set but blank still wins over the reason.
        const QString gist =
            card->gist ? *card->gist : (card->source == Loop::Source::slack ? QString() : card->why);
        item.gist = gist.trimmed();
        if (!fromCodingAgent(*card)) item.participants = {counterpartOf(*card)};
        // The gist is flagged only when the card has its own; a reason standing in for it is not.
        item.brenvixWrote.rawValue =
            card->gist ? ContextItem::Texts::title | ContextItem::Texts::gist : ContextItem::Texts::title;
        items.push_back(std::move(item));
    }
    return items;
}

ContextSource::Result<std::vector<ContextItem>> CardsContextSource::search(ContextQuery query, CancelToken) const {
    co_return items(query);
}

QString CardsContextSource::cardText(const Loop& card, const QLocale& locale, const QTimeZone& zone) {
    QStringList lines;
    lines << cardTitle(card) + QStringLiteral(" (") + sourceDisplayName(card.source) + QStringLiteral(", ") +
                 enumText(card.kind) + QStringLiteral(", ") + enumText(card.status) + u')';
    QString with = QStringLiteral("With: ") + card.counterpart;
    if (card.counterpartEmail) with += QStringLiteral(" <") + *card.counterpartEmail + u'>';
    lines << with;
    lines << QStringLiteral("Since: ") + zonedSkeletonText(card.receivedAt, QStringLiteral("yMMMdjmm"), locale, zone);
    if (card.gist && !card.gist->trimmed().isEmpty())
        lines << QStringLiteral("Brenvix's summary: ") + card.gist->trimmed();
    if (!card.why.trimmed().isEmpty()) lines << QStringLiteral("Why it's on the list: ") + card.why.trimmed();
    // The heading's leading newline, added to the one from the join, leaves a blank line before
    // the message.
    if (card.message && !card.message->trimmed().isEmpty())
        lines << QStringLiteral("\nThe message:\n") + card.message->trimmed();
    return lines.join(u'\n');
}

ContextSource::Result<ContextBody> CardsContextSource::read(ContextRef ref, qint64 limit, qint64 offset,
                                                            CancelToken) const {
    // A ref without a card id and an id that no card has give the same answer, notFound.
    if (!ref.loop) co_return std::unexpected(ContextSourceProblem::notFound());
    const auto found =
        std::find_if(cards_.begin(), cards_.end(), [&](const Loop& card) { return card.id == *ref.loop; });
    if (found == cards_.end()) co_return std::unexpected(ContextSourceProblem::notFound());
    co_return context::bodyWindow(ContextItem::Source::card, cardTitle(*found), found->receivedAt,
                                  cardText(*found, QLocale(), systemZone()), limit, offset);
}

} // namespace brx
