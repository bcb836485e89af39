#pragma once

// The reply-all choice of a mail card: whether a reply goes to everyone on
// the thread or only to the sender, with the addresses each side reaches and
// who would be left off; and the address the card's mail goes out from when
// the user has several Google accounts. Made afresh at each redraw.

#include "foundation/Codec.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

// One recipient line of the choice's hover list: the header word ("From",
// "To" or "Cc"), the recipient's name when one is known, and the address.
// Lines are equal and hash alike field by field (hashOf).
struct ReplyLine {
#define BRX_REPLYLINE_FIELDS(F) F(QString, field) F(std::optional<QString>, name) F(QString, address)
    BRX_FIELDS(BRX_REPLYLINE_FIELDS)
};
BRX_RECORD(ReplyLine)

// The two sides of the choice. `all` and `only` are their labels;
// `allAddresses` and `onlyAddresses` the lines each reaches, joined by line
// feeds (the only side ending with who is left off); `allChosen` is true
// while the reply goes to everyone, `onlyChosen` while it goes to the sender
// alone; `allCount` is how many people a reply to everyone reaches;
// `allLines` and `onlyLines` the hover list's lines of each side.
struct ReplyChoice {
    using Lines = std::vector<ReplyLine>;
#define BRX_REPLYCHOICE_FIELDS(F)                                                                            \
    F(QString, all)                                                                                          \
    F(QString, only)                                                                                         \
    F(QString, allAddresses)                                                                                 \
    F(QString, onlyAddresses)                                                                                \
    F(bool, allChosen)                                                                                       \
    F(bool, onlyChosen)                                                                                      \
    F(qint64, allCount)                                                                                      \
    F(ReplyChoice::Lines, allLines)                                                                          \
    F(ReplyChoice::Lines, onlyLines)
    BRX_FIELDS(BRX_REPLYCHOICE_FIELDS)
};
BRX_RECORD(ReplyChoice)

namespace list {

// The card's reply-all choice, or none. A card has one when it is a reply
// or a follow-up with a Gmail reference, its reply goes to no no-reply
// address, a reply to all would reach someone besides the sender (counting
// the people taken off), and it does not answer an introduction.
//
// The only side is the reply-to entries (the counterpart named by its
// address), the all side those and then everyone of a reply to all (To,
// then Cc). A reply to all counts the people taken off; a plain reply leaves
// them out.
std::optional<ReplyChoice> replyChoice(const Loop& loop, const AppModel& model);

// The address the card's mail would go out from, or none: only while the
// user has two or more connected Google accounts with an address, for a
// card with a Gmail reference or a promise. The account is the promise's for
// a promise, else the card's; its send-as address recorded on the card when
// the account owns it as an alias, else its own address.
std::optional<QString> fromAddress(const Loop& loop, const AppModel& model);

} // namespace list
} // namespace brx
