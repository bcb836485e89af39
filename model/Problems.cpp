/*
 * Supplies the record code of the problem types, and the order and hash that let an ErrorSource
 * serve as a key.
 */
#include "model/Problems.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

namespace brx {

BRX_RECORD_IMPL(ErrorSource, BRX_ERRORSOURCE_FIELDS)
BRX_RECORD_IMPL(SourceHealth, BRX_SOURCEHEALTH_FIELDS)
BRX_RECORD_IMPL(DismissedProblem, BRX_DISMISSEDPROBLEM_FIELDS)
BRX_RECORD_IMPL(Problem, BRX_PROBLEM_FIELDS)

bool operator<(const ErrorSource& a, const ErrorSource& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    // Details equal as text must compare as neither less, or one source could hold two places in
    // an ordered map.
    if (textEquals(a.detail, b.detail)) return false;
    return canonicalText(a.detail) < canonicalText(b.detail);
}

std::size_t qHash(const ErrorSource& source, std::size_t seed) {
    return std::size_t(hashOf(source)) ^ seed;
}

} // namespace brx
