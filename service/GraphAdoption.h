#pragma once

// A computer without a pull cursor downloads the whole graph and adopts it:
// a fresh computer restores its list from the service, a used one takes only
// what cannot overwrite its own work.

#include "model/ModelParts.h"
#include "model/records/GraphFact.h"
#include "service/BrenvixServer.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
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

// Downloads every page from the start and adopts them a slice at a time,
// letting the event loop run between slices; the card and ending body memo
// is emptied. Gives whether this computer was fresh. A failed page, or a
// download out of bounds, adopts nothing and fails.
QCoro::Task<BrenvixServer::Result<bool>> pullWholeGraph(AppModel& model, BrenvixServer client, QString token);

// The longest a slice of an adoption reads facts before it lets the event
// loop run.
inline constexpr std::chrono::milliseconds kAdoptionSlice{8};

// The adoption of the whole graph `facts` with its last cursor `next`. A
// computer is fresh when it holds no cards but samples and no endings. Every
// fact taken, or accepted as the service's, counts as pushed with the digest
// of this computer's own encoding of what it read, so the first push sends
// none of them back.
//
// Each step reads facts for about `slice` (at least one fact); the last puts
// what was read in place in one change of the list (the pill's refresh held
// meanwhile), leaving out cards and endings this computer came to hold in
// the meantime.
// The model must outlive the steps taken; the adoption may be dropped
// unfinished, having changed only bookkeeping.
class WholeGraphAdoption {
  public:
    WholeGraphAdoption(AppModel& model, std::vector<GraphFact> facts, qint64 next,
                       std::chrono::nanoseconds slice = kAdoptionSlice);
    ~WholeGraphAdoption();
    WholeGraphAdoption(const WholeGraphAdoption&) = delete;
    WholeGraphAdoption& operator=(const WholeGraphAdoption&) = delete;

    // Does the next slice; true once the adoption is complete.
    bool step();
    // Whether the computer was fresh when the adoption began.
    bool fresh() const;

    class Work;

  private:
    std::unique_ptr<Work> work_;
};

// The whole adoption in one go; gives whether this computer was fresh (for
// tests: the program runs it in steps, letting the event loop run between).
bool adoptWholeGraph(AppModel& model, const std::vector<GraphFact>& facts, qint64 next);

// Calls `step` until it gives true, letting the event loop run between
// calls: the sliced work of a pull or an adoption. False when the model went
// meanwhile (the work is then left unfinished).
QCoro::Task<bool> stepUntilDone(ModelPointer self, std::function<bool()> step);

// The welcome notice of a computer that restored `openCards` open cards.
QString welcomeBackText(qint64 openCards);

} // namespace brx::service
