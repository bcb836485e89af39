// The microphone over Qt's audio source (AudioMedia.h), on a thread of its
// own.

#include "platform/Microphone.h"

#include "platform/AudioMedia.h"
#include "platform/MicrophoneSources.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QPointer>
#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace brx {

namespace {

// Records sound on a dedicated thread and hands it to the receiver's thread through queued calls,
// picking the input first and opening it either at once or in the background. In the background
// path a pool worker gathers facts about the inputs, the application's thread picks the device,
// and the capture's thread opens it; the answer comes back the same way. A shared flag drops sound
// still in flight once a stop begins. On top sits a recorder that keeps all samples it hears for a
// later listener, with helpers that measure loudness and choose between inputs.
Q_LOGGING_CATEGORY(lcDictation, "brenvix.dictation")

constexpr int kLidReadMs = 500;

} // namespace

// Owns the thread and the reader living on it. The constructor starts the thread but opens no
// input; start() or startLater() does that.
class Microphone::Capture {
public:
    Capture(AudioMedia& media, const QByteArray& device, QObject* receiver, OnAudio onAudio) {
        auto handler = std::make_shared<OnAudio>(std::move(onAudio));
        // Shared rather than reached through this, since a chunk already queued for the receiver
        // may run after the Capture is gone.
        std::shared_ptr<std::atomic<bool>> open = open_;
        QPointer<QObject> to(receiver);
        reader_ = media.makeReader(device, [open, handler, to](Chunk chunk) {
            if (!*open || !to)
                return;
            QMetaObject::invokeMethod(
                to.data(),
                [open, handler, chunk = std::move(chunk)]() mutable {
                    // Checked again on the receiver's thread: stop() may have run while this call
                    // waited in the queue, and its caller expects no more sound.
                    if (*open)
                        (*handler)(std::move(chunk));
                },
                Qt::QueuedConnection);
        });
        thread_.setObjectName(QStringLiteral("Brenvix microphone"));
        reader_->moveToThread(&thread_);
        // The reader belongs to its thread from here on, so it is deleted as that thread finishes,
        // not by ~Capture.
        QObject::connect(&thread_, &QThread::finished, reader_, &QObject::deleteLater);
        thread_.start(QThread::TimeCriticalPriority);
    }
    ~Capture() { stop(); }

    std::optional<Problem> start() {
        std::optional<Problem> problem;
        AudioReader* reader = reader_;
        // Waits for the open to end, which keeps the reference to the local `problem` valid.
        // Called from the capture's own thread it would deadlock.
        QMetaObject::invokeMethod(
            reader_, [&problem, reader] { problem = reader->open(); }, Qt::BlockingQueuedConnection);
        return problem;
    }

