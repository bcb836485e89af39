/*
 * Maps a failure to the symbol, sentence and button shown for it. The sentence and symbol are set
 * for each failure, while the button depends on its kind and on what the caller can offer.
 */
#include "chat/ChatErrorLine.h"

namespace brx::chat {

ChatErrorLine chatErrorLine(const ChatFailure& failure, bool retry, std::optional<ChatAgent> other) {
    ChatErrorLine line;
    line.sentence = failure.message();
    const bool stopped = failure.kind == ChatFailure::Case::cancelled;
    line.symbol = stopped ? QStringLiteral("stop.circle") : QStringLiteral("exclamationmark.circle");
    line.soft = stopped;
    // A case that breaks early leaves the action at none and both button texts empty. For example,
    // a usage limit without another agent gets no button, even when retry is true, since retry is
    // looked at only for the four kinds further down.
    switch (failure.kind) {
    case ChatFailure::Case::notInstalled:
        line.action = ChatErrorLine::Action::openSettings;
        line.buttonTitle = QStringLiteral("Open Settings");
        line.buttonHelp = QStringLiteral("Settings → Agents picks the coding agent the chat runs on");
        break;
    case ChatFailure::Case::usageLimit:
        if (!other) break;
        line.action = ChatErrorLine::Action::askOther;
        line.buttonTitle = QStringLiteral("Ask ") + chatAgentName(*other);
        line.buttonHelp = QStringLiteral("Ask ") + chatAgentName(*other) + QStringLiteral(" the same question, in a new chat");
        break;
    case ChatFailure::Case::notSignedIn:
    case ChatFailure::Case::brenvixUnreachable:
    case ChatFailure::Case::agentError:
    case ChatFailure::Case::timedOut:
        if (!retry) break;
        line.action = ChatErrorLine::Action::retry;
        line.buttonTitle = QStringLiteral("Try again");
        line.buttonHelp = QStringLiteral("Ask the same question again");
        break;
    case ChatFailure::Case::cancelled: break;
    }
    return line;
}

} // namespace brx::chat
