#pragma once

// Slack's message markup made plain, and the tests whether a channel message
// speaks to the user. Message texts stay in Slack's markup everywhere else;
// they become plain text only where they are shown or judged. Every function
// here is pure.

#include "foundation/Codec.h"
#include "model/records/SlackMessageEvent.h"

#include <QString>
#include <optional>

namespace brx::slack {

// What the system signs the messages it posts for the user with.
inline const QString kSlackSignature = QStringLiteral("_\u2014 Brenvix_");

// The text safe inside a Slack message: "&", then "<", then ">" written as
// their entities (in that order, so the entities made are not escaped again).
QString slackEscaped(QStringView text);

// The text with every span in angle brackets written out ("<@U1>" as "@Ana"
// through `directory`, user id to name; "<#C1|general>" as "#general";
// "<!here>" as "@here"; a link as its label or address), then its HTML
// character references decoded.
QString slackPlainText(QStringView text, const TextMap<QString>& directory);

// One form for a text we post and for that message as Slack gives it back,
// so that the two read alike. Slack keeps a bare link as "<https://…>", a
// named one as "<https://…|label>", an address as "<mailto:…|…>", a mention
// as "<@U…>" (a channel "<#C…|name>") and escapes "&", "<" and ">". Here a
// span of that markup becomes a link's label (its address when it has none)
// or the bare "<@U…>", "<#C…>", "<!…>"; an angle bracket that opens no such
// span is text; then Slack's three escapes are undone (other character
// references stay as written, as Slack keeps them), line ends are "\n".
// Slack gives an emoji back as its code (":tada:", ":+1::skin-tone-4:"),
// glued to the words around it as the emoji was, and may give a code as the
// emoji, under any of its names: both are left out, and so is the white space
// after one when white space came before it. A word keeps its own colons: a
// colon after a word without one opens no code when the next colon opens a
// code that ends the run of names and colons ("status:done:white_check_mark:"
// reads "status:done"), a colon between two digits opens none ("9:45am:+1:"
// reads "9:45am"; "10:30:45" and "1:2:3" stay) and the colon of a "://"
// closes none. Last the ends are trimmed and the text is in canonical
// composition.
QString slackComparableText(QStringView text);

// slackPlainText without any link: link spans are dropped before the markup
// is undone and bare web addresses after.
QString slackTextWithoutLinks(QStringView text, const TextMap<QString>& directory);

// The handles the user may be called by, from their names (full name,
// display name ...): each name cleaned (lowercase, no parenthesised or
// bracketed parts, no emoji codes, only letters, digits, spaces, "'", "." and
// "-") and its first word, each at least two units long, once each; longer
// handles first, then in text order.
TextList slackNameHandles(const TextList& names);

// True when `text` calls the user by one of the handles of `names`: at the
// start of a sentence followed by punctuation, a dash or a question word;
// after a comma at the very end; or right before a question mark.
bool slackAddressesByName(QStringView text, const TextList& names);

// A channel message with a question from someone of another workspace than
// `team` (the user's own).
bool isOutsideQuestion(const SlackMessageEvent& event, const std::optional<QString>& team);

// Whether a channel message speaks to the user `me`: by name (`names`), or,
// when `threadReplies` is on, as a thread reply that mentions nobody but the
// user. Direct conversations are never judged here.
bool isAddressed(const SlackMessageEvent& event, const QString& me, const std::optional<TextList>& names,
                 bool threadReplies);

// For an edit: the edited message (with the edit's own time and no edit
// fields) when it speaks to the user and the text before the edit did not;
// else none. `previousNames` and `previousThreadReplies` judge the earlier
// text as it was judged when it came.
std::optional<SlackMessageEvent> newlyAddressedEdit(const SlackMessageEvent& event, const QString& me,
                                                    const std::optional<QString>& team,
                                                    const std::optional<TextList>& names, bool threadReplies,
                                                    const std::optional<TextList>& previousNames,
                                                    bool previousThreadReplies);

} // namespace brx::slack
