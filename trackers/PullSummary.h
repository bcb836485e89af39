#pragma once

// One line about a review item's pull request: how large the change is and
// how the checks stand on its newest commit.

#include <QString>
#include <optional>

namespace brx {

struct Loop;
struct PullDetails;

// "12 files · +340 −25", "1 file · +3 −1".
QString pullSizeLine(const PullDetails& pull);
// "Checks passed", "Checks running", "Checks failed", "1 check failed",
// "3 checks failed"; none while the checks are not known.
std::optional<QString> pullChecksLine(const PullDetails& pull);
// The size line, then " · " and the checks line when there is one, with
// "✓ " before "Checks passed"; none unless a review item keeps details.
std::optional<QString> pullDetailsLine(const Loop& loop);

} // namespace brx
