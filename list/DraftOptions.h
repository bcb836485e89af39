#pragma once

// The one-click rewrites offered under a card's draft ("Shorter", "Say
// no" ...): what each chip says, what the AI is told to do with the draft,
// and when the row is offered at all.

#include "foundation/Timestamp.h"

#include <QString>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

struct DraftOption {
    // The chip's words, which also name the option.
    QString title;
    // What the AI is told to do with the draft.
    QString instruction;
    // The chip's help text.
    QString help;
    friend bool operator==(const DraftOption&, const DraftOption&) = default;
};

// The options for `loop` at `now`: "Note the delay" first once the item
// came two whole days (86400-second units, cut toward zero) or more before
// `now`, then always "Shorter", "Say no" and "Not now".
std::vector<DraftOption> draftOptions(const Loop& loop, Timestamp now);

// Whether the card offers the options under its draft: an open reply that
// does not answer a no-reply address, while the AI can write (a drafter can
// be made).
bool offersDraftOptions(const Loop& loop, const AppModel& model);

// The chip `title` was pressed on the card `id`: the AI rewrites the draft
// along the option's instruction. Nothing while the draft is being rewritten
// or when the card offers no such option now.
void pressDraftOption(AppModel& model, const QString& id, const QString& title);

} // namespace list
} // namespace brx
