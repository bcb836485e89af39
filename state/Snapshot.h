/*
 * Defines one record from a single field list, which makes both the members here and, in
 * Snapshot.cpp, the JSON code. `StateFile::load` decodes the state file into it and falls back to
 * `empty()` when there is nothing usable; `StateFile::save` compares a new snapshot with the last
 * written one to decide whether a write is needed. The field types carry the reading rules, so
 * changing a type from a lossy to a plain list changes how much of a damaged file survives. The
 * aliases above the record give its map and list types short names.
 */
#pragma once

// The saved working state that is not a setting: the entries, the entries
// held back while the user edits, and the bookkeeping of the readers, finders
// and closers. Kept in "state.json" (state/StateFile.h).

#include "model/records/ConnectionSyncState.h"
#include "model/records/HoldStillOut.h"
#include "foundation/Codec.h"
#include "foundation/LossyList.h"
#include "foundation/Timestamp.h"
#include "model/records/FollowUpWait.h"
#include "model/records/RuleJudged.h"
#include "model/records/MeetingMove.h"
#include "model/records/PlanMaybeWritten.h"
#include "model/Loop.h"
#include "model/records/GraphSyncState.h"
#include "model/records/SlackCatchUpWork.h"
#include "model/records/SlackQuestion.h"
#include "model/records/LeftOut.h"
#include "model/records/MeetingFindings.h"
#include "model/records/PromiseCheck.h"
#include "model/records/ThreadBrief.h"
#include "model/records/WorkstreamMap.h"

#include <optional>
#include <vector>

namespace brx {

using TimestampMap = TextMap<Timestamp>;
using PromiseCheckMap = TextMap<PromiseCheck>;
using SlackQuestionList = std::vector<SlackQuestion>;
using RuleJudgedList = std::vector<RuleJudged>;
using MeetingFindingsMap = TextMap<MeetingFindings>;
using FollowUpWaitMap = TextMap<FollowUpWait>;
using TextListMap = TextMap<TextList>;
using MeetingMoveMap = TextMap<MeetingMove>;
using SlackCatchUpMap = TextMap<SlackCatchUpWork>;
using HoldStillOutList = std::vector<HoldStillOut>;
using CountMap = TextMap<qint64>;
using IntervalMap = TextMap<DateInterval>;
using PlanMaybeWrittenMap = TextMap<PlanMaybeWritten>;

// Reading: `processedMessageIDs` is required; `loops` and `leftOut` read a
// missing key or null as empty and drop elements that fail to decode;
// `heldLoops` reads null as absent and drops bad elements; every other field
// may be missing but must decode whole when present, except `promiseChecks`,
// which drops the entries that fail to decode. Absent fields are left
// out when written.
struct Snapshot {
// Each entry gives a type and a name, and the name is also the JSON key, so a rename makes
// existing files look as if the field were missing. For an optional field that loses its value;
// for `processedMessageIDs` it fails the whole document, and `StateFile::load` then sets the file
// aside and starts empty. One bad element in `loops` costs that element, but one in
// `slackQuestions` fails the document. `workstreams` has a rescue of its own: StateFile.cpp looks
// for that key at the start of the error message and retries without the map, so the name there
// must match this one.
#define BRX_SNAPSHOT_FIELDS(F)                                                                               \
    F(LossyList<Loop>, loops)                                                                                \
    F(TextList, processedMessageIDs)                                                                         \
    F(LossyOptionalList<Loop>, heldLoops)                                                                    \
    F(std::optional<TextList>, sentIDs)                                                                      \
    F(std::optional<TextList>, readingNow)                                                                   \
    F(std::optional<Timestamp>, inboxReadThrough)                                                            \
    F(std::optional<TimestampMap>, readThrough)                                                              \
    F(std::optional<LossyMap<PromiseCheck>>, promiseChecks)                                                  \
    F(std::optional<SlackQuestionList>, slackQuestions)                                                      \
    F(std::optional<TextList>, promiseMailChecked)                                                           \
    F(std::optional<RuleJudgedList>, ruleJudged)                                                             \
    F(std::optional<TextList>, answerMailChecked)                                                            \
    F(std::optional<TextList>, recapsRead)                                                                   \
    F(std::optional<TextList>, settledAsked)                                                                 \
    F(std::optional<TimestampMap>, settledChecks)                                                            \
    F(std::optional<MeetingFindingsMap>, meetingFindings)                                                    \
    F(std::optional<TextList>, mailLookedBack)                                                               \
    F(std::optional<FollowUpWaitMap>, followUpWaits)                                                         \
    F(std::optional<GraphSyncState>, graph)                                                                  \
    F(std::optional<ConnectionSyncState>, connectionSync)                                                    \
    F(std::optional<TextListMap>, aliasesRechecked)                                                          \
    F(std::optional<TimestampMap>, meetingStarts)                                                            \
    F(std::optional<MeetingMoveMap>, meetingMoves)                                                           \
    F(std::optional<TimestampMap>, slackHeard)                                                               \
    F(std::optional<SlackCatchUpMap>, slackCatchUp)                                                          \
    F(std::optional<TextList>, slackThreadsJoined)                                                           \
    F(LossyList<LeftOut>, leftOut)                                                                           \
    F(std::optional<WorkstreamMap>, workstreams)                                                             \
    F(std::optional<ThreadBriefs>, threadBriefs)                                                             \
    F(std::optional<HoldStillOutList>, holdsToRelease)                                                       \
    F(std::optional<TimestampMap>, writtenPromisesLookedAt)                                                  \
    F(std::optional<TimestampMap>, writtenPromisesReadAt)                                                    \
    F(std::optional<CountMap>, writtenPromiseFailures)                                                       \
    F(std::optional<IntervalMap>, holdsMaybeWritten)                                                         \
    F(std::optional<PlanMaybeWrittenMap>, plansMaybeWritten)
    // Turns the list above into the members, so a new field is added to the list and not declared
    // here by hand. Make it optional or lossy, as its neighbours are: a plain required field would
    // make state files saved before it existed fail to decode.
    BRX_FIELDS(BRX_SNAPSHOT_FIELDS)

    // Empty `loops`, `processedMessageIDs` and `leftOut`; every other field absent.
    static Snapshot empty() {
        // Value-initialisation is enough because the list gives no field a default of its own.
        // `StateFile::load` returns this both when no file could be read and when decoding failed
        // beyond rescue, so a caller cannot tell the two apart from the result.
        return {};
    }
};
// Goes with `BRX_RECORD_IMPL` in Snapshot.cpp, which is given the same list. The assertion that
// follows stops the build when a field is added or removed until its number is changed too;
// swapping one field for another keeps the count at 35 and passes unnoticed.
BRX_RECORD(Snapshot)
static_assert(Snapshot::kFieldCount == 35);

} // namespace brx
