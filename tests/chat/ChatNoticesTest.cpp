// The waiting line under an answer in progress and the agreement asked
// before a snapshot goes to an agent's maker.

#include "chat/ChatNotices.h"

#include <gtest/gtest.h>

namespace brx::chat_notices_test {

using namespace brx::chat;

// An activity is returned word for word, even when the answer has text or the wait is short.
// Without one, an answer with text gets no line, and an empty answer gets the thinking text, with
// seconds added once the agent's threshold is reached.
TEST(ChatWaitingLine, ThresholdsActivityAndText) {
    // nullopt in activity means there is no step to name; nullopt in line means that no line is
    // shown.
    struct Row {
        std::optional<QString> activity;
        bool empty;
        ChatAgent agent;
        double elapsed;
        std::optional<QString> line;
    };
    const QString thinking = QStringLiteral("Thinking\u2026");
    // Expected text for the agents other than claudeCode once they count. It takes the display
    // name, "Grok Build" for ChatAgent::grok, and whole seconds.
    const auto allAtOnce = [&](int n, const char* name) {
        return thinking + u' ' + QString::number(n) + QStringLiteral(" s \u00b7 ") + QString::fromUtf8(name) +
               QStringLiteral(" sends its answer all at once");
    };
    // claudeCode starts counting at 8 seconds, codex at 3. Seconds are cut, not rounded: 12.99
    // gives 12, and 61.7 gives 61, which is not turned into minutes. A negative wait stays below
    // the threshold and keeps the plain text.
    for (const Row& row : {
             Row{std::nullopt, true, ChatAgent::claudeCode, 7.9, thinking},
             Row{std::nullopt, true, ChatAgent::claudeCode, 8.0, thinking + QStringLiteral(" 8 s")},
             Row{std::nullopt, true, ChatAgent::claudeCode, 61.7, thinking + QStringLiteral(" 61 s")},
             Row{std::nullopt, true, ChatAgent::codex, 2.9, thinking},
             Row{std::nullopt, true, ChatAgent::codex, 3, allAtOnce(3, "Codex")},
             Row{std::nullopt, true, ChatAgent::grok, 3, allAtOnce(3, "Grok Build")},
             Row{std::nullopt, true, ChatAgent::antigravity, 12.99, allAtOnce(12, "Antigravity")},
             // A date a little in the future.
             Row{std::nullopt, true, ChatAgent::codex, -4.5, thinking},
             Row{std::nullopt, true, ChatAgent::claudeCode, -9, thinking},
             Row{std::nullopt, false, ChatAgent::claudeCode, 30, std::nullopt},
             Row{QStringLiteral("Searching\u2026"), false, ChatAgent::claudeCode, 30, QStringLiteral("Searching\u2026")},
             Row{QStringLiteral("Reading\u2026"), true, ChatAgent::grok, 1, QStringLiteral("Reading\u2026")},
         })
        EXPECT_EQ(waitingLine(row.activity, row.empty, row.agent, row.elapsed), row.line)
            << int(row.agent) << " " << row.elapsed;
}

TEST(ChatAgreement, HeadingAndParagraphByAgentAndList) {
    // The heading names the maker who receives the text, not the agent, and the flag decides
    // whether it speaks of the list or of questions.
    EXPECT_EQ(agreementHeading(ChatAgent::grok, true), "Send your list and today's meetings to xAI?");
    EXPECT_EQ(agreementHeading(ChatAgent::antigravity, false), "Send your questions to Google?");

    const QString grok = agreementText(ChatAgent::grok, true);
    // Start, middle and end are checked apart, so the wording between them can change without
    // touching this test.
    EXPECT_TRUE(grok.startsWith("Grok Build runs on this computer under your own xAI account, with every tool "
                                "refused: it can't search or read anything through Brenvix. With each question you "
                                "ask here, Brenvix sends xAI a copy of your Brenvix list (")) << grok.toStdString();
    EXPECT_TRUE(grok.contains(QString::fromUtf8("a Slack message only as \u201ca Slack message\u201d, and a promise")));
    EXPECT_TRUE(grok.endsWith(" You agree once, for Grok Build on this computer. Brenvix sends it nowhere else."));
    // The sentence about that folder belongs to antigravity, and the text must not call the
    // computer a Mac.
    EXPECT_FALSE(grok.contains("~/.gemini"));
    EXPECT_FALSE(grok.contains("Mac"));

    // With the flag off, the sentence starting "With each" gives way to one starting "While"; the
    // comparison below cuts both texts at those words.
    const QString off = agreementText(ChatAgent::grok, false);
    EXPECT_TRUE(off.contains("through Brenvix. While \"Let agents read your list\" is off, Brenvix sends xAI only "
                             "each question you ask here, with today's date: not your list, your calendar, who or "
                             "what this chat is about, or this chat so far. If you turn that setting on, those go "
                             "too. You agree once, for Grok Build")) << off.toStdString();
    // The list setting changes only what is sent.
    EXPECT_EQ(grok.left(grok.indexOf("With each")), off.left(off.indexOf("While")));

    const QString antigravity = agreementText(ChatAgent::antigravity, true);
    EXPECT_TRUE(antigravity.contains("account, with its permissions to run commands, read or write files, open, run "
                                     "or download web addresses, and use MCP tools denied. Brenvix couldn't verify "
                                     "that holds: it might read files on this computer or open web pages. With"));
    // For antigravity the text goes on after "nowhere else.", where the one for grok ends.
    EXPECT_TRUE(antigravity.endsWith(" on this computer. Brenvix sends it nowhere else. Antigravity keeps its own "
                                     "copy of these chats under ~/.gemini, which deleting them in Brenvix doesn't "
                                     "reach."));
}

} // namespace brx::chat_notices_test
