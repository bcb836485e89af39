#pragma once

// Reading and writing the texts of problems, and the keys of sends and Slack
// conversations that several parts of the app share. All pure.

#include "foundation/APIError.h"
#include "model/records/SetupSheet.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace brx {

struct SlackMessageEvent;

// True for the text of a failure because the computer is offline (the one
// test of foundation/OfflineText.h).
bool isOfflineText(const QString& text);

// Google refused for a permission the connection was not given (403 with
// "ACCESS_TOKEN_SCOPE_INSUFFICIENT" or "insufficientPermissions").
bool lacksGooglePermission(const RequestError& error);

// The text's last sentence promises a retry: "… try again shortly." or
// "… will try again.".
bool promisesRetry(const QString& text);
// A failure's text for a write nothing tries again: a last sentence
// promising a retry ("… try again shortly.", "… It will try again.") goes,
// the one before it stays; a text of that sentence alone is kept as it is.
QString withoutRetryPromise(const QString& text);
// A failure's text for something nothing tries again by itself but the user
// can, by pressing again (a booking, a hold, a move, an answer to an
// invitation, a draft, a sign-in): the sentence promising a retry gives way
// to `howTo`, what the user can do ("Try again." unless said); a text
// without one is kept as it is.
QString tryAgainByHand(const QString& text, const QString& howTo = QStringLiteral("Try again."));

// The sentence the user sees when a Google call failed; none when the
// failure has nothing to say.
std::optional<QString> describeGoogleError(const RequestError& error);

// The setup sheet that fixes the problem `text`; none when no sheet does.
std::optional<SetupSheet> problemSource(const QString& text);

// The settings tab that fixes the problem `text`: "accounts" when a setup
// sheet fixes it or it names Settings → Accounts, else "advanced" or
// "agents" when it names that tab, else "general".
QString settingsTabForProblem(const QString& text);

// True when the problem `text` asks for a new Google sign-in.
bool isGoogleSignInProblem(const QString& text);

// The key of a send with no card of its own: `prefix`, ":", then the
// addressees lowercased, sorted and joined with ",".
QString unsureSendKey(const QString& prefix, const QStringList& addressees);

// The conversation a Slack message belongs to: a direct or group direct
// message channel is one conversation, elsewhere each thread is one.
QString slackConversationKey(const SlackMessageEvent& event);
// The key under which the user's last reply in a conversation or thread is
// kept; unlike the conversation key it names the thread inside a direct
// message channel too.
QString slackReplyKey(const SlackMessageEvent& event);

} // namespace brx
