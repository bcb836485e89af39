/*
 * Checks the notices about note taking and the wiring that carries a recorder's callbacks into the
 * app model. The notices are first compared as plain values. After that a MeetingRecorder is
 * connected with listenToRecorder and its callbacks are called by hand, so the tests need no
 * sound. The results are caught at two ends: a Notifier whose deliver fills a vector, and an
 * AppWiring whose readCallPromises notes record ids. The last test also controls the secret store,
 * since the saved list must open before commitments are read.
 */
#include "meetings/TakingNotes.h"

#include "foundation/LocalCipher.h"
#include "model/AppWiring.h"
#include "model/ListState.h"
#include "model/LocalData.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/JSONFileStore.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "ui/Notifier.h"
#include "ui/NotifierKind.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx::takingNotesTest {
namespace {

using meetings::MeetingRecorder;
using meetings::NotesNotice;
using test::q;
using P = MeetingRecorder::StartProblem;

// Gives one turn to each listed speaker, so an empty list stands for a call where nobody was
// heard. The id is fixed because notice identifiers are built from it, and the markup in the title
// shows that the notice body carries it through as plain characters.
MeetingRecord record(std::vector<MeetingSpeaker> speakers) {
    MeetingRecord r;
    r.id = q("6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11");
    r.title = q("<b>Pricing</b>");
    for (MeetingSpeaker s : speakers)
        r.turns.push_back(MeetingTurn{s, 0, 1, q("words")});
    return r;
}

// Every notice by its id, title and body; none names a place of another
// system's settings.
TEST(TakingNotes, EachNoticeHasItsIdTitleAndBody) {
    // Each pair holds the notice made and the one wanted. finishedNotice returns an optional, and
    // dereferencing it here relies on both of these records giving a notice.
    const std::pair<NotesNotice, NotesNotice> cases[] = {
        {meetings::startProblemNotice(P::noModel),
         {q("notes-setup"), q("Getting speech ready"), q("Brenvix can take notes once its speech model has downloaded.")}},
        {meetings::startProblemNotice(P::noMicrophone),
         {q("notes-setup"), q("Brenvix needs the microphone"),
          q("Check that a microphone is connected and that PulseAudio or PipeWire is running.")}},
        {meetings::startProblemNotice(P::busy),
         {q("notes-setup"), q("Still writing up your last call"), q("You can take notes again when that's done.")}},
        {meetings::startProblemNotice(P::couldNotStart),
         {q("notes-setup"), q("Couldn't start taking notes"),
          q("Try again. If it keeps happening, check that PulseAudio or PipeWire is running.")}},
        {*meetings::finishedNotice(record({})),
         {q("notes-6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11"), q("Nothing to write up"),
          q("Brenvix didn't hear anyone on <b>Pricing</b>.")}},
        {*meetings::finishedNotice(record({MeetingSpeaker::you})),
         {q("notes-audio-6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11"), q("Only your side was heard"),
          q("Brenvix couldn't hear the call's sound. Check that PulseAudio or PipeWire is running.")}},
        {meetings::failedNotice(q("Standup"), false),
         {q("notes-failed-Standup"), q("Couldn't write up Standup"), q("Brenvix will try again the next time it opens.")}},
        {meetings::failedNotice(q("Standup"), true),
         {q("notes-failed-Standup"), q("Couldn't write up Standup"),
          q("Brenvix gave up on this recording and deleted the sound.")}},
    };
    for (const auto& [got, want] : cases) {
        EXPECT_EQ(got, want) << want.title.toStdString();
        for (const char* place : {"System Settings", "Privacy & Security", "System Audio Recording", "Mac"})
            EXPECT_FALSE(got.body.contains(QLatin1String(place))) << got.body.toStdString();
    }
    // With both sides heard there is nothing to warn about, so the optional is empty.
    EXPECT_FALSE(meetings::finishedNotice(record({MeetingSpeaker::you, MeetingSpeaker::them})).has_value());
}

// The recorder's callbacks post through the notifier as "fromMeetings",
// passively in a meeting; muted, nothing arrives.
TEST(TakingNotes, TheRecordersCallbacksPostThroughTheNotifier) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    auto notifier = std::make_shared<Notifier>();
    std::vector<Notifier::Notification> posted;
    // The three hooks capture locals by reference, so a later change to inMeeting or muted counts
    // for the next post without connecting anything again.
    notifier->deliver = [&](const Notifier::Notification& n) { posted.push_back(n); };
    bool inMeeting = false;
    notifier->inMeeting = [&] { return inMeeting; };
    std::set<NotifierKind> muted;
    notifier->muted = [&] { return muted; };
    listState(model).notifier = notifier;
    MeetingRecorder recorder;
    meetings::listenToRecorder(model, recorder);

