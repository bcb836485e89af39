/*
 * Turns a card's draft into a fact that can travel between computers and writes a received one
 * back into a card. It also maps the shared id sets to their wire names and back through one
 * table, so both directions agree. draftFactOf and applyDraftFact carry the same fields apart from
 * answers, so a field added to one is lost unless the other gets it too.
 */
#include "model/records/GraphOneList.h"

#include "foundation/CodecImpl.h"
#include "model/Loop.h"

namespace brx {

BRX_RECORD_IMPL(DraftStanceFact, BRX_DRAFTSTANCEFACT_FIELDS)
BRX_RECORD_IMPL(DraftFact, BRX_DRAFTFACT_FIELDS)
BRX_RECORD_IMPL(GoogleScanState, BRX_GOOGLESCANSTATE_FIELDS)
BRX_RECORD_IMPL(GranolaScanState, BRX_GRANOLASCANSTATE_FIELDS)

namespace {

struct NamedSet {
    ReadSet set;
    QLatin1StringView name;
};

// A set without a row here gets an empty name and cannot be found by name, so a new ReadSet value
// needs one.
constexpr NamedSet kNames[] = {
    {ReadSet::mail, QLatin1StringView("mail")},
    {ReadSet::brenvixSent, QLatin1StringView("brenvix-sent")},
    {ReadSet::promiseMail, QLatin1StringView("promise-mail")},
    {ReadSet::answerMail, QLatin1StringView("answer-mail")},
    {ReadSet::recaps, QLatin1StringView("recaps")},
    {ReadSet::settled, QLatin1StringView("settled")},
    {ReadSet::lookedBack, QLatin1StringView("looked-back")},
    {ReadSet::slackThread, QLatin1StringView("slack-thread")},
};

} // namespace

QString readSetName(ReadSet set) {
    for (const NamedSet& n : kNames)
        if (n.set == set)
            return n.name;
    return {};
}

std::optional<ReadSet> readSetNamed(QStringView name) {
    for (const NamedSet& n : kNames)
        if (name == n.name)
            return n.set;
    return std::nullopt;
}

// Gmail wins when a card has both references.
std::optional<QString> draftAnswers(const Loop& card) {
    if (card.gmail)
        return card.gmail->messageId;
    if (card.slack)
        return card.slack->ts;
    return std::nullopt;
}

std::optional<DraftFact> draftFactOf(const Loop& card) {
    // This check also guards the dereferences of card.draft below.
    if (card.status != LoopStatus::open || !card.draft || card.draft->isEmpty())
        return std::nullopt;
    DraftFact fact;
    fact.draft = *card.draft;
    fact.originalDraft = card.originalDraft;
    fact.modelDraft = card.modelDraft;
    fact.draftEditedAt = card.draftEditedAt;
    fact.droppedRecipients = card.droppedRecipients;
    fact.answers = draftAnswers(card);
    fact.timesOffered = card.timesOffered;
    fact.offeredSlots = card.offeredSlots;
    // The stance travels only while it was made for the draft the card holds.
    if (card.stance && card.stance->draft == *card.draft)
        fact.stance = DraftStanceFact{card.stance->text, card.stance->commits};
    return fact;
}

// The card's status is not checked, so choosing a suitable card is up to the caller.
void applyDraftFact(Loop& card, const DraftFact& fact) {
    card.draft = fact.draft;
    card.originalDraft = fact.originalDraft;
    card.modelDraft = fact.modelDraft;
    card.draftEditedAt = fact.draftEditedAt;
    card.timesOffered = fact.timesOffered;
    card.offeredSlots = fact.offeredSlots;
    // Unlike the fields above, absence here means keep what the card has.
    if (fact.droppedRecipients)
        card.droppedRecipients = fact.droppedRecipients;
    // The stance is tied to the draft just written, so a later draftFactOf finds them matching and
    // sends it on. An older stance left in place for a different draft fails that match and stays
    // behind.
    if (fact.stance)
        card.stance = Stance{fact.stance->text, fact.stance->commits, fact.draft, std::nullopt};
}

} // namespace brx
