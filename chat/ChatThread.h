#pragma once

// One saved conversation of the chat library.

#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

// Still missing: the rest of a saved chat (its messages, the model it ran
// on, its attachments and its place in the library); only what the library's
// list of recent threads reads is here.
struct ChatThread {
    QString id;
    QString title;
    Timestamp createdAt;
    // The last time the thread changed.
    Timestamp updatedAt;
    friend bool operator==(const ChatThread&, const ChatThread&) = default;
};

} // namespace brx
