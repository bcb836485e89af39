// The reporters block under a fix card: its two lines, the rows of a merged
// fix in each reporter's state, and the editor that writes one note at a
// time through the card's changes.

#include "trackers/FixParts.h"

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace fixparts {

using test::q;
using trackers::FixPartsAction;
using trackers::FixPartsBody;

const QString kCard = QStringLiteral("fix:t1");

// The mail reference starts out unset, so it is filled with an empty one before the thread id is
// written through it. The Slack reference stays unset, which makes this a reporter known by mail
// alone.
FixReporter byMail(const char* name, const char* thread) {
    FixReporter r;
    r.name = q(name);
    r.gmail = FixThread{};
    r.gmail->threadId = q(thread);
    return r;
}

// The channel is the same for everyone, so Slack reporters differ by name and message time.
FixReporter onSlack(const char* name, const char* ts) {
    FixReporter r;
    r.name = q(name);
    r.slack = SlackRef{};
    r.slack->channel = q("C1");
    r.slack->ts = q(ts);
    return r;
}

// Builds the card in the two states the block tells apart. A set mergedAt is what makes the fix
// merged; the time itself doesn't matter here.
Loop fixWith(FixReporterList reporters, bool merged) {
    Loop card = test::fixCard(kCard, q("Fix \u201CExport crash\u201D"));
    // With nobody given, the list stays unset, as on a card that never had reporters, instead of
    // being set to an empty one.
    if (!reporters.empty())
        card.promise->reporters = std::move(reporters);
    if (merged)
        card.promise->mergedAt = Timestamp{9};
    return card;
}

TEST(FixParts, TheReportersLineAndTheOtherComputerLine) {
    FixReporter both = byMail("Dee Moss", "t5");
    // Borrows just the Slack reference, giving one reporter with both ways to be reached. The line
    // must then say "email".
    both.slack = onSlack("Dee Moss", "5.5").slack;
    // Ann is already told and Bo, below, is left out. Neither counts as left to tell after the
    // merge, so a card with just these two goes back to the "Also reported by" wording.
    FixReporter toldAnn = byMail("Ann Lee", "t2");
    toldAnn.toldAt = Timestamp{3};
    FixReporter leftBo = onSlack("Bo Park", "1.5");
    leftBo.leftOut = true;
    struct Case {
        const char* what;
        Loop card;
        // Tags of reporters held elsewhere. They belong to no reporter on these cards, so each
        // counts as one other person, and the merge adds the advice to send from there.
        TextList othersToTell;
        const char* line;  // "" for none
        const char* other; // "" for none
    };
    const std::vector<Case> cases = {
        {"nobody", fixWith({}, false), {}, "", ""},
        {"one by mail", fixWith({byMail("Ann Lee", "t2")}, false), {}, "Also reported by Ann (email)", ""},
        {"mail and Slack count as mail", fixWith({both}, false), {}, "Also reported by Dee (email)", ""},
        {"three, before the merge",
         fixWith({byMail("Ann Lee", "t2"), onSlack("Bo Park", "1.5"), byMail("Cy", "t3")}, false),
         {},
         "Also reported by Ann (email), Bo (Slack) and Cy (email)",
         ""},
        {"after the merge, those left to tell",
         fixWith({toldAnn, onSlack("Bo Park", "1.5"), byMail("Cy", "t3")}, true),
         {},
         "Send also tells Bo (Slack) and Cy (email), each in their own thread",
         ""},
        {"after the merge, nobody left to tell", fixWith({toldAnn, leftBo}, true), {},
         "Also reported by Ann (email) and Bo (Slack)", ""},
        {"only the other computer's, before the merge", fixWith({}, false),
         TextList{q("00000000000000aa"), q("00000000000000bb")}, "",
         "2 others who reported it are on your other computer"},
        {"only the other computer's, after the merge", fixWith({}, true), TextList{q("00000000000000aa")}, "",
         "1 other who reported it is on your other computer: send from there, so everyone's told"},
    };
    // Taken by copy, because the tags are put on the card here and the table is const.
    for (Case c : cases) {
        if (!c.othersToTell.empty())
            c.card.promise->othersToTell = c.othersToTell;
        // No line and an empty line compare alike here, which lets the table write "" for none.
        EXPECT_EQ(trackers::reportersLine(c.card).value_or(QString()), q(c.line)) << c.what;
        EXPECT_EQ(trackers::otherComputerLine(c.card, q("acct")).value_or(QString()), q(c.other)) << c.what;
    }
}

TEST(FixParts, EachReportersRowAfterTheMerge) {
    // Makes a merged card with Bo as its one reporter, after the given change to him, so each row
    // of the table states just what differs.
    const auto one = [](std::function<void(FixReporter&)> change) {
        FixReporter r = onSlack("Bo Park", "1.5");
        change(r);
        return fixWith({r}, true);
    };
    // Taken from the unchanged reporter and compared with every row below, so a draft, being told
    // or being left out must not alter the key. The open editor is found by it.
    const QString key = LoopChanges::reporterKey(onSlack("Bo Park", "1.5"));
    struct Case {
        const char* what;
        Loop card;
        bool editing;
        // Whether a model can write drafts. It changes the hint's wording; the buttons stay the
        // same.
        bool canDraft;
        const char* header;
        // Compared in order, so this is also the order in which the buttons are shown.
        std::vector<FixPartsAction> buttons;
        FixPartsBody body;
        const char* text;
        // Just a told reporter's note is dimmed. Told without a note there is nothing to dim, and
        // the opacity stays 1.
        double opacity;
    };
    const std::vector<Case> cases = {
        {"nothing drafted, a drafter", one([](FixReporter&) {}), false, true, "To Bo \u00B7 Slack",
         {FixPartsAction::writeOrSave, FixPartsAction::leaveOut}, FixPartsBody::hint,
         "Nothing drafted for Bo yet. Write to them, or leave them out: Send waits until you do.", 1},
        {"nothing drafted, no drafter", one([](FixReporter&) {}), false, false, "To Bo \u00B7 Slack",
         {FixPartsAction::writeOrSave, FixPartsAction::leaveOut}, FixPartsBody::hint,
         "Nothing drafted: connect an AI model, or write to Bo yourself. Send waits until you do, or leave them out.",
         1},
        {"a note", one([](FixReporter& r) { r.draft = q("It's fixed, Bo."); }), false, true, "To Bo \u00B7 Slack",
         {FixPartsAction::writeOrSave, FixPartsAction::leaveOut}, FixPartsBody::note, "It's fixed, Bo.", 1},
        {"in the editor", one([](FixReporter& r) { r.draft = q("It's fixed, Bo."); }), true, true,
         "To Bo \u00B7 Slack", {FixPartsAction::writeOrSave}, FixPartsBody::editor, "", 1},
        {"left out", one([](FixReporter& r) { r.leftOut = true; r.draft = q("x"); }), false, true, "Not telling Bo",
         {FixPartsAction::putBack}, FixPartsBody::none, "", 1},
        {"told", one([](FixReporter& r) { r.toldAt = Timestamp{5}; r.draft = q("Fixed."); }), false, true,
         "Told Bo", {}, FixPartsBody::note, "Fixed.", trackers::kToldNoteOpacity},
        {"told, no note", one([](FixReporter& r) { r.toldAt = Timestamp{5}; }), false, true, "Told Bo", {},
         FixPartsBody::none, "", 1},
        {"on a card being sent", [&] {
             // The sending state belongs to the card and not to the reporter, so it is set after
             // the card is made. It takes the buttons away while the header and hint stay.
             Loop l = one([](FixReporter&) {});
             l.status = Loop::Status::sending;
             return l;
         }(), false, true, "To Bo \u00B7 Slack", {}, FixPartsBody::hint,
         "Nothing drafted for Bo yet. Write to them, or leave them out: Send waits until you do.", 1},
    };
    for (const Case& c : cases) {
        // The key of the open note is passed in, so the rows depend on nothing but their
        // arguments; nullopt means no editor is open.
        const std::vector<trackers::FixPartsRow> rows =
            trackers::fixPartsRows(c.card, c.editing ? std::optional<QString>(key) : std::nullopt, c.canDraft);
        ASSERT_EQ(rows.size(), 1u) << c.what;
        const trackers::FixPartsRow& row = rows.front();
        EXPECT_EQ(row.key, key) << c.what;
        EXPECT_EQ(row.header, q(c.header)) << c.what;
        std::vector<FixPartsAction> actions;
        for (const trackers::FixPartsButton& b : row.buttons)
            actions.push_back(b.action);
        EXPECT_EQ(actions, c.buttons) << c.what;
        EXPECT_EQ(row.body, c.body) << c.what;
        EXPECT_EQ(row.text, q(c.text)) << c.what;
        EXPECT_EQ(row.opacity, c.opacity) << c.what;
    }
    // The same reporter on an unmerged card gives no rows at all, even with a drafter at hand.
    EXPECT_TRUE(trackers::fixPartsRows(fixWith({onSlack("Bo Park", "1.5")}, false), std::nullopt, true).empty())
        << "no rows before the merge";
}

TEST(FixParts, TheButtonsSayWhatTheyDoToWhom) {
    FixReporter bo = onSlack("Bo Park", "1.5");
    bo.draft = q("Fixed.");
    FixReporter cy = byMail("Cy", "t3");
    cy.leftOut = true;
    const Loop card = fixWith({bo, cy}, true);
    const QString boKey = LoopChanges::reporterKey(bo);
    // Joins each button's title and help as "title | help", so one comparison checks both texts,
    // their number and their order.
    const auto titles = [](const trackers::FixPartsRow& row) {
        TextList out;
        for (const trackers::FixPartsButton& b : row.buttons)
            out.push_back(b.title + QStringLiteral(" | ") + b.help);
        return out;
    };
    std::vector<trackers::FixPartsRow> rows = trackers::fixPartsRows(card, std::nullopt, true);
    EXPECT_EQ(titles(rows[0]), (TextList{q("Edit | Change what Bo is sent"), q("Leave out | Send doesn't tell Bo")}));
    EXPECT_EQ(titles(rows[1]), (TextList{q("Put back | Tell Cy too when you press Send")}));
    // With Bo's note open his first button turns from Edit to Done, and Leave out goes: emptying
    // the note does that job.
    rows = trackers::fixPartsRows(card, boKey, true);
    EXPECT_EQ(titles(rows[0]), (TextList{q("Done | Keep your changes (empty leaves Bo out)")}));
}

// Holds the model and a pointer to the parts under test. The order of the members matters: model
// refers into modelOwned and so has to be declared after it.
struct PartsWorld {
    PartsWorld() : modelOwned(test::modelEnv()) {}
    // Reads from the card in the model, not from the parts, so it shows what was really saved. The
    // reference should not be kept across a change to the loops.
    const FixReporter& reporter(int i) const { return (*findLoop(model, kCard)->promise->reporters)[i]; }
    // An unknown name gives an empty string instead of an error, so a misspelled one would look
    // like an empty value.
    QString rowValue(int i, const char* name) const {
        return parts->rows().at(i).toMap().value(QString::fromLatin1(name)).toString();
    }
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // Set by each test once its card is in the model and the parts are built; rowValue can't be
    // called before that.
    trackers::FixPartsModel* parts = nullptr;
};

TEST(FixParts, OneNoteIsOpenAtATimeAndDoneSavesItToTheCard) {
    PartsWorld w;
    FixReporter bo = onSlack("Bo Park", "1.5");
    bo.draft = q("Bo's note");
    FixReporter cy = byMail("Cy", "t3");
    coreState(w.model).setLoops({fixWith({bo, cy}, true)});
    trackers::FixPartsModel parts(w.model, kCard);
    w.parts = &parts;
    const QString boKey = LoopChanges::reporterKey(bo);
    const QString cyKey = LoopChanges::reporterKey(cy);

    // One action does both jobs: on a closed note it opens the editor with the saved draft, and on
    // the open one it saves and closes.
    parts.press(boKey, q("writeOrSave"));
    EXPECT_EQ(parts.text(), q("Bo's note"));
    EXPECT_EQ(w.rowValue(0, "body"), q("editor"));
    parts.setText(q("Typed for Bo, never saved"));
    // Write on another reporter moves the editor and drops what was typed.
    parts.press(cyKey, q("writeOrSave"));
    // Cy has no draft, so the editor opens empty; Bo's typed text must not carry over.
    EXPECT_EQ(parts.text(), q(""));
    EXPECT_EQ(w.rowValue(0, "body"), q("note"));
    EXPECT_EQ(w.rowValue(1, "body"), q("editor"));
    // Moving the editor is not a save, so Bo's card still has the note from before.
    EXPECT_EQ(w.reporter(0).draft, q("Bo's note"));

    parts.setText(q("Hi Cy, it's fixed."));
    parts.press(cyKey, q("writeOrSave"));
    EXPECT_EQ(w.reporter(1).draft, q("Hi Cy, it's fixed."));
    EXPECT_EQ(w.rowValue(1, "body"), q("note"));
    EXPECT_FALSE(parts.editing());

    // Only white space leaves the reporter out.
    parts.press(boKey, q("writeOrSave"));
    parts.setText(q("  \n "));
    parts.press(boKey, q("writeOrSave"));
    // Saving a blank note has the same result as Leave out, so Send isn't held back by an empty
    // note.
    EXPECT_EQ(w.reporter(0).leftOut, true);
    EXPECT_EQ(w.rowValue(0, "header"), q("Not telling Bo"));
    EXPECT_EQ(w.rowValue(0, "body"), q("none"));

    parts.press(boKey, q("putBack"));
    EXPECT_FALSE(w.reporter(0).leftOut);
    parts.press(cyKey, q("leaveOut"));
    EXPECT_EQ(w.reporter(1).leftOut, true);
    // Bo is back and Cy is now out, so of the two Bo alone is named.
    EXPECT_EQ(parts.reportersLineText(), q("Send also tells Bo (Slack), each in their own thread"));
}

TEST(FixParts, ANoteOpenForAReporterToldMeanwhileCloses) {
    PartsWorld w;
    FixReporter bo = onSlack("Bo Park", "1.5");
    coreState(w.model).setLoops({fixWith({bo}, true)});
    trackers::FixPartsModel parts(w.model, kCard);
    w.parts = &parts;
    const QString key = LoopChanges::reporterKey(bo);
    parts.press(key, q("writeOrSave"));
    ASSERT_TRUE(parts.editing());
    // Changes a copy and puts it back, as if Bo had been told by another route while his note was
    // open.
    Loop told = *findLoop(w.model, kCard);
    (*told.promise->reporters)[0].toldAt = Timestamp{7};
    coreState(w.model).setLoops({told});
    // The parts read the card again here, and that is when they find that the open note belongs to
    // someone already told.
    parts.refresh();
    EXPECT_FALSE(parts.editing());
    EXPECT_EQ(w.rowValue(0, "header"), q("Told Bo"));
    // The told reporter opens no editor, so nothing is saved to it.
    parts.press(key, q("writeOrSave"));
    // The second press matters: had the first opened an editor, this one would save its empty text
    // and leave Bo out. The two checks below would catch a draft or a left-out mark.
    parts.press(key, q("writeOrSave"));
    EXPECT_FALSE(w.reporter(0).draft);
    EXPECT_FALSE(w.reporter(0).leftOut);
}

} // namespace fixparts
} // namespace brx