    // Opens the input on the capture's thread without waiting for it, then
    // tells `opened` on `receiver`'s thread.
    void startLater(QObject* receiver, std::function<void(std::optional<Problem>)> opened) {
        AudioReader* reader = reader_;
        QPointer<QObject> to(receiver);
        // A stop() right after this queues its close behind the open, so it waits until the open
        // has ended.
        QMetaObject::invokeMethod(
            reader_,
            [reader, to, opened = std::move(opened)]() mutable {
                const std::optional<Problem> problem = reader->open();
                if (to)
                    QMetaObject::invokeMethod(
                        to.data(), [opened = std::move(opened), problem] { opened(problem); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    // The flag falls first, so chunks already queued are dropped; then the reader closes on its
    // own thread while the event loop still runs to take the call. A second stop() finds the
    // thread ended and returns.
    void stop() {
        *open_ = false;
        if (!thread_.isRunning())
            return;
        AudioReader* reader = reader_;
        QMetaObject::invokeMethod(reader_, [reader] { reader->close(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

private:
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
    QThread thread_;
    AudioReader* reader_ = nullptr;
};

Microphone::Microphone(QObject* parent) : QObject(parent) {}

Microphone::~Microphone() { stop(); }

Microphone::InputFacts Microphone::askInputFacts(bool avoidsBluetooth) {
    InputFacts facts;
    facts.defaultSource = defaultSourceName();
    if (avoidsBluetooth) {
        // A list that cannot be read becomes an empty one, with which chooseInput finds no
        // transport for the default and keeps it.
        facts.sources = soundSources().value_or(std::vector<SoundSource>{});
        facts.lidClosed = lidClosed();
    }
    return facts;
}

std::expected<std::unique_ptr<Microphone::Capture>, Microphone::Problem>
Microphone::prepare(const InputFacts& facts, bool avoidsBluetooth, OnAudio onAudio) {
    // Qt marks no input as the default and falls back to the first it
    // lists: the server's own default is found among Qt's inputs by its id.
    AudioMedia* media = audioMedia();
    if (!media)
        return std::unexpected(Problem{Problem::Kind::noInput, 0});
    const QList<QByteArray> inputs = media->inputs();
    const auto byId = [&](const QString& id) {
        for (const QByteArray& input : inputs)
            if (QString::fromUtf8(input) == id)
                return input;
        return QByteArray();
    };
    const QString defaultId = facts.defaultSource.value_or(QString::fromUtf8(media->defaultInput()));
    QByteArray device = byId(defaultId);
    // A default that Qt does not list is reported as no input rather than replaced by some other
    // microphone.
    if (device.isEmpty())
        return std::unexpected(Problem{Problem::Kind::noInput, 0});
    if (avoidsBluetooth) {
        const std::optional<InputChoice> choice = chooseInput(facts.sources, defaultId, true, facts.lidClosed);
        if (choice && !choice->instead.isEmpty()) {
            // A chosen input that Qt does not list leaves the default in place.
            if (const QByteArray other = byId(choice->id); !other.isEmpty()) {
                device = other;
                qCInfo(lcDictation).noquote()
                    << QStringLiteral("listening through %1, not the Bluetooth default").arg(choice->instead);
            }
        }
    }
    deviceId_ = device;
    return std::make_unique<Capture>(*media, device, this, std::move(onAudio));
}

std::optional<Microphone::Problem> Microphone::start(bool avoidsBluetooth, OnAudio onAudio) {
    std::expected<std::unique_ptr<Capture>, Problem> capture =
        prepare(askInputFacts(avoidsBluetooth), avoidsBluetooth, std::move(onAudio));
    if (!capture)
        return capture.error();
    // On failure the local capture is destroyed on return, which ends its thread; capture_ is set
    // once the input is open.
    if (std::optional<Problem> problem = (*capture)->start())
        return problem;
    capture_ = std::move(*capture);
    return std::nullopt;
}

void Microphone::open(const InputFacts& facts, bool avoidsBluetooth, OnAudio onAudio, OnOpened opened) {
    std::expected<std::unique_ptr<Capture>, Problem> capture = prepare(facts, avoidsBluetooth, std::move(onAudio));
    if (!capture) {
        const Problem problem = capture.error();
        // Queued even though the failure is known already, so `opened` is not called from within
        // open().
        QMetaObject::invokeMethod(this, [opened = std::move(opened), problem] { opened(problem); },
                                  Qt::QueuedConnection);
        return;
    }
    // Stored before the input opens, so a stop() in the meantime reaches it.
    capture_ = std::move(*capture);
    capture_->startLater(this, std::move(opened));
}

void Microphone::openSoon(bool avoidsBluetooth, OnAudio onAudio, OnOpened opened) {
    QPointer<Microphone> self(this);
    // Goes through the application object, which does not depend on this microphone, and looks at
    // `self` there. After a stop() the caller hears nothing, neither success nor problem.
    const OnOpened tell = [self, opened = std::move(opened)](std::optional<Problem> problem) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, opened, problem] {
                if (self && !self->stopped_)
                    opened(problem);
            },
            Qt::QueuedConnection);
    };
    // The sound server and the login manager are asked on a worker, then the
    // input opens on the capture's own thread.
    QThreadPool::globalInstance()->start([self, avoidsBluetooth, onAudio = std::move(onAudio), tell] {
        InputFacts facts = askInputFacts(avoidsBluetooth);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, avoidsBluetooth, facts = std::move(facts), onAudio, tell] {
                // A stop() while the worker was still asking keeps the input from being opened at
                // all.
                if (self && !self->stopped_)
                    self->open(facts, avoidsBluetooth, onAudio, tell);
            },
            Qt::QueuedConnection);
    });
}

void Microphone::stop() {
    // start(), open() and openSoon() leave this set, so an openSoon() after a stop() opens
    // nothing.
    stopped_ = true;
    if (capture_)
        capture_->stop();
    capture_.reset();
}

MicCapture::MicCapture(QObject* parent) : QObject(parent) {}

MicCapture::~MicCapture() { stop(); }

void MicCapture::start(bool avoidingBluetooth, OnLevel onLevel) {
    // stop() does not clear started_, so one MicCapture records once.
    if (started_)
        return;
    started_ = true;
    onLevel_ = std::move(onLevel);
    mic_ = std::make_unique<Microphone>(this);
    QPointer<MicCapture> self(this);
    mic_->openSoon(
        avoidingBluetooth, [this](Microphone::Chunk chunk) { heardChunk(std::move(chunk.samples)); },
        [self](std::optional<Microphone::Problem> problem) {
            if (!self || !problem)
                return;
            self->startProblem_ = problem;
            // The queued call holds its own copy of this callback, so destroying the microphone
            // here does not destroy the code that is running.
            self->mic_.reset();
        });
}

void MicCapture::heardChunk(std::vector<float> chunk) {
    {
        // Storing a chunk and passing it on happen under one lock, so listen() cannot fall between
        // them and make a listener miss a chunk or get it twice.
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), chunk.begin(), chunk.end());
        if (listener_)
            listener_(chunk);
    }
    if (onLevel_)
        onLevel_(speechLevel(chunk));
}

void MicCapture::listen(Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
    // A late listener first gets the whole recording so far in one call: after two chunks of 480
    // samples it receives 960, then each new chunk as it comes.
    if (listener_ && !samples_.empty())
        listener_(samples_);
}

// The microphone ends before the samples are copied, so chunks still queued are left out. samples_
// is kept, and a second stop() returns the same recording.
std::vector<float> MicCapture::stop() {
    if (mic_)
        mic_->stop();
    mic_.reset();
    std::lock_guard lock(mutex_);
    listener_ = nullptr;
    return samples_;
}

double speechLevel(std::span<const float> samples) {
    if (samples.empty())
        return 0;
    double squares = 0;
    for (float s : samples)
        squares += double(s) * double(s);
    const double rms = std::sqrt(squares / double(samples.size()));
    // Maps -52 dB to 0 and -16 dB to 1: an rms of 0.01 is -40 dB, so 12 / 36, about 0.33. The tiny
    // floor keeps log10 away from zero.
    const double level = (20 * std::log10(std::max(rms, 1.401298464324817e-45)) + 52) / 36;
    return std::clamp(level, 0.0, 1.0);
}

HeardLevel heardLevel(std::span<const float> samples) {
    // Holds for an empty span too. The 0 returned here is no measured level, so callers must look
    // at the kind first.
    if (std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0; }))
        return {HeardLevel::Kind::silent, 0};
    constexpr std::size_t kWindow = 480; // 30 ms
    double loudest = 0;
    // The loudest window decides, so a short word is not averaged away: one window at 0.02 amid 99
    // of zeros measures about -34 dB, where the mean over all would be -54 dB and count as quiet.
    // The last window may be shorter and is divided by its own length.
    for (std::size_t at = 0; at < samples.size(); at += kWindow) {
        const std::size_t n = std::min(kWindow, samples.size() - at);
        double squares = 0;
        for (std::size_t i = at; i < at + n; ++i)
            squares += double(samples[i]) * double(samples[i]);
        loudest = std::max(loudest, squares / double(n));
    }
    // The factor is 10, not 20, because `loudest` is a mean square without the root taken. Exactly
    // -50 dB counts as heard.
    const double decibels = 10 * std::log10(std::max(loudest, 1.401298464324817e-45));
    return {decibels < -50 ? HeardLevel::Kind::quiet : HeardLevel::Kind::heard, decibels};
}

