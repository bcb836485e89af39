/*
 * Tells the user how note taking went and passes finished recordings on to the reading of
 * promises. The recorder's callbacks enter here: a failure becomes a notice, while a finished
 * record may raise a notice and then, if it has turns, goes to the reader set in the app wiring.
 * Building a notice is kept apart from posting it, so the choice of text needs no model. Reading
 * needs the local data open and is handed off to wait when it is not.
 */
#include "meetings/TakingNotes.h"

#include "model/AppWiring.h"
#include "model/ListState.h"
#include "model/LocalData.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "ui/Notifier.h"
#include "ui/NotifierKind.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::meetings {

namespace {

// The notices' texts, for this system's sound server and settings (none of
// them sends the user to a settings place that does not exist here).
enum class Text { noModel, noMicrophone, busy, couldNotStart, nothingHeard, onlyYou, failedKept, failedGaveUp };
struct NoticeText {
    Text which;
    const char* title;
    const char* body;
};
// Needs a row for each value of Text, because notice() uses the row it finds without a test.
constexpr NoticeText kTexts[] = {
    {Text::noModel, "Getting speech ready", "Brenvix can take notes once its speech model has downloaded."},
    {Text::noMicrophone, "Brenvix needs the microphone",
     "Check that a microphone is connected and that PulseAudio or PipeWire is running."},
    {Text::busy, "Still writing up your last call", "You can take notes again when that's done."},
    {Text::couldNotStart, "Couldn't start taking notes",
     "Try again. If it keeps happening, check that PulseAudio or PipeWire is running."},
    {Text::nothingHeard, "Nothing to write up", "Brenvix didn't hear anyone on %1."},
    {Text::onlyYou, "Only your side was heard",
     "Brenvix couldn't hear the call's sound. Check that PulseAudio or PipeWire is running."},
    {Text::failedKept, "Couldn't write up %1", "Brenvix will try again the next time it opens."},
    {Text::failedGaveUp, "Couldn't write up %1", "Brenvix gave up on this recording and deleted the sound."},
};

NotesNotice notice(const QString& id, Text which, const QString& title = {}) {
    const auto* row = std::ranges::find_if(kTexts, [which](const NoticeText& t) { return t.which == which; });
    const auto fill = [&](const char* text) {
        QString out = QString::fromUtf8(text);
        // Filled in only where the text has a place for it, as QString::arg prints a warning when
        // there is none.
        return out.contains(u"%1") ? out.arg(title) : out;
    };
    return NotesNotice{id, fill(row->title), fill(row->body)};
}

} // namespace

NotesNotice startProblemNotice(MeetingRecorder::StartProblem problem) {
    using P = MeetingRecorder::StartProblem;
    // All start problems share this id, whichever text is chosen.
    const QString id = QStringLiteral("notes-setup");
    switch (problem) {
    case P::noModel: return notice(id, Text::noModel);
    case P::noMicrophone: return notice(id, Text::noMicrophone);
    case P::busy: return notice(id, Text::busy);
    case P::couldNotStart: break;
    }
    // Reached by couldNotStart through its break, and by a value outside the enumerators.
    return notice(id, Text::couldNotStart);
}

std::optional<NotesNotice> finishedNotice(const MeetingRecord& record) {
    // Tested first, because a record without turns has no turn of the other side either and would
    // otherwise be reported as only the user's side.
    if (record.turns.empty())
        return notice(QStringLiteral("notes-") + record.id, Text::nothingHeard, record.title);
    const bool heardThem = std::ranges::any_of(record.turns, [](const MeetingTurn& t) { return t.speaker == MeetingSpeaker::them; });
    // One turn by the other side is enough for no notice at all.
    if (!heardThem)
        return notice(QStringLiteral("notes-audio-") + record.id, Text::onlyYou);
    return std::nullopt;
}

NotesNotice failedNotice(const QString& title, bool gaveUp) {
    // The id is built from the title, which is all the recorder's failure callback passes to tell
    // recordings apart.
    return notice(QStringLiteral("notes-failed-") + title, gaveUp ? Text::failedGaveUp : Text::failedKept, title);
}

void postNotesNotice(AppModel& model, const NotesNotice& n) {
    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    // Without a notifier the notice is dropped, not kept for later.
    if (!notifier)
        return;
    // The callback may be unset, which counts as not in a meeting; during a meeting the notice
    // gets the weight `news` instead of `needsYou`.
    const bool inMeeting = notifier->inMeeting && notifier->inMeeting();
    notifier->post(n.id, {}, n.title, n.body, inMeeting ? Notifier::Weight::news : Notifier::Weight::needsYou,
                   NotifierKind::fromMeetings, std::nullopt);
}

void listenToRecorder(AppModel& model, MeetingRecorder& recorder) {
    // Both callbacks hold this guarded pointer instead of the reference, so a call that comes
    // after the model is gone does nothing.
    const ModelPointer self(&model);
    recorder.onFinished = [self](MeetingRecord record) -> QCoro::Task<> {
        if (self)
            co_await recordingFinished(*self, std::move(record));
    };
    recorder.onFailed = [self](const QString& title, bool gaveUp) {
        if (self)
            postNotesNotice(*self, failedNotice(title, gaveUp));
    };
}

QCoro::Task<> recordingFinished(AppModel& model, MeetingRecord record) {
    const std::optional<NotesNotice> told = finishedNotice(record);
    // Posted before any wait, so the user hears of it even while the data is still closed. A
    // record with only the user's side gets its notice and is still read for promises.
    if (told)
        postNotesNotice(model, *told);
    if (record.turns.empty())
        co_return;
    if (!dataOpen(model)) {
        // The cards the reading raises go into the saved list, which waits
        // for its key: the reading waits with it, and the recorder goes on.
        handOff(
            [](ModelPointer self, MeetingRecord record) -> QCoro::Task<> {
                // The pointer and the record come in as parameters because a coroutine keeps its
                // parameters, whereas a lambda's captures would go with the temporary closure at
                // the first suspension. If the wait gives false, the record is not read.
                if (co_await dataOpened(self))
                    co_await readPromises(*self, std::move(record));
            }(ModelPointer(&model), std::move(record)),
            "call promises after the keyring");
        // Ends without waiting for the handed-off reading, so the recorder's `onFinished`
        // completes at once.
        co_return;
    }
    co_await readPromises(model, std::move(record));
}

QCoro::Task<> readPromises(AppModel& model, MeetingRecord record) {
    // The reader is optional: with none set in the wiring, the record is dropped here and nothing
    // else happens.
    if (const auto& read = appWiring().readCallPromises)
        co_await read(model, std::move(record));
}

} // namespace brx::meetings
