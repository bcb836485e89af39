// The notes pane of a stored meeting: what "Copy" puts on the clipboard (as
// plain text, with the editor's notes and the meeting's to-dos), the
// transcript entry only for a record with turns, a delete that fails,
// which keeps the record and the confirmation open and says why, and the
// meeting's recap card: found while it waits, its pill in the bar and its
// entries in the menu, and on Skip the pill giving way to "Copy notes" with
// a fade.

#include "windows/pages/MeetingNotesPane.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingStore.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "tests/support/WindowItems.h"
#include "tests/windows/PaneWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace brx::meetingNotesPaneTest {
namespace {

using test::q;
using test::str;
using windows::MeetingNotesPane;

// Exercises the notes pane of one stored meeting over a real MeetingStore whose record lives in
// memory. World loads the pane and waits for it; tests then copy, show the transcript, delete or
// skip, and check the clipboard, the record source and the model's loops. Loops belong to the
// meeting through this id, which stands inside their own ids after a prefix such as
// "promise:notes-", "owed:notes-" or "recap:notes-". Recap cards are tested at three levels: the
// search function alone, the pane with a moving clock, and the pane drawn in a window with real
// clicks.
const QString kID = q("6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11");

// One record, held in memory; its removal can be made to fail.
class OneRecord : public meetings::MeetingRecordSource {
  public:
    explicit OneRecord(MeetingRecord r) : record_(std::move(r)) {}
    std::vector<MeetingRecord> readAll() override {
        // The lock lets a test look at the record directly even if the store is working with it on
        // another thread.
        std::lock_guard lock(mutex_);
        return record_ ? std::vector<MeetingRecord>{*record_} : std::vector<MeetingRecord>{};
    }
    // The id is ignored here and in load, as there is only one record. A forced failure returns
    // before the reset, so the record stays.
    bool remove(const QString&) override {
        std::lock_guard lock(mutex_);
        if (failRemoval)
            return false;
        record_.reset();
        return true;
    }
    std::optional<MeetingRecord> load(const QString&) override {
        std::lock_guard lock(mutex_);
        return record_;
    }
    // Saving after a removal brings the record back, which is how a late write from the pane would
    // be noticed.
    bool save(const MeetingRecord& r) override {
        std::lock_guard lock(mutex_);
        record_ = r;
        return true;
    }
    // Atomic because tests flip it without taking the lock.
    std::atomic<bool> failRemoval = false;

  private:
    std::mutex mutex_;
    std::optional<MeetingRecord> record_;
};

// Without full there is a title and a time but no notes, summary or turns. The turn's words
// contain tags on purpose, to show that they are treated as plain text.
MeetingRecord recorded(bool full) {
    MeetingRecord r;
    r.id = kID;
    r.title = q("Roadmap review");
    r.start = Timestamp{1000};
    r.end = Timestamp{2800};
    if (full) {
        r.notes = q("stored");
        r.summary = MeetingSummary{{q("Decided"), {q("Ship on Friday")}}};
        r.turns = {MeetingTurn{MeetingSpeaker::them, 0, 2, q("<b>Shall</b> we start")}};
    }
    return r;
}

Loop toDo(const QString& id, const char* title) {
    Loop l;
    l.id = id;
    l.title = q(title);
    l.counterpart = q("Ana Lima");
    return l;
}

struct World {
    // The pane refers to the model, the store and the deletion count, so it is declared last and
    // destroyed first.
    ModelHolder model = makeModel(test::modelEnv());
    // Not owned: the store owns the source, so this is good only as long as the store lives.
    OneRecord* source;
    std::unique_ptr<meetings::MeetingStore> store;
    int deletions = 0;
    std::unique_ptr<MeetingNotesPane> pane;

