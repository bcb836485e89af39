#pragma once

// The mail scan of the look-back read over recent inbox mail. Pure.

#include "model/MailScan.h"

namespace brx {

// The inbox mail of the last `days` days not sent by the user (at most 150
// messages) and 50 sent messages, with no drafting during the read.
MailScan lookBackQuery(qint64 days);

} // namespace brx
