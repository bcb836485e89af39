// Why a merged fix's notes are not ready to send, as the send of an item and
// the telling of all reporters ask: the reporters only another computer
// holds come first, then the notes not written or still holding a gap.

#include "trackers/FixNoteProblem.h"

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "trackers/OthersToTell.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

TEST(FixNoteProblem, ReportersOnTheOtherComputerHoldTheNotesBack) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    FixReporter bo;
    bo.name = q("Bo Park");
    bo.gmail = FixThread{};
    bo.gmail->threadId = q("t2");
    bo.draft = q("Hi Bo, it's fixed.");
    const QString ours = trackers::reporterTag(bo, q("acct"));
    const QString elsewhere = q("00000000000000aa");
    struct Case {
        const char* what;
        bool merged;
        TextList othersToTell;
        std::optional<QString> account;
        const char* problem; // "" for none
    };
    const std::vector<Case> cases = {
        {"ready", true, {}, q("acct"), ""},
        {"our own reporter's tag", true, {ours}, q("acct"), ""},
        {"someone only the other computer holds", true, {elsewhere}, q("acct"),
         "1 other who reported it is on your other computer. Send from there, so everyone's told."},
        {"two of them", true, {elsewhere, elsewhere}, q("acct"),
         "2 others who reported it are on your other computer. Send from there, so everyone's told."},
        {"our tag read without an account", true, {ours}, std::nullopt,
         "1 other who reported it is on your other computer. Send from there, so everyone's told."},
        {"not merged yet", false, {elsewhere}, q("acct"), ""},
    };
    for (const Case& c : cases) {
        Loop card = test::fixCard(q("fix:t1"), q("Fix \u201CExport crash\u201D"));
        card.promise->reporters = FixReporterList{bo};
        if (c.merged)
            card.promise->mergedAt = Timestamp{9};
        if (!c.othersToTell.empty())
            card.promise->othersToTell = c.othersToTell;
        EXPECT_EQ(trackers::fixNoteProblem(model, card, c.account).value_or(QString()), q(c.problem)) << c.what;
    }
    // With nobody elsewhere, a note not written still holds it back.
    Loop card = test::fixCard(q("fix:t1"), q("Fix \u201CExport crash\u201D"));
    FixReporter empty = bo;
    empty.draft.reset();
    card.promise->reporters = FixReporterList{empty};
    card.promise->mergedAt = Timestamp{9};
    EXPECT_EQ(trackers::fixNoteProblem(model, card, q("acct")),
              q("Nothing's written to Bo yet. Write to them, or leave them out."));
}

} // namespace
} // namespace brx
