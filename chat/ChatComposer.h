#pragma once

// The decisions of the chat's question box and transcript that need no
// window: what a key press in the box does, whether the transcript follows
// the newest text after the user scrolled, whether the box takes the focus
// back when an answer ends, and the agent picker's rows.

#include "chat/ChatAgentChoice.h"
#include "model/records/ChatAgent.h"

#include <QString>
#include <Qt>
#include <optional>
#include <vector>

namespace brx::chat {

enum class ComposerKey {
    send,    // the send action runs (it does nothing while an answer runs or the box is blank)
    newline, // a line break goes at the end of the draft
    pass,    // the key goes on to the rest of the window
    leave,   // the box gives up the focus and the place's leave runs
};
// Return sends, with Shift or Alt it adds a line break; both are consumed.
// Escape is passed on while the draft holds anything, else it leaves.
ComposerKey composerKey(int key, Qt::KeyboardModifiers modifiers, const QString& draft, bool running);

// Whether the draft may be sent: something but blanks and line breaks, and
// no answer running.
bool canSendDraft(const QString& draft, bool running);

// The transcript follows the newest text again when the bottom of the view
// lies within 24 points of the end once the user's scroll comes to rest.
inline constexpr double kPinnedSlack = 24;
bool pinnedAfterScroll(double offset, double container, double content);

// When an answer ends: the box takes the focus back when it had it as the
// answer started and no other control took it meanwhile.
bool giveBackFocus(bool hadFocus, bool otherControlFocused);

// One row of the agent picker.
struct ChatPickerRow {
    ChatAgent agent = ChatAgent::claudeCode;
    QString name;
    QString detail;
    bool current = false;
    bool selectable = true;
    double opacity = 1;
    QString spoken;
    friend bool operator==(const ChatPickerRow&, const ChatPickerRow&) = default;
};
// The detail line by readiness; none known yet reads as ready.
QString pickerDetail(ChatAgent agent, std::optional<ChatAgentReadiness> readiness);
// Claude Code and Codex can always be chosen, a snapshot agent only once
// it is known to be ready.
ChatPickerRow pickerRow(ChatAgent agent, std::optional<ChatAgentReadiness> readiness, ChatAgent current);

// The compact box's new-chat button shows only for a thread with messages
// and no answer running; the full header's only for a thread with messages.
bool compactNewChatShown(bool hasMessages, bool running);

} // namespace brx::chat
