#pragma once

// What a coding agent did in one turn, in a few short entries: the card's
// summary line, the glance at a waiting agent and the reason chips all show
// the same words.

#include "model/FixRecords.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct TurnEntry {
    QString text;
    bool failure = false;
    friend bool operator==(const TurnEntry&, const TurnEntry&) = default;
};

// "1 test passed", "N tests passed" (no failure; passed counts 0 when not
// set), "1 test failed", "N tests failed" (no passed count), or "F of T
// test(s) failed" when both are set.
QString testsPhrase(std::optional<qint64> passed, qint64 failed);

// In order: the tests failure, the changed files, the pull request, the
// failed commands (one fewer when the tests failed, that one being the test
// run), then "Ran tests" or the passed tests. Empty when there is nothing to
// say.
std::vector<TurnEntry> turnSummary(const TurnWork& work);

} // namespace brx
