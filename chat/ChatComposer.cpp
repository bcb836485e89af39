/*
 * Answers the question box's and agent picker's decisions from plain values, keeping no state and
 * changing nothing, so the caller carries out the result. Key presses become one of four outcomes,
 * and whether a send goes through is a separate question for canSendDraft. pickerRow builds on
 * pickerDetail for its text but judges by itself whether the agent can be chosen.
 */
#include "chat/ChatComposer.h"

namespace brx::chat {

ComposerKey composerKey(int key, Qt::KeyboardModifiers modifiers, const QString& draft, bool running) {
    (void)running; // the send action itself does nothing while an answer runs
    // Only Shift and Alt matter here; Return with Control still sends.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return modifiers & (Qt::ShiftModifier | Qt::AltModifier) ? ComposerKey::newline : ComposerKey::send;
    // A draft of spaces is not empty, so Escape is passed on, even though canSendDraft would
    // refuse it.
    if (key == Qt::Key_Escape) return draft.isEmpty() ? ComposerKey::leave : ComposerKey::pass;
    return ComposerKey::pass;
}

bool canSendDraft(const QString& draft, bool running) { return !running && !draft.trimmed().isEmpty(); }

// With a content of 1000 and a view of 400, an offset of 576 counts as pinned and 575 doesn't.
// Content that fits the view is pinned from offset 0.
bool pinnedAfterScroll(double offset, double container, double content) {
    return offset + container >= content - kPinnedSlack;
}

bool giveBackFocus(bool hadFocus, bool otherControlFocused) { return hadFocus && !otherControlFocused; }

QString pickerDetail(ChatAgent agent, std::optional<ChatAgentReadiness> readiness) {
    switch (readiness.value_or(ChatAgentReadiness::ready)) {
    case ChatAgentReadiness::ready:
        switch (agent) {
        case ChatAgent::claudeCode:
        case ChatAgent::codex: return QStringLiteral("Searches your mail, calendar, Slack and notes");
        case ChatAgent::grok: return QStringLiteral("Answers from your list and today, sent to xAI");
        case ChatAgent::antigravity:
            return QStringLiteral("Answers from your list and today, sent to Google. Not verified to have no tools.");
        }
        break;
    case ChatAgentReadiness::notInstalled: return QStringLiteral("Not on this computer");
    case ChatAgentReadiness::signedOut:
        switch (agent) {
        case ChatAgent::claudeCode: return QStringLiteral("Not signed in. Run claude in a terminal to sign in.");
        case ChatAgent::codex: return QStringLiteral("Not signed in. Run codex login in a terminal.");
        case ChatAgent::grok: return QStringLiteral("Not signed in. Run grok login in a terminal.");
        case ChatAgent::antigravity: return QStringLiteral("Not signed in. Run agy in a terminal to sign in.");
        }
        break;
    }
    return {};
}

ChatPickerRow pickerRow(ChatAgent agent, std::optional<ChatAgentReadiness> readiness, ChatAgent current) {
    ChatPickerRow row;
    row.agent = agent;
    row.name = chatAgentName(agent);
    row.detail = pickerDetail(agent, readiness);
    row.current = agent == current;
    // An unknown readiness is not equal to ready, so a snapshot agent can show the ready text and
    // still not be selectable.
    row.selectable = readiness == ChatAgentReadiness::ready || !answersFromSnapshot(agent);
    // Dimmed no further than its texts still read at 3:1.
    row.opacity = row.selectable ? 1 : 0.7;
    row.spoken = row.name + QStringLiteral(", ") + row.detail;
    return row;
}

bool compactNewChatShown(bool hasMessages, bool running) { return hasMessages && !running; }

} // namespace brx::chat
