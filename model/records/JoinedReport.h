#pragma once

// A customer report joined into a fix card, kept with the join's notice so
// that the join can be taken apart again.

#include "foundation/Codec.h"
#include "model/Loop.h"

#include <optional>

namespace brx {

using TextToText = TextMap<QString>;

struct JoinedReport {
#define BRX_JOINEDREPORT_FIELDS(F)                                                                       \
    F(QString, fixID)                                                                                   \
    F(std::optional<QString>, added)                                                                    \
    F(std::optional<TextToText>, earlierWords)                                                          \
    F(Loop, report)
    BRX_FIELDS(BRX_JOINEDREPORT_FIELDS)
};
BRX_RECORD(JoinedReport)

} // namespace brx
