/*
 * Chooses the first card whose drafted reply is ready to show and holds the values a view needs to
 * draw it. pickQuickFirstCard filters the cards in their given order, and QuickFirstCardModel
 * reads one card once, as it is built. Later changes to that card do not reach an existing model.
 */
#include "capture/QuickFirstCard.h"

#include "ai/StanceReadYes.h"
#include "foundation/Text.h"
#include "card/ItemReasons.h"
#include "model/BracketedPhrase.h"
#include "model/records/Stance.h"
#include "ui/SourceLogos.h"

namespace brx::capture {

std::optional<Loop> pickQuickFirstCard(const std::vector<Loop>& cards) {
    for (const Loop& card : cards) {
        // An unset newToYou counts as false, so such a card stays eligible.
        if (card.kind != Loop::Kind::reply || card.isDemo || card.newToYou.value_or(false))
            continue;
        if (!card.draft || trimmedText(*card.draft).isEmpty())
            continue;
        // A draft in which a bracketed phrase is found is passed over, and the search goes on to
        // the next card.
        if (firstBracketedPhrase(*card.draft, card.modelDraft, {}))
            continue;
        return card;
    }
    return std::nullopt;
}

// A card without a logo, reason or stance is accepted: the reason becomes an empty string, and the
// logo and stance fields keep their initial values.
QuickFirstCardModel::QuickFirstCardModel(const AppModel& model, const Loop& loop, QObject* parent)
    : QObject(parent), counterpart_(loop.counterpart), title_(loop.displayTitle()), draft_(loop.draft) {
    if (const std::optional<LogoAsset> logo = logoAsset(loop)) {
        logo_ = logo->asset;
        logoInk_ = logo->ink;
    }
    reasonLine_ = list::reasonLine(model, loop).value_or(QString());
    if (const std::optional<Stance> stance = currentStance(loop)) {
        stance_ = stance->text;
        stanceCommits_ = stance->commits;
    }
}

QString QuickFirstCardModel::draftLabel() const { return QStringLiteral("The reply Brenvix wrote: ") + draft(); }

QVariantMap QuickFirstCardModel::layout() {
    return {
        {QStringLiteral("spacing"), 10},      {QStringLiteral("padding"), 14},
        {QStringLiteral("radius"), 14},       {QStringLiteral("headSpacing"), 10},
        {QStringLiteral("logoSize"), 30},     {QStringLiteral("lineSpacing"), 2},
        {QStringLiteral("whoSize"), 13.5},    {QStringLiteral("titleSize"), 13},
        {QStringLiteral("titleLines"), 2},    {QStringLiteral("reasonSize"), 12.5},
        {QStringLiteral("draftSize"), 13},    {QStringLiteral("draftLines"), 5},
        {QStringLiteral("draftPadding"), 12}, {QStringLiteral("draftWash"), 0.12},
        {QStringLiteral("stanceSize"), 12.5},
    };
}

} // namespace brx::capture
