#pragma once

// The whole send-reports file: the reports the service has not taken yet and
// the sends that may have gone, each in the order they were recorded.

#include "foundation/Codec.h"
#include "model/records/MayHaveGone.h"
#include "model/records/SendReport.h"

#include <vector>

namespace brx {

struct SendReportsFile {
#define BRX_SENDREPORTSFILE_FIELDS(F)                                                                    \
    F(std::vector<SendReport>, reports)                                                                  \
    F(std::vector<MayHaveGone>, mayHaveGone)
    BRX_FIELDS(BRX_SENDREPORTSFILE_FIELDS)
};
BRX_RECORD(SendReportsFile)

} // namespace brx
