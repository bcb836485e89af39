#include "google/UnfilledPlaceholder.h"

#include "model/BracketedPhrase.h"

namespace brx {

std::optional<QString> google::unfilledPlaceholder(const AppModel&, const Loop& item) {
    // The model's own text: the draft as written by the model, or what it was
    // before the user's edits.
    std::optional<QString> own;
    if (!item.draftEditedAt)
        own = item.draft;
    else
        own = item.modelDraft ? item.modelDraft : item.originalDraft;
    // The texts the card came with: a bracketed phrase in them is theirs.
    TextList cardTexts{item.title};
    for (const std::optional<QString>& text : {item.preview, item.message})
        if (text)
            cardTexts.push_back(*text);
    if (item.recap)
        cardTexts.push_back(item.recap->meeting);
    if (item.gmail)
        cardTexts.push_back(item.gmail->subject);
    return firstBracketedPhrase(item.draft.value_or(QString()), own.value_or(QString()), cardTexts);
}

} // namespace brx
