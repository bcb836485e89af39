// The notes to a fix card's reporters as the panel lists them: who is listed
// and how, what the card's state allows, and how an edit, leaving out and
// putting back reach the card.

#include "sending/InHandNotes.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/PeopleBook.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// Checks the rows shown for a fix card's reporters, first through inHandRows on a bare card and
// then through InHandNotesView, which reads and writes the card in a model. What decides a row is
// the mail thread or Slack reference, the draft, the time told and the left-out mark, so the
// fixtures vary those. A null thread makes a reporter without mail, and a missing draft means no
// note, which differs from an empty one. The view finds a reporter by a key made from the thread,
// gmail:t1 for t1, and takes changes only while the card is open.
FixReporter reporter(const char* name, const char* thread, std::optional<QString> draft) {
    FixReporter r;
    r.name = q(name);
    r.reportedAt = Timestamp{700000000};
    if (thread) {
        FixThread gmail;
        gmail.threadId = q(thread);
        r.gmail = gmail;
    }
    r.draft = std::move(draft);
    return r;
}

SlackRef slackAt(const char* ts) {
    SlackRef ref;
    ref.channel = q("C1");
    ref.ts = q(ts);
    return ref;
}

Loop fixWith(FixReporterList reporters) {
    Loop card = test::fixCard(q("fix:1"), q("Fix “checkout”"));
    // The rows can be used only on an open card, so the state is set here and doesn't hang on the
    // shared fixture.
    card.status = Loop::Status::open;
    card.promise->reporters = std::move(reporters);
    return card;
}

// Joins a row's texts into one string, so that a single comparison covers the wording, the order
// and the number of rows.
QStringList labels(const Loop& card) {
    QStringList out;
    for (const sending::InHandRow& row : sending::inHandRows(card))
        out << row.label + q(" | ") + row.buttonTitle + q(" | ") + row.buttonHelp;
    return out;
}

TEST(InHandNotes, ListsTheUntoldWithANoteAndNamesHowTheyHear) {
    FixReporter told = reporter("Al Told", "t0", q("Hi"));
    told.toldAt = Timestamp{700000100};
    FixReporter both = reporter("Bea Lund", "t1", q("Hi Bea"));
    // Bea can be reached both ways and her row says email, so mail goes before Slack. Cy, without
    // a thread, is the one who gets Slack.
    both.slack = slackAt("1.0");
    FixReporter slackOnly = reporter("Cy Ortiz", nullptr, q("Hi Cy"));
    slackOnly.slack = slackAt("2.0");
    FixReporter leftOut = reporter("Di Park", "t3", q("Hi Di"));
    // Someone left out keeps their place in the list, and the button turns round to offer putting
    // them back.
    leftOut.leftOut = true;
    FixReporter notLeftOut = reporter("Ed Stone", "t4", q(""));
    // Ed's note is empty but present, so he is listed; Fay, with no draft at all, isn't.
    notLeftOut.leftOut = false;
    const FixReporter noNote = reporter("Fay Far", "t5", std::nullopt);
    const Loop card = fixWith({told, both, slackOnly, leftOut, notLeftOut, noNote});
    EXPECT_EQ(labels(card), (QStringList{q("To Bea · email | Leave out | Send doesn't tell Bea"),
                                         q("To Cy · Slack | Leave out | Send doesn't tell Cy"),
                                         q("Not telling Di | Put back | Tell Di too when you press Send"),
                                         q("To Ed · email | Leave out | Send doesn't tell Ed")}))
        << "told and note-less reporters are not listed; false reads as absent";

    struct Row {
        const char* name;
        std::function<void(Loop&)> change;
        bool listed, enabled;
    };
    // Being listed and being enabled are separate: a card that is sending or done still shows its
    // rows but locks them, while a merged card or one without fixes shows none. For those last two
    // the inner loop has nothing to check, so their enabled value has no effect.
    const Row rows[] = {
        {"open", [](Loop&) {}, true, true},
        {"sending", [](Loop& l) { l.status = Loop::Status::sending; }, true, false},
        {"done", [](Loop& l) { l.status = Loop::Status::done; }, true, false},
        {"merged", [](Loop& l) { l.promise->mergedAt = Timestamp{700000200}; }, false, false},
        {"no fix", [](Loop& l) { l.promise->fixes.reset(); }, false, false},
    };
    for (const Row& row : rows) {
        Loop changed = card;
        row.change(changed);
        const std::vector<sending::InHandRow> shown = sending::inHandRows(changed);
        EXPECT_EQ(!shown.empty(), row.listed) << row.name;
        for (const sending::InHandRow& r : shown)
            EXPECT_EQ(r.enabled, row.enabled) << row.name;
    }
}

TEST(InHandNotes, EditsAndLeavingOutReachTheCard) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    addLoop(model,
            fixWith({reporter("Bea Lund", "t1", q("Hi Bea")), reporter("Cy Ortiz", "t2", q("Hi Cy"))}));
    // Declared after the model, so it is destroyed before the model it refers to.
    InHandNotesView view(model, q("fix:1"));
    ASSERT_EQ(view.rows().size(), 2);
    // Looks the card up again at each call and returns a copy, because a reference kept across a
    // change to the loops could be left dangling.
    const auto stored = [&](int i) {
        return findLoop(model, q("fix:1"))->promise->reporters->at(std::size_t(i));
    };

    int changes = 0;
    QObject::connect(&coreState(model), &CoreState::loopsChanged, [&] { ++changes; });
    // This is the text already stored, and writing it again must not announce a change to
    // everything that listens for one.
    view.setText(q("gmail:t1"), q("Hi Bea"));
    EXPECT_EQ(changes, 0) << "the same text stores nothing";
    view.setText(q("gmail:t1"), q("Hi Bea, it's fixed"));
    EXPECT_EQ(stored(0).draft, q("Hi Bea, it's fixed"));
    EXPECT_EQ(view.textOf(q("gmail:t1")), q("Hi Bea, it's fixed"));
    // Clearing the text stores an empty draft, not a missing one. A missing draft would take the
    // row off the list while its text is being edited.
    view.setText(q("gmail:t1"), q(""));
    EXPECT_EQ(stored(0).draft, q("")) << "an emptied note stays, empty";
    EXPECT_EQ(view.rows().size(), 2);

    view.toggle(q("gmail:t2"));
    EXPECT_EQ(stored(1).leftOut, true);
    EXPECT_EQ(view.rows()[1].toMap().value("buttonTitle").toString(), q("Put back"));
    view.toggle(q("gmail:t2"));
    EXPECT_EQ(stored(1).leftOut, std::nullopt) << "put back is absent, never false";
    EXPECT_EQ(stored(1).draft, q("Hi Cy")) << "the note stays as it was";

    // The state changes in the model, not through the view, which must therefore read it at each
    // call and not rely on what it saw when it was made.
    coreState(model).mutateLoops(
        [](std::vector<Loop>& loops) { loops.front().status = Loop::Status::sending; });
    view.setText(q("gmail:t2"), q("changed while sending"));
    view.toggle(q("gmail:t2"));
    EXPECT_EQ(stored(1).draft, q("Hi Cy"));
    EXPECT_EQ(stored(1).leftOut, std::nullopt);
}

} // namespace
} // namespace brx
