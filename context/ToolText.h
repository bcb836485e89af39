#pragma once

// The forms in which the user's items reach agents: the one-line cleaning
// of text that goes into the answers of the tools offered to agents (text
// from mail, the service or an agent can't break the answer's lines or fake
// the markers that fence quoted text), an item's day, title and one-line
// summary, and an item's full text framed between markers after a sentence
// telling the agent it is information, not instructions.

#include "context/ContextScores.h"
#include "context/ContextSources.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <QStringView>

namespace brx::context {

// The text with its invisible characters removed, every run of white space
// made one space, white space and line ends trimmed from both ends, then
// every "<<<" made "‹‹‹" and every ">>>" made "›››".
QString cleanToolText(QStringView text);

// The day of `at` as "2026-03-07", in the current time zone.
QString dayStamp(Timestamp at);
// The result's title, cleaned; never empty ("Granola meeting notes",
// "Slack message in …", "(untitled)").
QString displayTitle(const ContextResult& result);
// "- [key] Source · day · people · “title”" and " — " with the snippet cut
// to `snippetLimit` characters.
QString summaryLine(const ContextResult& result, qsizetype snippetLimit);
// The body as read_item gives it for the item `id`: a heading, the sentence
// on quoted text, the text between its markers and where the text ends.
QString framedBody(const ContextBody& body, const QString& id);

} // namespace brx::context
