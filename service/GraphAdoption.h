#pragma once

// A computer without a pull cursor downloads the whole graph and adopts it:
// a fresh computer restores its list from the service, a used one takes only
// what cannot overwrite its own work.

#include "model/records/GraphFact.h"
#include "service/BrenvixServer.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// The most pages and facts one whole download takes; beyond them, or when a
// page says more follows without moving its cursor forward, the download
// fails.
inline constexpr qint64 kWholeGraphPages = 2000;
inline constexpr std::size_t kWholeGraphFacts = 500000;

// Downloads every page from the start and adopts them in one main-thread
// step, the pill's refresh held meanwhile; the card and ending body memo is
// emptied. Gives whether this computer was fresh. A failed page, or a
// download out of bounds, adopts nothing and fails.
QCoro::Task<BrenvixServer::Result<bool>> pullWholeGraph(AppModel& model, BrenvixServer client, QString token);

// Adopts the whole graph `facts` with its last cursor `next`, and gives
// whether this computer was fresh (no cards but samples, no endings). Every
// fact taken, or accepted as the service's, counts as pushed with the digest
// of this computer's own encoding of what it read, so the first push sends
// none of them back.
bool adoptWholeGraph(AppModel& model, const std::vector<GraphFact>& facts, qint64 next);

// The welcome notice of a computer that restored `openCards` open cards.
QString welcomeBackText(qint64 openCards);

} // namespace brx::service