    // onFinished returns a task, which has to be run to its end before its notice can be checked;
    // onFailed is a plain call.
    test::finish(recorder.onFinished(record({})));
    inMeeting = true;
    recorder.onFailed(q("Standup"), true);
    test::finish(recorder.onFinished(record({MeetingSpeaker::you, MeetingSpeaker::them})));
    // Three callbacks give two notices, because the record with both speakers posts none. ASSERT
    // stops the test here, before posted[1] could be read out of range.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].title, q("Nothing to write up"));
    EXPECT_EQ(posted[0].weight, Notifier::Weight::needsYou);
    EXPECT_EQ(posted[0].kind, NotifierKind::fromMeetings);
    EXPECT_EQ(posted[1].identifier, q("notes-failed-Standup"));
    EXPECT_EQ(posted[1].weight, Notifier::Weight::news);

    muted = {NotifierKind::fromMeetings};
    recorder.onFailed(q("Standup"), false);
    EXPECT_EQ(posted.size(), 2u);
}

// A start whose key comes late: a call written up meanwhile is told at
// once, but the reading of its commitments, which raises cards in the saved
// list, waits for that list to be read, and then runs.
TEST(TakingNotes, TheCommitmentsOfACallWaitForTheSavedList) {
    test::FakeSecretStore keys;
    keys.install();
    LocalCipher::resetKeyCacheForTesting();
    // Declared after keys, so it runs while the fake store still exists and leaves no cached key
    // for later tests.
    const auto forget = qScopeGuard([] { LocalCipher::resetKeyCacheForTesting(); });
    QTemporaryDir folder;
    {
        // Plays an earlier run: it writes state.json and is destroyed with the block, before the
        // second model opens the same folder.
        OwnedModel first{test::modelEnv(folder.path())};
        scheduleSave(*first);
        saveNow(*first);
    }
    // A plain file could be read without a key, and then there would be no wait to test.
    ASSERT_TRUE(JSONFileStore::isSealedFile(folder.filePath(q("state.json"))));
    LocalCipher::resetKeyCacheForTesting(); // a new run, with the keyring locked
    keys.setUnavailable(true);
    OwnedModel modelOwned{test::modelEnv(folder.path())};
    AppModel& model = *modelOwned;
    ASSERT_FALSE(dataOpen(model));

    const AppWiring before = appWiring();
    // The wiring is shared beyond this model, so it is restored even when an ASSERT leaves the
    // test early.
    const auto putBack = qScopeGuard([&] { setAppWiring(before); });
    std::vector<QString> read;
    AppWiring wiring = before;
    wiring.readCallPromises = [&read](AppModel&, MeetingRecord r) -> QCoro::Task<> {
        read.push_back(r.id);
        co_return;
    };
    setAppWiring(wiring);
    MeetingRecorder recorder;
    meetings::listenToRecorder(model, recorder);
    test::finish(recorder.onFinished(record({MeetingSpeaker::you, MeetingSpeaker::them})));
    EXPECT_TRUE(read.empty());

    // The store has to answer again before askAgain, or the new request would meet the same locked
    // keyring.
    keys.setUnavailable(false);
    LocalCipher::askAgain();
    ASSERT_TRUE(test::spinUntil([&] { return dataOpen(model); }));
    // Waited for separately, since the reading may start some time after the list has opened.
    ASSERT_TRUE(test::spinUntil([&] { return !read.empty(); }));
    // Comparing the whole vector also proves that the call was read once, not twice.
    EXPECT_EQ(read, std::vector<QString>{record({}).id});
}

} // namespace
} // namespace brx::takingNotesTest
