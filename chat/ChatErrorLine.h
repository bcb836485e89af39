#pragma once

// The line under an answer that failed: its symbol, the failure's sentence
// and the one way out that fits it, if any.

#include "chat/ChatFailure.h"

#include <QString>
#include <optional>

namespace brx::chat {

struct ChatErrorLine {
    enum class Action { none, openSettings, askOther, retry };
    QString symbol;   // "stop.circle" for a stop, else "exclamationmark.circle"
    bool soft = false; // drawn in the soft ink, not the warning colour
    QString sentence;
    Action action = Action::none;
    QString buttonTitle;
    QString buttonHelp;
    friend bool operator==(const ChatErrorLine&, const ChatErrorLine&) = default;
};

// `retry`: the pane offers to ask again; `other`: the agent it offers to ask
// instead. A button whose action is not offered is left out.
ChatErrorLine chatErrorLine(const ChatFailure& failure, bool retry, std::optional<ChatAgent> other);

} // namespace brx::chat
