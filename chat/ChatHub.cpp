/*
 * Remembers sessions without keeping them alive, and signals changes of the open places and of the
 * session generation.
 */
#include "chat/ChatHub.h"

namespace brx {

ChatHub::ChatHub(std::unique_ptr<chat::ChatLibrary> library, QObject* parent)
    : QObject(parent), library_(std::move(library)) {}

void ChatHub::noteMade(const std::shared_ptr<ChatSessionHandle>& session) {
    // Pruning here keeps the list from growing with every session ever made.
    std::erase_if(made, [](const std::weak_ptr<ChatSessionHandle>& s) { return s.expired(); });
    made.push_back(session);
}

std::vector<std::shared_ptr<ChatSessionHandle>> ChatHub::liveSessions() const {
    std::vector<std::shared_ptr<ChatSessionHandle>> live;
    for (const std::weak_ptr<ChatSessionHandle>& s : made)
        if (std::shared_ptr<ChatSessionHandle> session = s.lock()) live.push_back(std::move(session));
    return live;
}

void ChatHub::bumpGeneration() {
    ++generation_;
    emit generationChanged();
}

// flag must be one of the hub's own members; the signal says only that some place changed.
void ChatHub::setPlaceOpen(bool& flag, bool open) {
    if (flag == open) return;
    flag = open;
    emit placesChanged();
}

void ChatHub::closePlaces() {
    // Read before the reset, which would otherwise always leave nothing to report.
    const bool open = todayExpanded || todaySheet || meetingExpanded || meetingSheet ||
                      !(bookScope == ChatScope::everything());
    todayExpanded = todaySheet = meetingExpanded = meetingSheet = false;
    bookScope = ChatScope::everything();
    if (open) emit placesChanged();
}

} // namespace brx
