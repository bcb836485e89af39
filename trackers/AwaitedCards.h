#pragma once

// What the cards that wait on an answer from elsewhere (invitations the user
// sent, pull requests the user opened) have in common: the words naming who
// is awaited, the page a card may open, and the end of a complete read, which
// closes the cards it no longer finds and drops the old done ones.

#include "foundation/Codec.h"
#include "foundation/Url.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <set>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// The first two names joined with " and ", and " and <n - 2> more" for three
// or more: "Ana", "Ana and Ben", "Ana and Ben and 2 more".
QString awaitedNames(const TextList& names);

// The card id of a pull request's card: `prefix` ("github-wait:",
// "github-changes:") and GitHub's id of the pull request in decimal.
QString pullRequestCardID(const char* prefix, qint64 id);

// The link when it is an https page with a host; none for anything else, so
// the card never opens another scheme taken from outside.
std::optional<Url> httpsPage(const std::optional<Url>& link);

// After a complete read: closes on its own, with `resolution`, each open card
// that `ours` takes and whose id is not in `current` (unless the user brought
// it back), then removes in one change the done ones of those that closed
// more than two days ago, and refreshes the pill (unless held).
void closeAndPruneMissing(AppModel& model, const std::function<bool(const Loop&)>& ours,
                          const std::set<QString>& current, const QString& resolution);

} // namespace brx::triage
