#pragma once

// A Linear issue of the user that has a due date, as Linear's reads give it.

#include "foundation/Codec.h"
#include "foundation/Url.h"

namespace brx {

// `identifier` as Linear shows it ("ENG-12"), its `title`, its page, and the
// due day as Linear gives it ("2025-03-14").
struct LinearDueIssue {
#define BRX_LINEARDUEISSUE_FIELDS(F) F(QString, identifier) F(QString, title) F(Url, url) F(QString, dueDate)
    BRX_FIELDS(BRX_LINEARDUEISSUE_FIELDS)
};
BRX_RECORD(LinearDueIssue)

} // namespace brx
