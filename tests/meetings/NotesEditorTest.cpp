// The notes of a stored meeting while its pane shows them, on the fake
// clock: pauses shorter than 0.6 s write once, hiding the pane writes at
// once, white space alone removes the notes, a failed write is tried again,
// and a delete made within the pause is not undone by the save at hiding.

#include "meetings/MeetingFiles.h"
#include "meetings/MeetingStore.h"
#include "meetings/NotesEditor.h"
#include "foundation/LocalCipher.h"

#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/TempHome.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace brx::notesEditorTest {
namespace {

using meetings::NotesEditor;
using test::q;

// Runs the event loop until the waits due at the clock's time have ended.
void settle(test::FakeClock& clock) {
    // A finished wait may queue an event that starts further work, so one pass is not enough: five
    // rounds let such chains run out. advance(0) moves no time, so settling never uses up part of
    // a pause being measured.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        clock.advance(0);
    }
}

// Stands in for the store. The returned callback keeps a pointer to this object, so a Writes must
// be declared before its editor and outlive it. `failing` is read at each call, which lets a test
// switch it while the editor lives.
struct Writes {
    std::vector<std::optional<QString>> notes;
    bool failing = false;
    NotesEditor::Save save() {
        return [this](std::optional<QString> n) -> std::expected<bool, QString> {
            if (failing)
                return std::unexpected(q("the disk is full."));
            // Only successful writes are listed. An empty optional is a write too: it says the
            // notes were removed, which differs from no write at all.
            notes.push_back(std::move(n));
            return true;
        };
    }
};

TEST(NotesEditor, SavesAfterAPauseOnceAndAtHiding) {
    struct Step {
        double after; // seconds after the step before
        std::optional<const char*> type; // none: only time passes
        bool hide = false;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::optional<QString>> written;
    };
    // In the first case "abcd" is typed at 1.59 s. The wait of 0.59 s ends just short of the pause
    // and the last 0.01 s completes the 0.6 s, so the earlier texts never reach the list. In
    // "stored trimmed" the hide after the write adds no second one, because the trimmed text is
    // already saved.
    const std::vector<Case> cases{
        {"pauses under 0.6 s write once",
         {{0, "a"}, {0.5, "ab"}, {0.5, "abc"}, {0.59, "abcd"}, {0.59, std::nullopt}, {0.01, std::nullopt}},
         {q("abcd")}},
        {"hiding 0.2 s after typing writes at once", {{0, "draft"}, {0.2, std::nullopt, true}}, {q("draft")}},
        {"white space alone removes the notes", {{0, "  \n "}, {0.6, std::nullopt}, {1, "  \n "}}, {std::nullopt}},
        {"stored trimmed", {{0, "\n  Ship it  \n"}, {0.7, std::nullopt}, {0, std::nullopt, true}}, {q("Ship it")}},
        {"changed back before the pause: no write", {{0, "old!"}, {0.3, "old"}, {1.0, std::nullopt, true}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeClock clock;
        Writes writes;
        // "old" counts as already saved. That is why typing "old!" and then "old" again leaves
        // nothing to write, even when the pane hides.
        NotesEditor editor(q("old"), writes.save(), clock);
        for (const Step& step : c.steps) {
            // Time passes and due saves run before this step's typing. In the other order, text
            // typed exactly when a pause ends would replace the text that should have been
            // written.
            clock.advance(step.after);
            settle(clock);
            if (step.type)
                editor.setText(q(*step.type));
            if (step.hide)
                editor.flush();
        }
        // Compared while the editor still exists, so the list holds what the steps caused and
        // nothing from its destruction.
        EXPECT_EQ(writes.notes, c.written);
        EXPECT_TRUE(editor.problem().isEmpty());
    }
}

TEST(NotesEditor, AFailedSaveIsSaidAndTriedAgain) {
    test::FakeClock clock;
    Writes writes;
    writes.failing = true;
    NotesEditor editor(QString(), writes.save(), clock);
    editor.setText(q("first"));
    clock.advance(0.6);
    settle(clock);
    EXPECT_EQ(editor.problem(), q("Couldn't save your notes: the disk is full."));
    // The saved notes follow successful writes, not attempts: after the failure they are still the
    // empty text the editor began with.
    EXPECT_EQ(editor.savedNotes(), QString());

    writes.failing = false;
    // New typing starts another pause, and its save succeeds. The list then holds one entry, since
    // the failed call returned before adding any, and the success clears the problem.
    editor.setText(q("first words"));
    clock.advance(0.6);
    settle(clock);
    EXPECT_EQ(writes.notes, (std::vector<std::optional<QString>>{q("first words")}));
    EXPECT_TRUE(editor.problem().isEmpty());
    EXPECT_EQ(editor.savedNotes(), q("first words"));
}

// Runs the editor against a real store over files in a temporary home, so the result can be read
// back from disk.
class NotesEditorOnDisk : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        // Done before the fake secrets are installed and the first record is saved, so that no key
        // cached by an earlier test is used here.
        LocalCipher::resetKeyCacheForTesting();
        secrets_.install();
        files_ = std::make_shared<meetings::MeetingFiles>(dataHome() + q("/Brenvix/meetings"));
        store_ = meetings::MeetingStore::overFiles(files_);
        MeetingRecord r;
        r.id = kID;
        r.title = q("Design review");
        r.start = Timestamp{1000};
        r.end = Timestamp{2800};
        r.notes = q("before");
        // A fatal failure in SetUp keeps the test body from running, so the body can rely on the
        // record being there.
        ASSERT_TRUE(files_->save(r));
    }
    NotesEditor::Save save() {
        return [this](std::optional<QString> notes) -> std::expected<bool, QString> {
            // The result has two layers: an error means the write failed, while a success holding
            // no value means there was no record to change. The latter is passed on as false, not
            // as an error.
            const auto saved = store_->saveNotes(kID, std::move(notes));
            if (!saved)
                return std::unexpected(saved.error());
            return saved->has_value();
        };
    }
    const QString kID = q("6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11");
    test::FakeSecretStore secrets_;
    std::shared_ptr<meetings::MeetingFiles> files_;
    std::unique_ptr<meetings::MeetingStore> store_;
    test::FakeClock clock_;
};

TEST_F(NotesEditorOnDisk, OnlyTheNotesChangeAndADeleteIsNotUndone) {
    {
        NotesEditor editor(q("before"), save(), clock_);
        editor.setText(q("after"));
        editor.flush();
    }
    // Read through the files instead of the store, so this shows what was written. The title check
    // proves that saving notes kept the rest of the record.
    const std::optional<MeetingRecord> stored = files_->load(kID);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->notes, q("after"));
    EXPECT_EQ(stored->title, q("Design review"));

    // Typing, then deleting before the pause ends: the pane's save as it
    // hides finds no record and writes none.
    NotesEditor editor(q("after"), save(), clock_);
    // 0.3 s is half the pause, so this text is still unsaved when the record is removed. That
    // leaves flush() with something to write, which is the case under test.
    editor.setText(q("after, and more"));
    clock_.advance(0.3);
    settle(clock_);
    EXPECT_TRUE(test::finish(store_->remove(kID)));
    editor.flush();
    // A full second goes beyond the 0.6 s pause, so a save still waiting after the flush would run
    // here and bring the record back.
    clock_.advance(1);
    settle(clock_);
    EXPECT_FALSE(files_->load(kID));
    // Also catches a record written back under another id.
    EXPECT_TRUE(files_->loadAll().empty());
}

} // namespace
} // namespace brx::notesEditorTest
