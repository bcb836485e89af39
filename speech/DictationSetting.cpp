// Following the dictation setting, and the process's controller with the
// real microphone, engine, clipboard, sounds and inserter.

#include "foundation/Clock.h"
#include "foundation/HttpClient.h"
#include "foundation/OnWorker.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "platform/Accessibility.h"
#include "platform/Clipboard.h"
#include "platform/DesktopSounds.h"
#include "platform/FrontmostWindow.h"
#include "platform/KeyWatcher.h"
#include "platform/Microphone.h"
#include "platform/SpokenAnnouncement.h"
#include "platform/TextInsertion.h"
#include "speech/Dictation.h"
#include "speech/DictationFixes.h"
#include "speech/DictationKeyWatch.h"
#include "speech/DictationPanel.h"
#include "speech/Parakeet.h"
#include "speech/SpeechModel.h"
#include "speech/SpeechWording.h"
#include "state/Preferences.h"

#include <QFile>
#include <QMetaObject>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::speech {

namespace {

class MicrophoneCapture final : public DictationCapture {
  public:
    void start(bool avoidsBluetooth, std::function<void(double)> onLevel) override {
        mic_.start(avoidsBluetooth, std::move(onLevel));
    }
    void listen(std::function<void(const std::vector<float>&)> listener) override { mic_.listen(std::move(listener)); }
    std::vector<float> stop() override { return mic_.stop(); }

  private:
    MicCapture mic_;
};

// Adapts the engine's stream to the dictation's interface. The stream is shared so that a running
// open or finish can outlive this object.
class EngineStream final : public DictationStream {
  public:
    EngineStream() : stream_(std::make_shared<SpeechStream>()) {}
    // Opening the library session may load the model: on a worker. The
    // stream is kept by this task's frame, on the main thread, so that it
    // never ends on the worker.
    void open() {
        // The stream is passed as a parameter, not captured: the lambda object is gone at the end
        // of this statement, while parameters live in the coroutine's frame.
        [](std::shared_ptr<SpeechStream> keep) -> QCoro::Task<> {
            SpeechStream* stream = keep.get();
            co_await onWorker<bool>([stream] {
                Parakeet::shared().begin(*stream);
                return true;
            });
        }(stream_);
    }
    void feed(std::vector<float> chunk) override { stream_->feed(std::move(chunk)); }
    void cancel() override { stream_->cancel(); }
    QCoro::Task<SpeechStreamResult> finish(std::vector<float> recording) override {
        // Holds the stream for the whole wait, even if the dictation drops this object before the
        // text arrives.
        std::shared_ptr<SpeechStream> keep = stream_;
        co_return co_await keep->finish(std::move(recording));
    }

  private:
    std::shared_ptr<SpeechStream> stream_;
};

// A short wooden knock: a decaying tone, higher for the start.
QByteArray tokWave(double hertz) {
    constexpr int rate = 44100;
    // 60 ms of sound: 44100 * 60 / 1000 = 2646 samples.
    std::vector<float> samples(rate * 60 / 1000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / rate;
        // The sine starts at zero and the decay brings the level from 0.35 to about 0.0016 after
        // 60 ms (e^-5.4 is about 0.0045), so neither end of the tone jumps audibly.
        samples[i] = float(0.35 * std::exp(-t * 90) * std::sin(2 * M_PI * hertz * t));
    }
    return waveFile(samples, rate);
}

// A name other than these two gives empty data.
QByteArray dictationSound(const QString& name) {
    if (name == QLatin1String("tok-5")) return tokWave(1320);
    if (name == QLatin1String("tok-3")) return tokWave(880);
    return {};
}

// ALSA lists its PCM devices in this file and marks those that can record with "capture". Without
// such an entry, a set PULSE_SERVER is enough, whatever its value.
bool inputDeviceListed() {
    QFile pcm(QStringLiteral("/proc/asound/pcm"));
    if (pcm.open(QIODevice::ReadOnly) && pcm.readAll().contains("capture")) return true;
    // A sound server without ALSA devices (a pipe source) still records.
    return qEnvironmentVariableIsSet("PULSE_SERVER");
}

// The build's speech model, fetched into the app folder's "models" folder.
QCoro::Task<std::expected<void, QString>> fetchBuildModel(std::function<void(double)> progress, CancelToken cancel) {
    // Both failures, no folder and a failed download, come back as plain text for the log.
    const std::optional<QString> folder = modelsFolder();
    if (!folder) co_return std::unexpected(QStringLiteral("no app folder"));
    const std::expected<void, ModelDownloadProblem> done =
        co_await downloadModel(HttpClient::shared(), *folder, configuredDownload(), std::move(progress), std::move(cancel));
    if (!done) co_return std::unexpected(done.error().description);
    co_return {};
}

} // namespace

