#pragma once

// The texts that say where a reply or a nudge goes: the line under a reply
// on a card and its tooltip of every address, the rows of a follow-up's
// recipients, and the notice once a message went. Every text is made afresh
// from the card and the model.

#include "foundation/Codec.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

// The first name of the shown counterpart, followed for a reply by a name
// for each To and Cc person: "Ana", "Ana and Bo", "Ana, Bo and Cy" while
// every name is known and there are fewer than four; else "all " and the
// number of people, the sender counted. With nobody on To or Cc, the lead
// name alone.
QString replyRecipientsPhrase(const Loop& loop, const AppModel& model);

namespace sending {

// One row of a follow-up's recipients: "To", "Cc" or "Bcc", the person's
// name when known, and the address.
struct RecipientRow {
    QString role;
    std::optional<QString> name;
    QString address;
    friend bool operator==(const RecipientRow&, const RecipientRow&) = default;
};

// The first name of `name`, or `address` when the name is empty, holds an
// "@", is the address again (any case) or the address is a mailing list
// (`lists`: lowercased).
QString shortLabel(const QString& name, const QString& address, const TextSet& lists);

// The entries of a reply-to value of two or more plain addresses, each in
// the form addresses are shown in; none otherwise.
std::optional<TextList> shownReplyTo(const QString& replyTo);

// For a reply, the shown form of every To and then Cc address it goes to
// (people taken off left out); empty for other cards.
TextList replyAllShownAddresses(const Loop& loop, const AppModel& model);

// Items as one phrase: with `addressesOnly` joined by ", "; else the
// locale's "and" list for up to three, and "A, B and 2 more" from four.
QString recipientPhrase(const TextList& items, bool addressesOnly);

// People as one phrase: addresses joined by ", " when every item is one;
// else "A, B and 2 others" from four, the locale's "and" list below.
QString peoplePhrase(const TextList& items);

// The one line under a reply saying where it goes; none without Gmail.
std::optional<QString> replyRecipientsLine(const Loop& loop, const AppModel& model);

// The line's tooltip, every address by role, one role a line; none without
// Gmail or when the line already says everything.
std::optional<QString> replyRecipientsHelp(const Loop& loop, const AppModel& model);

// The To, Cc and Bcc rows of a follow-up whose own message had copies; none
// for every other card.
std::optional<std::vector<RecipientRow>> followUpRecipientRows(const Loop& loop, const AppModel& model);

// "Sent to …" after a reply went, "Nudged …" after a follow-up.
QString sentConfirmation(const Loop& loop, const AppModel& model);

} // namespace sending
} // namespace brx