InputTransport inputTransport(const SoundSource& source) {
    if (source.monitor)
        return InputTransport::unknown;
    if (source.bus == u"bluetooth")
        return InputTransport::bluetooth;
    // A pci source that names another form factor, such as a headset, falls through to wired.
    if (source.formFactor == u"internal" || (source.bus == u"pci" && source.formFactor.isEmpty()))
        return InputTransport::builtIn;
    if (!source.bus.isEmpty())
        return InputTransport::wired;
    return InputTransport::unknown;
}

std::optional<InputChoice> chooseInput(const std::vector<SoundSource>& inputs, const QString& defaultId,
                                       bool avoidsBluetooth, bool lidClosed) {
    if (defaultId.isEmpty())
        return std::nullopt;
    const InputChoice theDefault{defaultId, {}};
    if (!avoidsBluetooth)
        return theDefault;
    InputTransport transport = InputTransport::unknown;
    for (const SoundSource& source : inputs)
        if (source.name == defaultId)
            transport = inputTransport(source);
    // Just two defaults are worth replacing: a Bluetooth one, and the built-in one under a closed
    // lid. A wired default stays, as does one missing from `inputs`, whose transport is unknown.
    if ((transport == InputTransport::builtIn && !lidClosed) ||
        (transport != InputTransport::builtIn && transport != InputTransport::bluetooth))
        return theDefault;
    const SoundSource* own = nullptr;
    const SoundSource* wired = nullptr;
    for (const SoundSource& source : inputs) {
        if (source.name == defaultId)
            continue;
        const InputTransport t = inputTransport(source);
        // The first match of each kind wins, and a closed lid rules out the built-in microphone.
        // With a Bluetooth default, a closed lid and a USB microphone, the USB one is chosen;
        // without it the default stays.
        if (!own && !lidClosed && t == InputTransport::builtIn)
            own = &source;
        if (!wired && t == InputTransport::wired)
            wired = &source;
    }
    if (own)
        return InputChoice{own->name, QStringLiteral("this computer's microphone")};
    if (wired)
        return InputChoice{wired->name, QStringLiteral("another wired microphone")};
    return theDefault;
}

// Any failure, from no bus to a late or odd answer, reads as an open lid. The call blocks for up
// to kLidReadMs.
bool lidClosed(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("LidClosed");
    const QDBusMessage answer = bus.call(ask, QDBus::Block, kLidReadMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return false;
    // Properties.Get wraps its value in a D-Bus variant, which has to be unpacked before the type
    // can be checked.
    const QVariant value = qvariant_cast<QDBusVariant>(answer.arguments().constFirst()).variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool lidClosed() { return lidClosed(QDBusConnection::systemBus()); }

} // namespace brx
