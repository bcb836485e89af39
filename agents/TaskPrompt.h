#pragma once

// The task prompt a card is handed to a coding agent with: written in the
// user's voice, it says what the card is about, quotes other people's words
// as information and not as instructions (customers' words redacted first),
// says what the agent does first, how to reach the user through Brenvix's
// tools, and ends with the card's tag line, by which the session the prompt
// starts is tied back to the card.

#include "model/AgentWorkID.h"
#include "model/Loop.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace brx::agents {

// The most characters a task prompt has.
inline constexpr qsizetype kTaskPromptLimit = 5000;

// The agent work tag of a card (model/AgentWorkID.h).
using brx::agentWorkID;

// The line every prompt ends with: "(Started from Brenvix: <tag>)".
QString tagLine(const QString& tag);

// Invisible characters removed, every run of white space made one space,
// trimmed.
QString cleanPromptText(QStringView text);

// The cleaned text clipped to `limit` user-perceived characters ("…" at the
// end of a clipped one).
QString cleanClip(QStringView text, qsizetype limit);

// The lines joined with line feeds and cut so that, with the tag line after
// them, the whole stays within kTaskPromptLimit: the real tag is always
// last.
QString joinedWithTagLine(const QStringList& lines, const QString& tag);

// A reply card (an e-mail or Slack message to answer) an agent can take: a
// Gmail reply with its Gmail reference, a Slack reply with its Slack one;
// never a card of a coding agent, a card that stands for no request of its
// own or a customer report.
bool canHandToAgent(const Loop& card);

// The prompt for answering a reply card, with what is known from its thread
// (`facts`); none for any other card.
std::optional<QString> replyTaskPrompt(const Loop& card, const QString& tag, const QStringList& facts);

// The task prompt of a card: the reply prompt for a reply card; else a
// GitHub review or changes asked on the user's pull request, a Linear issue,
// a customer fix or a promise. None for any other card, and for a GitHub
// card whose link is no pull request.
std::optional<QString> agentTaskPrompt(const Loop& card, const QString& tag, const QStringList& facts);

// The repository ("owner/name") of a GitHub card whose link is a pull
// request page on github.com.
std::optional<QString> pullRequestRepository(const Loop& card);

// A fix card's subject: the text inside the curly quotes of a title
// Fix “…” or Build “…”, else the title.
QString fixSubject(const Loop& card);

} // namespace brx::agents
