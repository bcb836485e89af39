/*
 * Helpers that tie hot keys to the model, filter message refs and word a count. One hot key closes
 * the overlays before it shows the next waiting agent and the main window; the other passes press
 * and release to the shared AskAnywhere. The filters return copies in the given order and change
 * no state.
 */
#include "model/AppModel.h"
#include "model/SourcesState.h"

#include "capture/AskAnywhere.h"
#include "shell/ShowMainWindow.h"

namespace brx {

void AppModel::nextAgentFromHotKey() {
    closeAllOverlays();
    showNextWaitingAgent();
    showMainWindow();
}

void AppModel::askFromHotKey(bool down) {
    if (down)
        AskAnywhere::shared().keyDown(*this);
    else
        AskAnywhere::shared().keyUp();
}

std::vector<GmailClient::MessageRef>
AppModel::unprocessedMessageRefs(const std::vector<GmailClient::MessageRef>& refs) const {
    // Membership is read at each call: rejudgeAfterModelPause takes ids out of processedIDs, and
    // those refs then pass here again.
    std::vector<GmailClient::MessageRef> out;
    for (const GmailClient::MessageRef& ref : refs)
        if (!sources().processedIDs.contains(ref.id))
            out.push_back(ref);
    return out;
}

std::vector<GmailClient::MessageRef> AppModel::messageRefsOutside(const std::vector<GmailClient::MessageRef>& refs,
                                                                  const TextSet& ids) {
    std::vector<GmailClient::MessageRef> out;
    for (const GmailClient::MessageRef& ref : refs)
        if (!ids.contains(ref.id))
            out.push_back(ref);
    return out;
}

QString AppModel::needsYouSentence(qint64 count) {
    if (count == 0)
        return QStringLiteral("Nothing needs you right now.");
    if (count == 1)
        return QStringLiteral("1 thing needs you.");
    return QString::number(count) + QStringLiteral(" things need you.");
}

} // namespace brx