// Hands the stream back without waiting for the worker that opens the session.
std::shared_ptr<DictationStream> openSpeechStream() {
    auto stream = std::make_shared<EngineStream>();
    stream->open();
    return stream;
}

QCoro::Task<std::expected<QString, QString>> transcribeOnEngine(std::vector<float> samples) {
    auto text = co_await Parakeet::shared().transcribeInBackground(std::move(samples));
    if (!text) co_return std::unexpected(Parakeet::describe(text.error()));
    co_return *text;
}

// Builds the controller at the first call and never deletes it, which is why the functions below
// may capture `d` and `inserter` as plain pointers. `model_` stays null until applySetting() runs,
// so those that need the model check it at each call.
Dictation& Dictation::shared() {
    static Dictation* dictation = [] {
        auto* d = new Dictation(Clock::system(), sharedDictationPanel());
        // Like the controller, they live until the process ends: nothing of
        // theirs may end after the application object.
        auto* inserter = new TextInserter(Clock::system());
        d->sounds = new DesktopSounds(dictationSound);
        d->announce = announceToScreenReaders;
        d->secureInput = [] { return targetMayTakeSecret(frontmostWindowClass()); };
        // Reads the field on a worker, so a slow answer from another app doesn't hold up the main
        // thread.
        d->focusedField = [] { return onWorker<FocusedField>(readFocusedField); };
        d->microphoneExists = inputDeviceListed;
        d->modelIsPresent = [] { return Parakeet::modelIsPresent(); };
        // Left unset when no download is configured; getSpeechReady() then shows the note about
        // the missing model instead of fetching.
        if (configuredDownload().isConfigured()) d->fetchModel = fetchBuildModel;
        d->frontmostApp = [] { return frontmostAppId(); };
        d->makeCapture = [] { return std::make_unique<MicrophoneCapture>(); };
        d->openEngineStream = openSpeechStream;
        d->transcribeWhole = transcribeOnEngine;
        d->warmEngine = [](bool want) { return Parakeet::shared().warmInBackground(want, Parakeet::Holder::dictation); };
        d->takeClipboard = [] { return ClipboardSnapshot::take(); };
        d->copyText = copyTextToClipboard;
        d->insertText = [inserter](const QString& text, std::shared_ptr<ClipboardSnapshot> before,
                           std::function<void(InsertOutcome)> done) {
            inserter->insert(text, std::move(before), std::move(done));
        };
        d->typedIntoField = [d](const QString& typed) {
            if (d->model_) DictationFixes::shared().watch(typed, *d->model_);
        };
        d->endFixesWatch = [] { DictationFixes::shared().stopWatching(); };
        d->keyWatcher = std::make_unique<DictationKeyWatcher>();
        // Looks the key up at each call, so the release poll follows a changed setting. If the
        // key's state can't be read it counts as released, which ends a held dictation instead of
        // letting it run to the time limit.
        d->keyIsHeld = [d] {
            const DictationHoldKey hold =
                d->model_ ? coreState(*d->model_).prefs().dictationKey : DictationHoldKey::rightControl;
            return KeyWatcher::isHeld(holdKeyCodes(hold).code).value_or(false);
        };
        return d;
    }();
    return *dictation;
}

// Brings the controller in line with the current settings and may be called repeatedly: the
// history file is created once, a running watch is kept and a running download is not started
// twice. The model is stored first because the steps below read the chosen key from it.
void Dictation::applySetting(AppModel& model) {
    model_ = &model;
    if (!historyFile_ && envOf(model).folder) {
        setHistoryFile(std::make_unique<DictationHistoryFile>(
            DictationHistoryFile::location(*envOf(model).folder), clock_, this));
    }
    if (historyFile_) historyFile_->load();
    if (coreState(model).prefs().dictation) {
        warm(true);
        // Runs up to its first wait before returning, so its note is already set when
        // startKeyWatcher() decides which note stays.
        if (modelIsPresent && !modelIsPresent() && hasMicrophone_) getSpeechReady();
        startKeyWatcher();
    } else {
        // Switching off does not cancel a running download; getSpeechReady() reads the setting
        // again when the download ends.
        stopListening();
        set(setupNote_, std::optional<QString>());
        set(isWarm_, false);
        warm(false);
    }
}

