/*
 * Connects the shared meeting recorder, reminder, note-taker panel and call watch to one app
 * model, mostly by filling structs of closures and handing those over. A closure that needs the
 * model holds a ModelPointer and tests it on each call, because it may run after the model is
 * gone. Equipping the recorder leaves recordings from an earlier run alone until the saved data is
 * open. After that the settings are followed, and switching the notes on or off goes through the
 * same setUpNoteTaking as launch does.
 */
#include "shell/MeetingEquipment.h"

#include "capture/NoteTakerWidget.h"
#include "capture/WhereYouAre.h"
#include "foundation/Clock.h"
#include "foundation/Url.h"
#include "meetings/CallWatching.h"
#include "meetings/MeetingNotesFeature.h"
#include "meetings/MeetingReminder.h"
#include "meetings/OpenMeeting.h"
#include "meetings/RecorderSides.h"
#include "meetings/TakingNotes.h"
#include "model/CoreState.h"
#include "model/LocalData.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/TickGate.h"
#include "model/records/Meeting.h"
#include "platform/AudioInputs.h"
#include "platform/Clipboard.h"
#include "platform/LinkOpener.h"
#include "speech/Dictation.h"
#include "speech/Parakeet.h"
#include "speech/TranscriptCleanup.h"
#include "ui/Sounds.h"
#include "windows/pages/MeetingRows.h"
#include "windows/pages/MeetingsList.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx::shell {

// The closures for transcribing and for holding the engine keep `engine` by reference, so it must
// outlive whoever holds the kit. `words` is only stored here; it is first called when someone asks
// the kit for them.
meetings::RecorderEquipment recorderEquipment(speech::Parakeet& engine,
                                              std::function<std::vector<DictationWord>()> words) {
    meetings::MeetingRecorder& recorder = meetings::MeetingRecorder::shared();
    meetings::RecorderEquipment kit;
    kit.files = meetings::appMeetingFiles();
    kit.clock = &Clock::system();
    kit.modelIsPresent = [] { return speech::Parakeet::modelIsPresent(); };
    kit.microphoneAllowed = hasAudioInput;
    kit.openCall = meetings::openCallSide;
    kit.openMicrophone = meetings::openMicrophoneSide;
    kit.watchInputs = [&recorder](std::function<void()> changed) {
        return watchAudioInputs(&recorder, std::move(changed));
    };
    kit.transcribe = [&engine](std::span<const float> samples) -> std::expected<QString, meetings::SpeechFailure> {
        std::expected<QString, speech::Parakeet::Problem> text = engine.transcribe(samples);
        if (text)
            return *text;
        // The first field is true only when the engine reports ShutDown, so the receiver can tell
        // an engine that is closing from one that failed on the audio. The second carries the
        // readable description in both cases.
        return std::unexpected(meetings::SpeechFailure{std::holds_alternative<speech::Parakeet::ShutDown>(text.error()),
                                                       speech::Parakeet::describe(text.error())});
    };
    kit.dictationBusy = [] { return speech::Dictation::sharedBusy(); };
    kit.dictationWords = std::move(words);
    kit.applyWords = speech::applyWords;
    kit.holdEngine = [&engine](bool want) {
        // The engine and the flag are passed as parameters, not captured: the inner lambda is a
        // temporary that is gone once this statement ends, while the coroutine may still be
        // suspended. Parameters live in the coroutine's own frame, captures would not.
        handOff([](speech::Parakeet& engine, bool want) -> QCoro::Task<> {
            co_await engine.warmInBackground(want, speech::Parakeet::Holder::meeting);
        }(engine, want), "meeting engine hold");
    };
    kit.muteOwnSounds = [](bool muted) { Sounds::shared().setMuted(muted); };
    return kit;
}

namespace {

// With the notes on, the recorder reports to the model and recordings left
// behind are written up (once a run); with them off, those are removed.
void setUpNoteTaking(AppModel& model, meetings::MeetingRecorder& recorder) {
    if (meetings::meetingNotesOn(model)) {
        meetings::listenToRecorder(model, recorder);
        // Without the speech model the recordings are neither written up nor removed, so they stay
        // on disk.
        if (speech::Parakeet::modelIsPresent())
            recorder.writeUpLeftBehind();
    } else {
        recorder.discardLeftBehind();
    }
}

} // namespace

void equipMeetingRecorder(AppModel& model) {
    const ModelPointer self(&model);
    meetings::RecorderEquipment kit = recorderEquipment(speech::Parakeet::shared(), [self] {
        return self ? coreState(*self).prefs().dictationWords : std::vector<DictationWord>{};
    });
    // With no place for meeting files, neither the recorder nor the panel is touched. This test
    // has to come before the kit is moved into equip().
    if (!kit.files)
        return;
    meetings::MeetingRecorder& recorder = meetings::MeetingRecorder::shared();
    recorder.equip(std::move(kit));
    // The note-taker panel shows each recording; its "Open notes" opens the
    // meeting's page.
    capture::NoteTakerWidget& panel = capture::NoteTakerWidget::shared();
    panel.view().openNotes = [self](const QString& id) {
        if (self) meetings::openMeeting(*self, id);
    };
    panel.view().copyText = copyTextToClipboard;
    panel.followRecorder();
    // Recordings left behind are written up from their records, which are
    // sealed: once the saved files are read.
    whenDataOpen(model, [self, &recorder] {
        // The data may open long after this function has returned, so the model is checked again.
        // The recorder is the process-wide one and can be held by reference.
        if (self) setUpNoteTaking(*self, recorder);
    });
}

