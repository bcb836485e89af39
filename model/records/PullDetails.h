/*
 * Declares the pull request record through one field list, which both the struct and its record
 * implementation expand.
 */
#pragma once

// Size and check state of a pull request kept on an entry.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

struct PullDetails {
    // The text names given to BRX_ENUM below follow this order, so a new case goes at the same
    // place in both.
    enum class Checks { passed, failed, running };

// `checks` and `failedChecks` are optional, so an unknown state stays distinct from a count of
// zero.
#define BRX_PULLDETAILS_FIELDS(F)                                                                            \
    F(qint64, files)                                                                                         \
    F(qint64, additions)                                                                                     \
    F(qint64, deletions)                                                                                     \
    F(std::optional<PullDetails::Checks>, checks)                                                            \
    F(std::optional<qint64>, failedChecks)                                                                   \
    F(Timestamp, readFor)
    BRX_FIELDS(BRX_PULLDETAILS_FIELDS)
};
BRX_ENUM(PullDetails::Checks, "passed", "failed", "running")
BRX_RECORD(PullDetails)

} // namespace brx
