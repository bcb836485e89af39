#pragma once

// What the app model runs and records while the program runs (usage events,
// the long-running tasks' beats, the sync cycles' steps, the tick's
// hand-offs, guarded sends, addresses and names set directly), for sources
// that do not make models: see model/ModelParts.h.

#include "foundation/Codec.h"
#include "model/records/GoogleSignInResult.h"
#include "model/records/SyncSteps.h"
#include "model/records/TaskBeats.h"
#include "model/records/TickHandOffs.h"
#include "model/records/TrackedUsage.h"

#include <QLatin1StringView>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class AppModel;
class GoogleAuth;

// The newest usage events reported in this run while the user shares usage,
// oldest first, at most kUsageKept (data/TrackUsage.h).
inline constexpr std::size_t kUsageKept = 200;
std::vector<TrackedUsage>& usageTracked(AppModel& model);
const std::vector<TrackedUsage>& usageTracked(const AppModel& model);

shell::TaskBeats& taskBeats(AppModel& model);
std::vector<shell::SyncStep>& syncSteps(AppModel& model);
std::vector<shell::GitHubStep>& gitHubSteps(AppModel& model);
std::function<void(QLatin1StringView step)>& onSyncStep(AppModel& model);
shell::TickHandOffs& tickHandOffs(AppModel& model);

// The cards with a guarded send under way.
TextSet& guardedSendsUnderWay(AppModel& model);
const TextSet& guardedSendsUnderWay(const AppModel& model);
// Own addresses besides the connected accounts', and names of known people
// set directly.
TextList& connectedAddresses(AppModel& model);
const TextList& connectedAddresses(const AppModel& model);
TextMap<QString>& knownDisplayNames(AppModel& model);
const TextMap<QString>& knownDisplayNames(const AppModel& model);

// For tests only: awaited in place of the browser sign-in.
std::function<QCoro::Task<GoogleSignInResult>(GoogleAuth& auth, std::optional<QString> loginHint)>&
googleBrowserSignInForTesting(AppModel& model);

} // namespace brx
