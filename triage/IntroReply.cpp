/*
 * Decides whether a card's reply answers an introduction and names the people it reaches.
 * `introducedNames` uses `isIntroReply` as its gate, then resolves the recipients again and lists
 * To before Cc.
 */
#include "triage/IntroReply.h"

#include "ai/DraftingBlocks.h"
#include "model/records/RecipientName.h"
#include "model/AppModel.h"
#include "model/Loop.h"
#include "sending/ReplyRecipients.h"

#include <QLocale>

namespace brx {

bool isIntroReply(const Loop& loop, const AppModel& model) {
    // An absent `bccSender` fails here just as false does.
    if (loop.kind != Loop::Kind::reply || loop.bccSender != true || !loop.gmail) return false;
    if (loop.gmail->replyTo.contains(QLatin1Char(','))) return false;
    const ReplyRecipients r = replyRecipients(loop, false, model);
    return !r.to.empty() || !r.cc.empty();
}

std::optional<QString> introducedNames(const Loop& loop, const AppModel& model) {
    if (!isIntroReply(loop, model)) return std::nullopt;
    // The shared pointer is held until the function returns, since `names` is only a reference
    // into its table.
    const std::shared_ptr<const TextMap<QString>> namesHeld = model.displayNamesByAddressTable();
    const TextMap<QString>& names = *namesHeld;
    const ReplyRecipients r = replyRecipients(loop, false, model);
    TextList people;
    for (const auto* line : {&r.to, &r.cc})
        for (const EmailAddress& person : *line)
            people.push_back(recipientName(person.name, person.email, {}, names).value_or(person.email));
    return drafting::andList(people, QLocale());
}

} // namespace brx
