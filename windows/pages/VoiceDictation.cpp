/*
 * Holds the dictation's setup fields and history for the pages and carries out the setup steps
 * they ask for. With a controller, mirror copies its state here on each change; without one, the
 * replaceable functions and setters supply it. Every write goes through setFields or setHistory,
 * which signal only a real difference.
 */
#include "windows/pages/VoiceDictation.h"

#include "platform/AppNames.h"
#include "model/TickGate.h"
#include "speech/Dictation.h"

#include <QFile>
#include <QPointer>
#include <QStandardPaths>

namespace brx::windows {

namespace {

// The sound system lists its devices in /proc/asound/pcm, one a line, with
// "capture" on those that record.
bool soundSystemListsCapture() {
    // A file that cannot be opened counts as no capture device.
    QFile pcm(QStringLiteral("/proc/asound/pcm"));
    if (!pcm.open(QIODevice::ReadOnly))
        return false;
    return pcm.readAll().contains("capture");
}

bool sessionIsWayland() { return qgetenv("XDG_SESSION_TYPE") == "wayland"; }

} // namespace

std::optional<QString> installedSpeechLicences() {
    const QString path = QStandardPaths::locate(QStandardPaths::AppDataLocation, QStringLiteral("SpeechNotices.txt"));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

bool setupFailed(const DictationFields& fields) {
    return fields.setupNote && fields.setupNote->startsWith(QLatin1String("Couldn't"));
}

// The session type is read once, here. The default key watch functions look up controller_ when
// called, so they may be set before follow; until then starting reports false and stopping does
// nothing.
Dictation::Dictation(QObject* parent) : QObject(parent) {
    fields_.onWayland = sessionIsWayland();
    inputDeviceExists = soundSystemListsCapture;
    startKeyWatch = [this] { return !fields_.onWayland && controller_ && controller_->startKeyWatcher(); };
    stopKeyWatch = [this] {
        if (controller_)
            controller_->stopListening();
    };
}

Dictation::~Dictation() = default;

// Made on first use and never deleted, so the reference stays valid until the process ends.
Dictation& Dictation::shared() {
    static Dictation* one = [] {
        auto* d = new Dictation;
        d->follow(speech::Dictation::shared());
        return d;
    }();
    return *one;
}

// Mirrors at once as well, so the pages need not wait for the controller's next change.
void Dictation::follow(speech::Dictation& controller) {
    controller_ = &controller;
    connect(&controller, &speech::Dictation::changed, this, &Dictation::mirror);
    mirror();
}

void Dictation::mirror() {
    if (!controller_)
        return;
    // Starts from the present fields because the controller does not supply hasMicrophone or
    // onWayland; a blank value would reset both.
    DictationFields next = fields_;
    next.isListeningForKey = controller_->isListeningForKey();
    next.downloadProgress = controller_->downloadProgress();
    next.setupNote = controller_->setupNote();
    next.isWarm = controller_->isWarm();
    // A controller without this check counts as having its model.
    next.modelIsPresent = !controller_->modelIsPresent || controller_->modelIsPresent();
    setFields(next);
    std::vector<DictationEntry> entries;
    for (const speech::DictationHistoryEntry& e : controller_->history().entries)
        entries.push_back({e.at, e.text, e.app});
    setHistory(std::move(entries));
}

void Dictation::setFields(const DictationFields& fields) {
    if (fields == fields_)
        return;
    fields_ = fields;
    emit changed();
}

void Dictation::setHistory(std::vector<DictationEntry> history) {
    if (history == history_)
        return;
    history_ = std::move(history);
    emit changed();
}

void Dictation::askForMicrophone() { refreshMicrophone(); }

void Dictation::refreshMicrophone() {
    DictationFields next = fields_;
    next.hasMicrophone = inputDeviceExists && inputDeviceExists();
    setFields(next);
}

void Dictation::askForAccessibility() {
    if (fields_.isListeningForKey || fields_.onWayland)
        return;
    DictationFields next = fields_;
    // A failed start leaves the field false, so a later call tries again.
    next.isListeningForKey = startKeyWatch && startKeyWatch();
    setFields(next);
}

void Dictation::applySetting(bool on) {
    if (on) {
        askForAccessibility();
        return;
    }
    // The watch is stopped before the field is cleared, so listeners of changed find it already
    // ended.
    if (stopKeyWatch)
        stopKeyWatch();
    DictationFields next = fields_;
    next.isListeningForKey = false;
    setFields(next);
}

// Takes one of two ways: the controller does the work unless fetchSpeechModel is set, in which
// case the download runs here and its result is written to the fields.
QCoro::Task<> Dictation::getSpeechReady() {
    if (controller_ && !fetchSpeechModel) {
        QPointer<speech::Dictation> controller = controller_;
        co_await controller->getSpeechReady();
        co_return;
    }
    if (fields_.downloadProgress || fields_.modelIsPresent)
        co_return;
    // Clearing the old note matters too: a new try would otherwise still read as failed while it
    // runs.
    DictationFields running = fields_;
    running.downloadProgress = 0.0;
    running.setupNote = std::nullopt;
    setFields(running);

    // This object may be destroyed during the wait. The guarded pointer then turns null, and the
    // check after the wait returns before any member is touched.
    QPointer<Dictation> self(this);
    bool got = false;
    if (fetchSpeechModel) {
        // Named, not temporaries of the awaited expression: those are not
        // destroyed reliably across the suspension.
        std::function<void(double)> progress = [self](double fraction) {
            // A report that arrives after the end is dropped; writing it would make a finished
            // download look like a running one.
            if (!self || !self->fields_.downloadProgress)
                return;
            DictationFields next = self->fields_;
            next.downloadProgress = fraction;
            self->setFields(next);
        };
        QCoro::Task<bool> fetching = fetchSpeechModel(progress);
        got = co_await std::move(fetching);
    }
    if (!self)
        co_return;
    // Copied anew after the wait, as other fields may have changed meanwhile and the earlier copy
    // would undo them.
    DictationFields done = fields_;
    done.downloadProgress = std::nullopt;
    done.modelIsPresent = got;
    done.setupNote = got ? std::nullopt : std::optional<QString>(QStringLiteral("Couldn't get the speech model."));
    setFields(done);
}

void Dictation::prepare() {
    refreshMicrophone();
    // The refresh above has finished by now, so this tests the current devices; with none, no
    // model is fetched.
    if (fields_.hasMicrophone)
        handOff(getSpeechReady(), "getting speech ready");
}

// With a controller the history is its own, and the copy here changes through mirror.
void Dictation::clearHistory() {
    if (controller_)
        controller_->clearHistory();
    else
        setHistory({});
}

std::optional<QString> Dictation::appName(const std::optional<QString>& app) const { return brx::appName(app); }

} // namespace brx::windows
