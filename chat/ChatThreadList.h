#pragma once

// The list of earlier chats, the making of the model's one chat hub, and
// deleting every chat at once, as the context index's gate does when it
// turns off.

#include "foundation/Timestamp.h"

#include <QString>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChatHub;
struct ChatScope;
} // namespace brx

namespace brx::chat {

// One row of the list of earlier chats.
struct ChatThreadRow {
    QString id;
    QString title; // "Untitled chat" for an empty title
    QString scope; // the name of what the chat is about
    QString when;  // the time alone for today, else the day's label
    friend bool operator==(const ChatThreadRow&, const ChatThreadRow&) = default;
};

// Every thread of the library, newest first (ties in library order).
std::vector<ChatThreadRow> chatThreadRows(const ChatHub& hub, Timestamp now, const QTimeZone& zone,
                                          const std::function<QString(const ChatScope&)>& scopeTitle,
                                          const std::function<QString(Timestamp)>& dayLabel);

// The hub over "chats.json" in `folder` (none: in memory only), after the
// turns' left-over files there are removed; the "Chat" folder is made.
std::unique_ptr<ChatHub> makeChatHubIn(const std::optional<QString>& folder, std::function<Timestamp()> now);
// The model's hub, in the model's data folder, with the model's callbacks.
std::shared_ptr<ChatHub> makeChatHub(AppModel& model);

// Stops every running turn and deletes every chat and its files from
// `folder` (the app's folder, or none).
void deleteAllChats(ChatHub& hub, const std::optional<QString>& folder);
void deleteAllChats(AppModel& model);
// Closes the chat places, then deletes every chat unless nothing was ever
// stored and no session lives.
void clearChats(AppModel& model);

} // namespace brx::chat
