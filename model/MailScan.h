#pragma once

// What one Gmail read asks for: the inbox search, how many inbox and sent
// messages to look at, and how recent a message must be to get a draft reply
// during the read. Built by AppModel::mailScan from the account's last read.

#include "foundation/Codec.h"

#include <optional>

namespace brx {

struct MailScan {
    // `draftWithin` in seconds; none means no drafter is made for the read.
#define BRX_MAILSCAN_FIELDS(F)                                                                               \
    F(QString, inboxQuery)                                                                                   \
    F(qint64, inboxMax) F(qint64, sentMax) F(std::optional<double>, draftWithin) F(bool, isLookBack)
    BRX_FIELDS(BRX_MAILSCAN_FIELDS)
};
BRX_RECORD(MailScan)

} // namespace brx
