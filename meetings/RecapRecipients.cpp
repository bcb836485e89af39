#include "meetings/RecapRecipients.h"

#include "foundation/Text.h"
#include "google/FirstName.h"
#include "model/AppModel.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"

#include <algorithm>

namespace brx::meetings {

QString recapNames(const RecapRef::RecipientList& recipients) {
    TextList names;
    for (const RecapRef::Recipient& r : recipients) {
        const QString name = firstName(r.name, r.email);
        names.push_back(name.isEmpty() ? r.email : name);
    }
    if (names.size() < 4)
        return names.empty() ? QString() : localeAndList(names);
    return names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(" and ") + QString::number(names.size() - 2) +
           QStringLiteral(" more");
}

QString recapTitle(const RecapRef& recap) {
    const bool postWithChannel = recap.slack && recap.slack->channel && !recap.slack->channel->isEmpty();
    const QString place =
        recap.slack && recap.slack->place && !recap.slack->place->isEmpty() ? *recap.slack->place : QStringLiteral("Slack");
    if (recap.to.empty()) {
        if (recap.leftOff && !recap.leftOff->empty() && !postWithChannel)
            return QStringLiteral("Send a recap of ") + recap.meeting;
        return QStringLiteral("Post a recap in ") + place;
    }
    if (recap.emailSent != true)
        return QStringLiteral("Send a recap to ") + recapNames(recap.to);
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
    const RecapRef::Recipient person = *found;
    model.changeLoop(id, [&](Loop& l) {
        RecapRef& recap = *l.recap;
        std::erase_if(*recap.leftOff, same);
        if (recap.leftOff->empty())
            recap.leftOff.reset();
        if (std::ranges::none_of(recap.to, same))
            recap.to.push_back(person);
        l.title = recapTitle(recap);
    });
}

} // namespace brx::meetings
