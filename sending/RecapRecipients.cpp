/*
 * Words a recap card's title from its recipients and Slack post, and moves a left-off person back
 * among the recipients, remaking the title in the same change.
 */
#include "sending/RecapRecipients.h"

#include "foundation/Text.h"
#include "sending/RecapClose.h"
#include "model/AppModel.h"
#include "model/Loop.h"

#include <algorithm>

namespace brx::meetings {

QString recapTitle(const RecapRef& recap) {
    const bool postWithChannel = recap.slack && recap.slack->channel && !recap.slack->channel->isEmpty();
    const QString place =
        recap.slack && recap.slack->place && !recap.slack->place->isEmpty() ? *recap.slack->place : QStringLiteral("Slack");
    if (recap.to.empty()) {
        // Left-off people matter only without a channel to post in; with one, the title names the
        // post instead.
        if (recap.leftOff && !recap.leftOff->empty() && !postWithChannel)
            return QStringLiteral("Send a recap of ") + recap.meeting;
        return QStringLiteral("Post a recap in ") + place;
    }
    if (recap.emailSent != true)
        return QStringLiteral("Send a recap to ") + recapRecipientNames(recap.to);
    return QStringLiteral("Post a recap in ") + place;
}

void addRecapRecipient(AppModel& model, const QString& email, const QString& id) {
    const Loop* stored = model.findLoop(id);
    if (!stored || !stored->recap || !stored->recap->leftOff)
        return;
    const QString target = lowercased(email);
    const auto same = [&](const RecapRef::Recipient& r) { return lowercased(r.email) == target; };
    const RecapRef::RecipientList& leftOff = *stored->recap->leftOff;
    const auto found = std::ranges::find_if(leftOff, same);
    if (found == leftOff.end())
        return;
    // Copied out because found points into the stored list that the change below erases from.
    const RecapRef::Recipient person = *found;
    // The change relies on the checks above for both the recap and its leftOff list being there.
    model.changeLoop(id, [&](Loop& l) {
        RecapRef& recap = *l.recap;
        std::erase_if(*recap.leftOff, same);
        if (recap.leftOff->empty())
            recap.leftOff.reset();
        if (std::ranges::none_of(recap.to, same))
            recap.to.push_back(person);
        // Made last, from the updated lists: a card with no recipients goes from "Send a recap of"
        // its meeting to "Send a recap to" the person.
        l.title = recapTitle(recap);
    });
}

} // namespace brx::meetings
