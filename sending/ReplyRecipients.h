#pragma once

// Who a reply to a mail entry goes to, besides the sender.

#include "foundation/Codec.h"
#include "model/EmailAddress.h"

#include <set>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

struct ReplyRecipients {
    std::vector<EmailAddress> to, cc;
    // Lowercase addresses of the thread's mailing lists that the reply reaches.
    std::set<QString> lists;
};

// The To and Cc people the reply carries along (plain addresses only, the
// user's own addresses left out, and the ones the user took off unless
// `ignoringDropped`), and the mailing lists it reaches. The sender (the
// entry's reply-to) is never among them. All empty without `gmail`.
ReplyRecipients replyRecipients(const Loop& loop, bool ignoringDropped, const AppModel& model);

// The lowercased addresses of a reply-to value: its entries when it is a
// list of plain addresses, else the whole value trimmed as one entry (none
// when blank).
TextList replyToAddresses(QStringView replyTo);

} // namespace brx
