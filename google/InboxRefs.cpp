/*
 * Filters lists of message references for a mail pass and words the count of waiting items. Both
 * filters copy the references they keep, preserve their order and leave the input untouched.
 */
#include "google/InboxRefs.h"

#include "foundation/Codec.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "ui/ShowMainWindow.h"
#include <vector>

namespace brx {

std::vector<GmailClient::MessageRef>
list::unprocessedMessageRefs(const AppModel& model, const std::vector<GmailClient::MessageRef>& refs) {
    std::vector<GmailClient::MessageRef> out;
    // processedIDs also holds "star:" keys; a bare message id does not match those, so a recorded
    // star alone doesn't hide a message.
    for (const GmailClient::MessageRef& ref : refs)
        if (!sourcesState(model).processedIDs.contains(ref.id)) out.push_back(ref);
    return out;
}

std::vector<GmailClient::MessageRef>
list::messageRefsOutside(const std::vector<GmailClient::MessageRef>& refs, const TextSet& ids) {
    std::vector<GmailClient::MessageRef> out;
    for (const GmailClient::MessageRef& ref : refs)
        if (!ids.contains(ref.id))
            out.push_back(ref);
    return out;
}

QString list::needsYouSentence(qint64 count) {
    if (count == 0)
        return QStringLiteral("Nothing needs you right now.");
    if (count == 1)
        return QStringLiteral("1 thing needs you.");
    return QString::number(count) + QStringLiteral(" things need you.");
}

} // namespace brx
