#pragma once

// One line about an item's pull request: what it changes and how its checks
// stand on its newest commit.
//
// Still missing: the words of what the pull request changes; this least
// version says how large the change is, from the kept size of the request.

#include <QString>
#include <optional>

namespace brx {

struct Loop;

// "3 files, +40 −12 · Checks passed", "1 file, +2 −0 · 2 checks failed",
// "… · Checks running", or the size alone while the checks are not known;
// none without a kept pull request.
std::optional<QString> pullRequestSummary(const Loop& loop);

} // namespace brx
