#include "capture/QuickFirstCard.h"

#include "foundation/Text.h"
#include "model/BracketedPhrase.h"

namespace brx::capture {

std::optional<Loop> pickQuickFirstCard(const std::vector<Loop>& cards) {
    for (const Loop& card : cards) {
        if (card.kind != Loop::Kind::reply || card.isDemo || card.newToYou.value_or(false))
            continue;
        if (!card.draft || trimmedText(*card.draft).isEmpty())
            continue;
        if (firstBracketedPhrase(*card.draft, card.modelDraft, {}))
            continue;
        return card;
    }
    return std::nullopt;
}

} // namespace brx::capture
