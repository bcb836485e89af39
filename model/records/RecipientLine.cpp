/*
 * Words a draft's recipients as one line, choosing by channel first and then by how much is known
 * or how many there are.
 */
#include "model/records/RecipientLine.h"

#include "model/DayTextFormat.h"
#include "model/records/AgentDraft.h"

#include <QStringList>

namespace brx {
namespace {

QString shownName(const AgentDraft::Recipient& r) { return r.name.isEmpty() ? r.email : r.name; }

} // namespace

QString recipientLine(const AgentDraft& draft) {
    if (draft.via == AgentDraft::Via::slack) {
        // A person wins over a place when the draft carries both.
        if (draft.slackPerson) return *draft.slackPerson;
        if (draft.slack) return draft.slack->place;
        return QStringLiteral("Slack");
    }
    if (draft.to.empty()) return {};
    // The first recipient is named and the rest counted, so three give "Ana and 2 others".
    if (draft.to.size() >= 3)
        return shownName(draft.to.front()) + QStringLiteral(" and ") + QString::number(draft.to.size() - 1) +
               QStringLiteral(" others");
    QStringList names;
    for (const AgentDraft::Recipient& r : draft.to)
        names << shownName(r);
    return localeAndList(names);
}

} // namespace brx
