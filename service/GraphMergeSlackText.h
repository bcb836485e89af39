#pragma once

// The title and preview of a Slack card that reached this computer from the
// service before its message text did.

#include <QString>

namespace brx {
struct Loop;
} // namespace brx

namespace brx::service {

// A Slack card's title is cut after this many characters, its preview after
// this many (user-perceived characters, then "…").
inline constexpr qsizetype kSlackTitleLimit = 140;
inline constexpr qsizetype kSlackPreviewLimit = 3000;

// Gives the card the title "A message in " and its Slack place ("Slack"
// when it has no Slack reference).
void placeholderSlackTitle(Loop& card);

// Writes the card's title and preview from the text `text` of the Slack
// message `ts`: the title is the first line that is not empty, the preview
// the whole text, each cut at its limit. Nothing changes when the card has
// no Slack reference or stands for another message.
void fillSlackText(Loop& card, const QString& ts, const QString& text);

} // namespace brx::service
