// The line under a failed answer: which button fits which failure, and
// never a button whose action is not offered.

#include "chat/ChatErrorLine.h"

#include <gtest/gtest.h>

namespace brx::chat_error_line_test {

using namespace brx::chat;
using F = ChatFailure;
using A = ChatErrorLine::Action;

// Feeds chatErrorLine a failure, whether a retry is possible and which other agent is on offer,
// then compares the whole line it returns. The kind of failure is weighed before the offers: a
// cancelled turn gets no button though both offers are there, and a missing agent leads to
// Settings with or without a retry.
TEST(ChatErrorLine, ButtonByFailureAndOffer) {
    struct Row {
        F failure;
        bool retry;
        std::optional<ChatAgent> other;
        A action;
        const char* title;
        const char* help;
    };
    const char* again = "Ask the same question again";
    // An agent error with both offers open still picks the retry; only the usage limit turns to
    // the other agent. Without a retry, a timeout or agent error is left with Action::none and
    // empty texts.
    for (const Row& row : {
             Row{F::cancelled(), true, ChatAgent::codex, A::none, "", ""},
             Row{F::notInstalled(ChatAgent::codex), false, std::nullopt, A::openSettings, "Open Settings",
                 "Settings → Agents picks the coding agent the chat runs on"},
             Row{F::notInstalled(ChatAgent::codex), true, std::nullopt, A::openSettings, "Open Settings",
                 "Settings → Agents picks the coding agent the chat runs on"},
             Row{F::usageLimit(ChatAgent::claudeCode), true, ChatAgent::codex, A::askOther, "Ask Codex",
                 "Ask Codex the same question, in a new chat"},
             // No other agent on offer: no button, never "Try again".
             Row{F::usageLimit(ChatAgent::claudeCode), true, std::nullopt, A::none, "", ""},
             Row{F::notSignedIn(ChatAgent::grok), true, std::nullopt, A::retry, "Try again", again},
             Row{F::brenvixUnreachable(ChatAgent::codex), true, std::nullopt, A::retry, "Try again", again},
             Row{F::agentError(ChatAgent::codex, "boom"), true, ChatAgent::claudeCode, A::retry, "Try again", again},
             Row{F::timedOut(), true, std::nullopt, A::retry, "Try again", again},
             Row{F::timedOut(), false, std::nullopt, A::none, "", ""},
             Row{F::agentError(ChatAgent::codex, "boom"), false, std::nullopt, A::none, "", ""},
         }) {
        const ChatErrorLine line = chatErrorLine(row.failure, row.retry, row.other);
        // The failure's sentence is printed on a mismatch, since the rows have no name of their
        // own.
        EXPECT_EQ(line.action, row.action) << row.failure.message().toStdString();
        EXPECT_EQ(line.buttonTitle, QString::fromUtf8(row.title));
        EXPECT_EQ(line.buttonHelp, QString::fromUtf8(row.help));
        EXPECT_EQ(line.sentence, row.failure.message());
        // Cancelling is the one kind with the stop symbol and the soft look; it was asked for and
        // is not shown as an error.
        const bool stopped = row.failure.kind == F::Case::cancelled;
        EXPECT_EQ(line.symbol, stopped ? "stop.circle" : "exclamationmark.circle");
        EXPECT_EQ(line.soft, stopped);
    }
}

} // namespace brx::chat_error_line_test
