/*
 * Builds the chat's notices as plain text from the agent, the elapsed time and whether the agent
 * may read the list. The waiting line depends only on its arguments, so the caller must ask again
 * as time passes. The heading and the paragraph of the agreement branch on readsList and must be
 * given the same value, or they would name different data.
 */
#include "chat/ChatNotices.h"

#include "chat/ChatAgentChoice.h"

#include <cmath>

namespace brx::chat {

bool answersAllAtOnce(ChatAgent agent) { return agent != ChatAgent::claudeCode; }

std::optional<QString> waitingLine(const std::optional<QString>& activity, bool answerEmpty, ChatAgent agent,
                                   double elapsedSeconds) {
    // An activity wins even when the answer already has text; only without one does text silence
    // the line.
    if (activity) return *activity;
    if (!answerEmpty) return std::nullopt;
    const QString thinking = QStringLiteral("Thinking\u2026");
    // Cut toward zero; a date a little in the future gives a short line.
    const double whole = std::isfinite(elapsedSeconds) ? std::trunc(elapsedSeconds) : 0;
    const bool allAtOnce = answersAllAtOnce(agent);
    // At 7.9 s claudeCode still gives the bare word, at 9.7 s "Thinking… 9 s"; the other agents
    // count from 3 s.
    if (whole < (allAtOnce ? 3 : 8)) return thinking;
    // The cap keeps a huge value within the range of qint64.
    const QString count = thinking + u' ' + QString::number(qint64(std::min(whole, 1e15))) + QStringLiteral(" s");
    if (!allAtOnce) return count;
    return count + QStringLiteral(" \u00b7 ") + chatAgentName(agent) + QStringLiteral(" sends its answer all at once");
}

// Names the maker, not the agent, as the one the data goes to.
QString agreementHeading(ChatAgent agent, bool readsList) {
    return (readsList ? QStringLiteral("Send your list and today's meetings to ")
                      : QStringLiteral("Send your questions to ")) +
           chatAgentMaker(agent) + u'?';
}

QString agreementText(ChatAgent agent, bool readsList) {
    const QString name = chatAgentName(agent);
    const QString maker = chatAgentMaker(agent);
    QString text = name + QStringLiteral(" runs on this computer under your own ") + maker + QStringLiteral(" account, ");
    // This agent alone gets its own tool wording and the extra closing sentence below, so look at
    // both places when changing either.
    if (agent == ChatAgent::antigravity)
        text += QStringLiteral("with its permissions to run commands, read or write files, open, run or download web "
                               "addresses, and use MCP tools denied. Brenvix couldn't verify that holds: it might read "
                               "files on this computer or open web pages. ");
    else
        text += QStringLiteral("with every tool refused: it can't search or read anything through Brenvix. ");
    // Lists what goes with a question, and the user agrees on the strength of it: a change to the
    // data sent needs the same change here.
    if (readsList)
        text += QStringLiteral("With each question you ask here, Brenvix sends ") + maker +
                QStringLiteral(" a copy of your Brenvix list (each card's title, who it's with, where it came from, "
                               "when it came, what's pressing about it and Brenvix's id for it, and, where a coding "
                               "agent is working on it, its project's folder name), today's meetings, free time and "
                               "what's due (titles, times, and guests by name or email address), who or what this "
                               "chat is about (with email addresses), and this chat so far as it was written, your "
                               "questions and its answers. Never a message's text, Brenvix's summary of it or a "
                               "draft: an email goes by its subject, a Slack message only as \u201ca Slack "
                               "message\u201d, and a promise by Brenvix's few words for it.");
    else
        text += QStringLiteral("While \"Let agents read your list\" is off, Brenvix sends ") + maker +
                QStringLiteral(" only each question you ask here, with today's date: not your list, your calendar, "
                               "who or what this chat is about, or this chat so far. If you turn that setting on, "
                               "those go too.");
    text += QStringLiteral(" You agree once, for ") + name +
            QStringLiteral(" on this computer. Brenvix sends it nowhere else.");
    if (agent == ChatAgent::antigravity)
        text += QStringLiteral(" Antigravity keeps its own copy of these chats under ~/.gemini, which deleting them "
                               "in Brenvix doesn't reach.");
    return text;
}

} // namespace brx::chat