// Returns whether the key is now being watched. When it is but the model is missing, the set-up
// note is left alone, so a download note survives.
bool Dictation::startKeyWatcher() {
    if (!keyWatcher) return false;
    const DictationHoldKey hold =
        model_ ? coreState(*model_).prefs().dictationKey : DictationHoldKey::rightControl;
    QPointer<Dictation> self = this;
    const KeyWatchOutcome outcome =
        keyWatcher->start(hold, [self](std::uint32_t type, std::uint16_t code, std::uint64_t flags) {
            if (self) self->keyEvent(type, code, flags);
        });
    const bool watching = outcome == KeyWatchOutcome::watching;
    set(isListeningForKey_, watching);
    // The key's note wins over the model's: without the key nothing works.
    if (std::optional<QString> note = keyWatcher->note())
        set(setupNote_, note);
    else if (!modelIsPresent || modelIsPresent())
        set(setupNote_, std::optional<QString>());
    return watching;
}

void Dictation::stopListening() {
    if (keyWatcher) keyWatcher->stop();
    set(isListeningForKey_, false);
    // The watcher sends no more events from here on, so the machine is reset and not left waiting
    // for a release.
    key_->handle(DictationKey::Event::reset);
}

// Fetches the speech model if it is missing and keeps the set-up note in step. With the model in
// place it only clears the note, unless the key watch has one of its own.
QCoro::Task<> Dictation::getSpeechReady() {
    if (!modelIsPresent || modelIsPresent()) {
        if (!keyWatcher || !keyWatcher->note()) set(setupNote_, std::optional<QString>());
        co_return;
    }
    if (!fetchModel) {
        // The build names no download: the package holds the model.
        set(setupNote_, std::optional<QString>(speechModelMissingNote()));
        co_return;
    }
    if (isDownloading_) co_return;
    // Set before the first wait, so that a second call made during the download returns above.
    isDownloading_ = true;
    set(downloadProgress_, std::optional<double>(0.0));
    set(setupNote_, std::optional<QString>(kDownloadingNote));
    QPointer<Dictation> self = this;
    // Each report reaches the controller through the event loop, never from
    // inside the download's reading.
    std::function<void(double)> progress = [self](double fraction) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, fraction] {
                if (self) self->showProgress(fraction);
            },
            Qt::QueuedConnection);
    };
    QCoro::Task<std::expected<void, QString>> fetching = fetchModel(progress, download_);
    const std::expected<void, QString> got = co_await std::move(fetching);
    // The controller may have been destroyed during the download; no member may be touched before
    // this check.
    if (!self) co_return;
    // Cleared before the final notes are set, so that progress reports still queued are ignored
    // when they arrive.
    isDownloading_ = false;
    if (got) {
        write("speech model in place");
        // The setting is read now, not before the download, since the user may have switched
        // dictation off meanwhile.
        warm(model_ && coreState(*model_).prefs().dictation);
        // Without the hold key's watch nothing works: its note stays.
        set(setupNote_, keyWatcher ? keyWatcher->note() : std::optional<QString>());
    } else {
        writeLine(QStringLiteral("speech model download failed: ") + got.error());
        set(setupNote_, std::optional<QString>(kDownloadFailedNote));
    }
    set(downloadProgress_, std::optional<double>());
}

void Dictation::showProgress(double fraction) {
    // A report queued just before the download ended arrives after it, and would otherwise put the
    // progress note back over the final one.
    if (!isDownloading_) return;
    set(downloadProgress_, std::optional<double>(std::clamp(fraction, 0.0, 1.0)));
    set(setupNote_, std::optional<QString>(progressNote(fraction)));
}

// The app model's routine that registers the global keys calls this.
void startDictationKeyWatch(AppModel& model) { Dictation::shared().applySetting(model); }

} // namespace brx::speech