    explicit World(bool full) {
        auto owned = std::make_unique<OneRecord>(recorded(full));
        // Taken before the pointer is moved into the store, after which owned is empty.
        source = owned.get();
        store = std::make_unique<meetings::MeetingStore>(std::move(owned));
        pane = std::make_unique<MeetingNotesPane>(*model, *store, kID, [this] { ++deletions; });
        pane->load();
        // Loading finishes later, so the event loop is run until it has. EXPECT is used because
        // ASSERT returns from the function, which a constructor doesn't allow.
        EXPECT_TRUE(test::spinUntil([&] { return pane->loaded(); }));
    }
};

TEST(MeetingNotesPane, CopyPutsThePlainTextOnTheClipboard) {
    struct Case {
        const char* name;
        bool full;
        const char* typed; // none: the notes as stored
        const char* copied;
    };
    // The typed notes replace the stored ones: "stored" appears nowhere in the expected text, and
    // the spaces and line break around the typed words are trimmed. The angle brackets must come
    // out as typed.
    const Case cases[] = {
        {"title only", false, nullptr, "Roadmap review"},
        {"with the editor's notes and to-dos", true, "  Ask about <pricing>  \n",
         "Roadmap review\n\nDecided\n- Ship on Friday\n\nYour notes\nAsk about <pricing>\n\nYou said you'd do\n- Send "
         "the deck\n\nThey said they'd do\n- Share the sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(c.full);
        // The prefix decides the heading, "promise" for your own to-dos and "owed" for theirs. The
        // third belongs to another meeting and must be left out.
        if (c.full)
            coreState(*w.model).setLoops({toDo(q("promise:notes-") + kID + q(":0"), "Send the deck"),
                                          toDo(q("owed:notes-") + kID + q(":1"), "Share the sheet"),
                                          toDo(q("promise:notes-other:0"), "Not this meeting")});
        if (c.typed)
            w.pane->editor()->setText(q(c.typed));
        EXPECT_EQ(w.pane->copyWord(), q("Copy notes"));
        w.pane->copy();
        EXPECT_EQ(w.pane->copyWord(), q("Copied"));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(str(data->text()), c.copied);
        // Without an HTML form, a program that is pasted into can't read <pricing> as a tag.
        EXPECT_FALSE(data->hasHtml());
    }
}

TEST(MeetingNotesPane, TheTranscriptEntryOnlyForARecordWithTurns) {
    World bare(false);
    EXPECT_FALSE(bare.pane->hasTranscript());
    World full(true);
    ASSERT_TRUE(full.pane->hasTranscript());
    // The rows are filled only when the transcript is first shown.
    EXPECT_EQ(full.pane->transcript()->count(), 0);
    full.pane->toggleTranscript();
    EXPECT_EQ(full.pane->transcriptWord(), q("Hide transcript"));
    ASSERT_EQ(full.pane->transcript()->count(), 1);
    EXPECT_EQ(full.pane->transcript()->rows()[0].spoken, q("Them: <b>Shall</b> we start"));
}

TEST(MeetingNotesPane, AFailedDeleteKeepsTheRecordAndTheConfirmation) {
    World w(true);
    // Set before confirming, so the store's removal reports failure.
    w.source->failRemoval = true;
    w.pane->askDelete();
    EXPECT_EQ(w.pane->deleteTitle(), q("Delete the notes from Roadmap review?"));
    w.pane->confirmDelete();
    ASSERT_TRUE(test::spinUntil([&] { return !w.pane->deleteProblem().isEmpty(); }));
    EXPECT_TRUE(w.pane->deleteProblem().startsWith(q("Couldn't delete the notes: ")));
    EXPECT_TRUE(w.pane->askingDelete());
    EXPECT_EQ(w.deletions, 0);
    EXPECT_TRUE(w.source->load(kID));
    // The notes are still saved after the failed delete.
    w.pane->editor()->setText(q("kept"));
    // Leaving the pane is what writes the typed notes, so this shows that a failed delete doesn't
    // stop saving.
    w.pane->hidden();
    EXPECT_EQ(w.source->load(kID)->notes, q("kept"));

    w.source->failRemoval = false;
    // The confirmation is still open from the failed try, so it can be confirmed again without
    // asking anew.
    w.pane->confirmDelete();
    ASSERT_TRUE(test::spinUntil([&] { return w.deletions == 1; }));
    EXPECT_FALSE(w.pane->askingDelete());
    EXPECT_FALSE(w.source->load(kID));
    // Hiding after the delete writes nothing back.
    w.pane->editor()->setText(q("late words"));
    w.pane->hidden();
    // The source would take the record back if saved, so an empty result means the pane wrote
    // nothing.
    EXPECT_FALSE(w.source->load(kID));
}


// The id ties the card to a meeting; the recap's own meeting field holds just the title. The
// recipient's first name later appears on the pill.
Loop recapCard(const QString& id) {
    Loop l = toDo(id, "Send the recap of Roadmap review");
    l.kind = Loop::Kind::recap;
    l.status = Loop::Status::open;
    RecapRef ref;
    ref.meeting = q("Roadmap review");
    ref.to = {RecapRef::Recipient{q("Ana Lima"), q("ana@lima.example")}};
    l.recap = ref;
    return l;
}

TEST(MeetingNotesPane, TheRecapCardOnlyWhileItWaits) {
    const Timestamp now{5000};
    const QString id = q("recap:notes-") + kID;
    Loop done = recapCard(id);
    done.status = Loop::Status::done;
    Loop later = recapCard(id);
    later.snoozedUntil = Timestamp{now.seconds + 1};
    Loop back = recapCard(id);
    back.snoozedUntil = now;
    // The time limit includes its own moment: at 5000, a card put off until 5000 is found and one
    // put off until 5001 is not. The last case puts a finished card first, so the search has to go
    // on past it.
    const struct {
        const char* what;
        std::vector<Loop> loops;
        bool found;
    } cases[] = {
        {"open", {recapCard(id)}, true},
        {"done", {done}, false},
        {"put off past now", {later}, false},
        {"put off until now", {back}, true},
        {"another record's", {recapCard(q("recap:notes-other"))}, false},
        {"the first that waits", {done, recapCard(id)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Loop> found = windows::notesRecapCard(c.loops, kID, now);
        ASSERT_EQ(found.has_value(), c.found);
        if (found) {
            // In the last case both cards have the same id, so the status is what shows that the
            // right one was returned.
            EXPECT_EQ(found->status, Loop::Status::open);
        }
    }
}

TEST(MeetingNotesPane, ARecapPutOffComesBackWhenItsTimeComes) {
    World w(true);
    const Timestamp now{5000};
    test::setNow(*w.model, now);
    Loop card = recapCard(q("recap:notes-") + kID);
    card.snoozedUntil = Timestamp{now.seconds + 60};
    coreState(*w.model).setLoops({card});
    EXPECT_FALSE(w.pane->recap()->shown());
    // One second short of the 60 it was put off for, the card still has to stay away.
    test::setNow(*w.model, Timestamp{now.seconds + 59});
    EXPECT_FALSE(w.pane->recap()->shown());
    // Only the clock changes; nothing reloads the pane or sets the loops again.
    test::setNow(*w.model, Timestamp{now.seconds + 60});
    EXPECT_TRUE(w.pane->recap()->shown());
}

TEST(MeetingNotesPane, SkippedTheRecapsPillGivesWayToCopyNotesWithAFade) {
    World w(true);
    coreState(*w.model).setLoops({recapCard(q("recap:notes-") + kID)});
    ASSERT_TRUE(w.pane->recap()->shown());
    test::PaneWindow paneWindow("NotebookNotesPane", w.pane.get());
    test::QmlWindow& win = *paneWindow.shown;
    ASSERT_TRUE(win.window) << win.error;
    QQuickItem* recapPill = win.named("recapFollowUp");
    QQuickItem* copyPill = win.named("copyNotes");
    ASSERT_TRUE(recapPill && copyPill);
    EXPECT_TRUE(recapPill->isVisible());
    EXPECT_EQ(recapPill->property("text").toString(), q("Follow-up to Ana"));
    EXPECT_FALSE(copyPill->isVisible());

    // The menu holds "Copy notes", "Later" and "Skip" while the card waits.
    QQuickItem* more = win.named("notesMore");
    ASSERT_TRUE(more);
    // The click goes to the middle of the item, turned from its own coordinates into the window's.
    QTest::mouseClick(win.window, Qt::LeftButton, {}, more->mapToScene(QPointF(more->width() / 2, more->height() / 2)).toPoint());
    QQuickItem* skip = nullptr;
    // The assignment inside the condition is meant: it keeps the item for the clicks below once it
    // is found.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (skip = test::shownItem(win.window->contentItem(), "QQuickMenuItem", "text", q("Skip"))); },
        2000));
    EXPECT_TRUE(test::shownItem(win.window->contentItem(), "QQuickMenuItem", "text", q("Later")));
    EXPECT_TRUE(test::shownItem(win.window->contentItem(), "QQuickMenuItem", "text", q("Copy notes")));
    // The item can be found before the menu has finished opening, so the click waits until the
    // menu itself reports that it is open.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QObject* menu = skip->property("menu").value<QObject*>();
            return menu && menu->property("opened").toBool();
        },
        2000));
    QTest::qWait(50);
    QTest::mouseClick(win.window, Qt::LeftButton, {}, skip->mapToScene(QPointF(skip->width() / 2, skip->height() / 2)).toPoint());

    // The card is skipped; "Copy notes" comes back fading in, not at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.pane->recap()->shown(); }, 2000));
    // Skipping finishes the card instead of removing it, so it can still be looked up.
    EXPECT_EQ(findLoop(*w.model, q("recap:notes-") + kID)->status, Loop::Status::done);
    // Checked straight after the card goes: full opacity already here would mean the pill jumped
    // in without a fade.
    EXPECT_LT(copyPill->opacity(), 1.0);
    // Both conditions must hold at the same moment, so the test ends with one pill showing and not
    // two.
    EXPECT_TRUE(QTest::qWaitFor([&] { return copyPill->opacity() == 1.0 && !recapPill->isVisible(); }, 2000));
    // Fails on warnings gathered while the pane was drawn and clicked, even if the pills behaved.
    EXPECT_TRUE(win.warnings.isEmpty()) << win.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::meetingNotesPaneTest
