#pragma once

// The title and preview of a Slack card that reached this computer from the
// service before its message text did.

#include "model/ModelParts.h"
#include "model/records/RecentIds.h"
#include "model/records/SharedSlackText.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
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

// At most this many Slack messages are looked up in one pass.
inline constexpr qsizetype kSlackTextsPerPass = 20;
// The messages already looked up are remembered up to this many.
inline constexpr qint64 kSlackTextsRemembered = 5000;

// Looks up the text of one Slack message: channel, ts and the thread it was
// posted in.
using SlackTextLookup =
    std::function<QCoro::Task<SharedSlackText>(QString channel, QString ts, std::optional<QString> replyThread)>;

// Completes the open Slack cards of the list that came without their
// message's text and whose message (channel ":" ts, kept in `read`) was not
// looked up yet. Without `lookup` (no Slack token here) each such card with
// an empty title gets the placeholder title. Otherwise the first
// kSlackTextsPerPass of them are looked up one after the other: a failed
// look-up is tried again on a later pass; a found text fills the card's
// title and preview, no text gives an untitled card the placeholder. Each
// write goes to the card by id, so a card gone meanwhile is left be. A
// channel or ts that is not of Slack's form is never looked up.
QCoro::Task<void> fillSharedSlackText(ModelPointer model, RecentIDs& read,
                                      std::optional<SlackTextLookup> lookup);

} // namespace brx::service