void startMeetingWatches(AppModel& model) {
    const ModelPointer self(&model);
    meetings::MeetingRecorder& recorder = meetings::MeetingRecorder::shared();
    meetings::MeetingReminder& reminder = meetings::MeetingReminder::shared();
    // Asked afresh on each call, so the answer follows the settings without the reminder being
    // started again. Both the setting and the preview gate must be on, and a model that is gone
    // counts as off.
    const auto featureOn = [self] {
        return self && coreState(*self).prefs().meetingNotes && windows::meetingNotesPreview(*self);
    };
    meetings::ReminderHooks hooks;
    hooks.featureOn = featureOn;
    hooks.meetings = [self] { return self ? windows::calendarMeetings(*self) : std::vector<Meeting>{}; };
    hooks.startTakingNotes = [self, &recorder](const std::optional<Meeting>& meeting) {
        if (self)
            windows::startTakingNotes(*self, recorder, meeting, windows::Dictation::shared());
    };
    hooks.openJoinLink = [](const Url& link) { openOutsideLink(link); };
    hooks.mayPrompt = [](const std::optional<Meeting>& meeting, Timestamp now) {
        return windows::WhereYouArePanel::shared().mayPrompt(meeting, now);
    };
    hooks.promptDealtWith = [](const std::optional<Meeting>& meeting, Timestamp now) {
        windows::WhereYouArePanel::shared().promptDealtWith(meeting, now);
    };
    reminder.start(model, *envOf(model).clock, recorder, std::move(hooks));

    followCallWatch(model);
}

void followCallWatch(AppModel& model) {
    // The settings re-apply on each change of them: the model follows them
    // through one connection, kept by this child.
    QObject* host = modelObject(model);
    if (host->findChild<QObject*>(QLatin1String(kCallWatchFollower), Qt::FindDirectChildrenOnly))
        return;
    // The follower is both the mark that the watch is set up and the context of the connection
    // below. As a child of the model it is destroyed with it, which also ends the connection.
    auto* follower = new QObject(host);
    follower->setObjectName(QLatin1String(kCallWatchFollower));
    const ModelPointer self(&model);
    // The notes switched on or off after launch set note taking up again.
    auto wasOn = std::make_shared<bool>(meetings::meetingNotesOn(model));
    // The watch is a child of the model: made when the notes come on, ended
    // (its cycle dropped) when they go off.
    const auto follow = [self, wasOn] {
        if (!self)
            return;
        const bool on = meetings::meetingNotesOn(*self);
        // Stores the new value and compares it with the old one in one step. If the notes were on
        // at launch, the first run sees on and on and does nothing, leaving the launch work to
        // equipMeetingRecorder. Switching them off then gives off against on and runs the set-up
        // once; a change to some other setting compares equal again.
        if (on != std::exchange(*wasOn, on))
            setUpNoteTaking(*self, meetings::MeetingRecorder::shared());
        // The empty name matches a child of any name, so the watch is found by its type alone.
        meetings::CallWatching* watching =
            modelObject(*self)->findChild<meetings::CallWatching*>(QString(), Qt::FindDirectChildrenOnly);
        if (!on) {
            // Also reached when there is no watch; deleting null does nothing.
            delete watching;
            return;
        }
        // A watch that is already running is kept, so an unrelated change of settings doesn't
        // interrupt it or add a second.
        if (watching)
            return;
        meetings::MeetingRecorder& recorder = meetings::MeetingRecorder::shared();
        meetings::CallWatchHooks calls;
        calls.meetingNotesOn = [self] { return self && coreState(*self).prefs().meetingNotes; };
        calls.canStartTakingNotes = [self, &recorder] { return self && windows::canStartTakingNotes(*self, recorder); };
        calls.meetingForNotes = [self] {
            return self
                       ? windows::meetingForNotes(windows::calendarMeetings(*self), coreState(*self).exactNow)
                       : std::nullopt;
        };
        calls.panelInUse = windows::whereYouArePanelInUse;
        // The model's object, passed as parent, owns the watch; that is also how the next run
        // finds it.
        new meetings::CallWatching(*envOf(*self).clock, recorder, meetings::MeetingReminder::shared(),
                                   std::move(calls), modelObject(self.data()));
    };
    // The signal only reports later changes, so the present settings are applied once by hand.
    follow();
    QObject::connect(&coreState(model), &CoreState::prefsChanged, follower, follow);
}

} // namespace brx::shell
