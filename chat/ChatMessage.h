#pragma once

// One message of a chat thread, as a turn's prompt reads it.

#include <QString>
#include <QStringList>

namespace brx {

// Still missing: the rest of a saved message (its id, time, tool activity
// and failure).
struct ChatMessage {
    enum class Role { user, assistant };
    Role role = Role::user;
    QString text;
    QStringList citedItemKeys;
    friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

} // namespace brx
