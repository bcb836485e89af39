#pragma once

// The app model's side of the workstreams: which open items are grouped,
// when the map is built and by what, how later items join it, the user's
// own changes to it, and whose move an item or a workstream is. Everything
// runs on the main thread; the two AI requests run as tasks of their own
// that hold the model weakly and come back to it when they end.
//
// Every store of a whole map (a grouping, a throw-away) counts a generation;
// a placement answer asked about another generation is dropped, its items
// stay new. A placement that found no way to the model (no connection, a
// time-out, a refusal for the rate or a server error, a pause) leaves its
// items new too and is tried again no sooner than five minutes later.

#include "model/records/UsageEvent.h"
#include "model/records/WorkstreamMap.h"
#include "windows/WorkstreamKeys.h"
#include "windows/WorkstreamUpdate.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
class TextModel;
} // namespace brx

namespace brx::workstreams {

// The wait after a placement request found no way to the model.
inline constexpr double retryAfterSeconds = 5 * 60;

// What the requests keep while the app model lives, never saved: the
// generation of the stored map, the groupings asked and the one whose map
// is stored, the requests out that keep the workstreams busy, and when a
// placement may be asked again. Owned by the model, made on first use.
class WorkstreamsRun : public QObject {
    Q_OBJECT
  public:
    explicit WorkstreamsRun(QObject* parent) : QObject(parent) {}
    static WorkstreamsRun& of(AppModel& model);

    qint64 generation = 0;
    // Each grouping afresh takes the next number; a grouping answer whose
    // number is below that of the stored grouping came too late.
    qint64 groupingsAsked = 0;
    qint64 groupingStored = 0;
    // The latest grouping asked is out; the generation of the map a
    // placement out was asked about.
    bool latestGroupingOut = false;
    std::optional<qint64> placingInto;
    std::optional<Timestamp> retryAt;
};

// The open items the workstreams group: the needs-you list, the team inbox
// cards, the follow-ups that need the user and the items set aside, in this
// order, each once where it first stands; done items left out.
LoopList workstreamItems(AppModel& model);

// The model the grouping asks: the drafter's, with the user's agreement to
// share data; none in demo mode, while AI requests are paused, or without a
// drafter.
std::shared_ptr<const TextModel> workstreamModel(const AppModel& model);

// Brings the map up to date: nothing unless workstreams are on in the
// glass look and neither the latest grouping nor a placement into the
// stored map is out; no map yet groups afresh; new items go
// where their keys say, the rest to the AI model in batches of 12 (one
// request at a time) or, without a model, into new workstreams by rules.
// Returns at once.
void buildWorkstreams(AppModel& model);

// Groups the open items afresh: at once by rules without a model, else
// when the grouping request ends. Nothing with no open item. It asks even
// while another request is out, and cancels none: each answer is stored
// when it comes, unless the map of a grouping asked later is stored
// already (the user's changes to that map are not undone by an older
// grouping).
void regroupWorkstreams(AppModel& model);

// "Group again from scratch": the map thrown away and the open items
// grouped afresh, also while a grouping request is out (a user who waited
// long enough may ask again).
void groupAgain(AppModel& model);

// The user's changes; each counts, reports "workstream_changed" and saves.
// A name or area that cleanName refuses, an id the map does not hold, or no
// map changes nothing.
void renameWorkstream(AppModel& model, const QString& streamID, const QString& name);
// A new workstream under the area of that name (any letter case), made when
// there is none, with the item moved into it.
void newWorkstream(AppModel& model, const QString& itemID, const QString& name, const QString& area);
void moveItem(AppModel& model, const QString& itemID, const QString& streamID);
void mergeStreams(AppModel& model, const QString& fromID, const QString& intoID);

// Whose move the item is now, and a workstream's items and ball among the
// items to group.
Ball ball(const AppModel& model, const Loop& loop);
LoopList streamItems(AppModel& model, const QString& streamID);
Ball streamBall(AppModel& model, const QString& streamID);

// "workstreams_built" of a whole map: its areas, workstreams, placed and
// unsure counts, and "by".
UsageEvent workstreamsBuilt(const WorkstreamMap& map, const QString& by);

} // namespace brx::workstreams
