// The question box's keys, the transcript's following of the newest text,
// the focus given back after an answer, and the agent picker's rows.

#include "chat/ChatComposer.h"

#include <gtest/gtest.h>

namespace brx::chat_composer_test {

using namespace brx::chat;

// Checks the decision for a single key press. The draft is judged as typed: a lone space already
// keeps Escape from leaving the box, although the same text counts as nothing to send.
TEST(ChatComposerKey, ReturnSendsShiftOrAltAddsALineEscapeLeavesOnlyAnEmptyBox) {
    struct Row {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* draft;
        bool running;
        ComposerKey result;
    };
    // Shift or Alt turns Return into a new line even in an empty box. The keypad's Enter arrives
    // with a modifier of its own, which must not be mistaken for one of those two.
    for (const Row& row : {
             Row{Qt::Key_Return, Qt::NoModifier, "Hi", false, ComposerKey::send},
             Row{Qt::Key_Enter, Qt::KeypadModifier, "Hi", false, ComposerKey::send},
             // Consumed even when the send does nothing.
             Row{Qt::Key_Return, Qt::NoModifier, "  \n", false, ComposerKey::send},
             Row{Qt::Key_Return, Qt::NoModifier, "Hi", true, ComposerKey::send},
             Row{Qt::Key_Return, Qt::ShiftModifier, "Hi", false, ComposerKey::newline},
             Row{Qt::Key_Return, Qt::AltModifier, "Hi", false, ComposerKey::newline},
             Row{Qt::Key_Return, Qt::ShiftModifier | Qt::AltModifier, "", false, ComposerKey::newline},
             Row{Qt::Key_Escape, Qt::NoModifier, "Hi", false, ComposerKey::pass},
             Row{Qt::Key_Escape, Qt::NoModifier, " ", false, ComposerKey::pass},
             Row{Qt::Key_Escape, Qt::NoModifier, "", false, ComposerKey::leave},
             Row{Qt::Key_A, Qt::NoModifier, "", false, ComposerKey::pass},
             Row{Qt::Key_Tab, Qt::NoModifier, "Hi", false, ComposerKey::pass},
         })
        EXPECT_EQ(composerKey(row.key, row.modifiers, QString::fromUtf8(row.draft), row.running), row.result)
            << row.key << " '" << row.draft << "'";
}

// The second half of sending: composerKey answers send for blank text or during a running answer
// too, and this check is what holds such a draft back. Spaces around real text do no harm.
TEST(ChatComposerSend, OnlyTextAndNoAnswerRunning) {
    EXPECT_TRUE(canSendDraft(" What's next? ", false));
    EXPECT_FALSE(canSendDraft(" \n\t ", false));
    EXPECT_FALSE(canSendDraft("", false));
    EXPECT_FALSE(canSendDraft("Hi", true));
}

TEST(ChatTranscriptPinning, WithinTwentyFourPointsOfTheEnd) {
    struct Row {
        double offset, container, content;
        bool pinned;
    };
    // The distance left is content minus container minus offset. For the first row that is 1000 -
    // 400 - 576 = 24, still pinned, while 575.5 leaves 24.5 and is not. Content shorter than the
    // view gives a negative distance, 200 - 400 - 0 = -200, and counts as pinned.
    for (const Row& row : {
             Row{576, 400, 1000, true},  // exactly 24 short
             Row{575.5, 400, 1000, false},
             Row{600, 400, 1000, true},
             Row{0, 400, 200, true}, // shorter than the view
             Row{100, 400, 1000, false},
         })
        EXPECT_EQ(pinnedAfterScroll(row.offset, row.container, row.content), row.pinned) << row.offset;
}

// The first flag has to be set and the second clear; either one being wrong is enough to leave the
// focus where it is.
TEST(ChatComposerFocus, GivenBackOnlyWhenNothingElseTookIt) {
    EXPECT_TRUE(giveBackFocus(true, false));
    EXPECT_FALSE(giveBackFocus(true, true));
    EXPECT_FALSE(giveBackFocus(false, false));
}

TEST(ChatPickerRows, DetailSelectableAndDimmed) {
    using R = ChatAgentReadiness;
    struct Row {
        ChatAgent agent;
        // Empty while the agent's state is not known yet, which is a different case from
        // notInstalled or signedOut.
        std::optional<R> readiness;
        const char* detail;
        bool selectable;
    };
    // Claude and Codex can be chosen in each state listed here, even when missing or signed out,
    // and the detail then says what to do. Grok and Antigravity can be chosen only once they are
    // known to be ready.
    for (const Row& row : {
             Row{ChatAgent::claudeCode, R::ready, "Searches your mail, calendar, Slack and notes", true},
             Row{ChatAgent::codex, std::nullopt, "Searches your mail, calendar, Slack and notes", true},
             Row{ChatAgent::claudeCode, R::signedOut, "Not signed in. Run claude in a terminal to sign in.", true},
             Row{ChatAgent::codex, R::notInstalled, "Not on this computer", true},
             Row{ChatAgent::codex, R::signedOut, "Not signed in. Run codex login in a terminal.", true},
             Row{ChatAgent::grok, R::ready, "Answers from your list and today, sent to xAI", true},
             Row{ChatAgent::grok, R::signedOut, "Not signed in. Run grok login in a terminal.", false},
             // Not known yet: described as ready, but not choosable.
             Row{ChatAgent::grok, std::nullopt, "Answers from your list and today, sent to xAI", false},
             Row{ChatAgent::antigravity, R::ready,
                 "Answers from your list and today, sent to Google. Not verified to have no tools.", true},
             Row{ChatAgent::antigravity, R::notInstalled, "Not on this computer", false},
             Row{ChatAgent::antigravity, R::signedOut, "Not signed in. Run agy in a terminal to sign in.", false},
         }) {
        // Codex is passed as the agent in use for all rows, so only its rows may come back as
        // current, whatever their readiness.
        const ChatPickerRow picked = pickerRow(row.agent, row.readiness, ChatAgent::codex);
        EXPECT_EQ(picked.detail, QString::fromUtf8(row.detail));
        EXPECT_EQ(picked.selectable, row.selectable) << row.detail;
        // Dimming follows whether the row can be chosen, not whether the agent is ready: a
        // signed-out Claude row keeps full opacity.
        EXPECT_EQ(picked.opacity, row.selectable ? 1 : 0.7);
        EXPECT_EQ(picked.current, row.agent == ChatAgent::codex);
        // The spoken text carries the same detail as the visible row, after the agent's name and a
        // comma.
        EXPECT_EQ(picked.spoken, chatAgentName(row.agent) + ", " + QString::fromUtf8(row.detail));
    }
}

// The button needs the first flag set, meaning the chat is not empty, and the second clear,
// meaning no answer is running.
TEST(ChatComposerNewChat, CompactButtonHiddenWhileEmptyOrAnswering) {
    EXPECT_TRUE(compactNewChatShown(true, false));
    EXPECT_FALSE(compactNewChatShown(true, true));
    EXPECT_FALSE(compactNewChatShown(false, false));
}

} // namespace brx::chat_composer_test
