#pragma once

// The command palette's rows of what the context index holds for the typed
// text: one background search of the index per new query (a newer query
// stops a stale one), and up to five rows of group `found` built from its
// hits, leaving out what the palette's own rows already offer.

#include "capture/PaletteItem.h"
#include "context/ContextRecords.h"

#include <QString>
#include <set>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::capture {

// The most hits one palette search asks for, and the most rows shown.
inline constexpr int kContextHitsAsked = 12;
inline constexpr std::size_t kContextRowsShown = 5;
// Slack's web address, whose app redirect opens a channel in the app.
inline constexpr char kSlackAppRedirect[] = "https://slack.com/app_redirect?channel=";

// The rows for `query` given the palette's own `rows`. Starts the search the
// first time a query is asked; gives none until its answer is in.
std::vector<PaletteItem> contextPaletteRows(AppModel& model, QStringView query,
                                            const std::vector<PaletteItem>& rows);

// The row of one hit, or none when the hit can't be opened from the
// palette or is offered there already (its card, its recorded meeting, the
// mail thread of an offered card).
std::optional<PaletteItem> foundPaletteItem(const AppModel& model, const ContextHit& hit,
                                            const std::set<QString>& offeredCards,
                                            const std::set<QString>& offeredRecords,
                                            const std::set<QString>& offeredThreads);

} // namespace brx::capture
