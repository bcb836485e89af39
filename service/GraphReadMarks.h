#pragma once

// The sets of ids already handled, kept in step across the computers that
// share one list through "read" facts, the mail judgments that travel with
// them (recorded by the mail reading), and the drafts edited on another
// computer.

#include "foundation/Timestamp.h"
#include "model/records/GraphFact.h"
#include "model/records/GraphOneList.h"
#include "model/records/GraphSyncState.h"
#include "model/records/RecentIds.h"

#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// The model's list that `set` names.
RecentIDs& readSetIDs(AppModel& model, ReadSet set);
const RecentIDs& readSetIDs(const AppModel& model, ReadSet set);
// Adds `id` to the set as its newest (an id already held keeps its place).
void insertReadMark(AppModel& model, const QString& id, ReadSet set);
// The newest of the set's ids; none when it holds none.
std::optional<QString> newestReadID(const RecentIDs& ids);
// Whether the set's newest id is the mark recorded for it at the last push
// (neither counting as equal).
bool readSetInStep(const AppModel& model, ReadSet set);

struct ReadMarkFacts {
    std::vector<GraphFact> facts;
    GraphTextMap marks;
};
// The read facts of the ids added to each set since its mark (every id when
// it has none, the newest 1,000 when its mark was forgotten), stamped `now`;
// ids over 250 characters are not sent. The mail set's facts carry the
// message's judgment. `marks`: each set's newest id, to be kept once the
// service took every fact. Changes nothing.
ReadMarkFacts readMarkFacts(const AppModel& model, Timestamp now);
// Takes in the pulled read facts among `facts` (deleted ones and unknown
// sets left out); the sets that were in step before move their marks to
// their new newest ids, so what came from the service is not sent back.
void applyReadMarks(AppModel& model, const std::vector<GraphFact>& facts);

// What taking a pulled draft did.
enum class DraftTaken { card = 0, parkedCopy = 1, nothing = 2 };
// Takes a pulled "draft" fact into the card at `position` of the list (the
// card of the fact's id): while the card is open, answers the draft's
// message, is not being edited here and holds no newer edit; else into the
// parked copy of the card when that one answers it.
DraftTaken takeDraftFact(AppModel& model, const GraphFact& fact, std::size_t position);

} // namespace brx::service
