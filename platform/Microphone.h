#pragma once

// The microphone: 32-bit float samples at 16 kHz, one channel, handed over in
// chunks of 320 samples (20 ms). Capture runs on a thread of its own, which
// rebuffers what the sound server gives into whole chunks and only posts
// each chunk to the thread that started the capture. Each capture is a new
// Microphone, started once and stopped once.
//
// The device is the system's default input, except that a caller may ask to
// avoid a Bluetooth default (a headset's microphone): then this computer's
// own microphone is used while the lid is open, else another wired one, else
// the default after all. The built-in microphone with the lid closed is
// replaced the same way.

#include "platform/MicrophoneSources.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

class QDBusConnection;

namespace brx {

class Microphone : public QObject {
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kChunkSamples = 320;

    // Why a start failed: a call of the audio layer answered this status, or
    // there is no usable input device or format.
    struct Problem {
        enum class Kind { failed, noInput };
        Kind kind = Kind::noInput;
        int status = 0;
        friend bool operator==(const Problem&, const Problem&) = default;
    };

    // One chunk and when its last bytes reached the capture thread
    // (steady clock, nanoseconds).
    struct Chunk {
        std::vector<float> samples;
        qint64 capturedAtNs = 0;
    };
    using OnAudio = std::function<void(Chunk)>;

    explicit Microphone(QObject* parent = nullptr);
    ~Microphone() override;
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    // What the sound server and the login manager say of the inputs. Asked
    // over their sockets (each waits up to a second): not on the main thread.
    struct InputFacts {
        std::optional<QString> defaultSource;
        std::vector<SoundSource> sources; // asked only when avoiding Bluetooth
        bool lidClosed = false;
    };
    static InputFacts askInputFacts(bool avoidsBluetooth);

    // Chooses the device and starts capturing; `onAudio` is called on this
    // object's thread for each chunk. None when capture runs.
    std::optional<Problem> start(bool avoidsBluetooth, OnAudio onAudio);
    // The same with the facts asked beforehand, returning at once: the input
    // opens on the capture's thread, and `opened` is called on this object's
    // thread with none, or why it could not. Chunks come only after that.
    using OnOpened = std::function<void(std::optional<Problem>)>;
    void open(const InputFacts& facts, bool avoidsBluetooth, OnAudio onAudio, OnOpened opened);
    // The same, the facts asked on a worker first: returns at once, never
    // waiting for the sound server. `opened` is told from the event loop
    // (so it may delete this), and not at all once stopped: a stop before
    // the open keeps the input closed. Lives on the main thread.
    void openSoon(bool avoidsBluetooth, OnAudio onAudio, OnOpened opened);
    // Stops at once; chunks still on their way are dropped. Again: nothing.
    void stop();

    // The device chosen (its id), for the log and the tests.
    QByteArray deviceId() const { return deviceId_; }

private:
    class Capture;
    // The capture of the device chosen from `facts`, not yet open; or why
    // there is none.
    std::expected<std::unique_ptr<Capture>, Problem> prepare(const InputFacts& facts, bool avoidsBluetooth,
                                                            OnAudio onAudio);
    std::unique_ptr<Capture> capture_;
    QByteArray deviceId_;
    bool stopped_ = false;
};

// ---- capture for speech ------------------------------------------------------

// The microphone for one dictation: every sample heard is kept, each new
// chunk goes to an optional listener (a speech stream) and its meter level
// to `onLevel`, on the thread that started it. Started once, stopped once
// (a second stop gives the same recording again).
class MicCapture : public QObject {
public:
    using OnLevel = std::function<void(double)>;
    using Listener = std::function<void(const std::vector<float>&)>;

    explicit MicCapture(QObject* parent = nullptr);
    ~MicCapture() override;

    // Opens the microphone and returns at once: the device is chosen on a
    // worker and opened on the microphone's thread. When it cannot be opened
    // nothing is reported: the recording stays empty (and is judged silent).
    // Lives on the main thread.
    void start(bool avoidingBluetooth, OnLevel onLevel);
    // Installs `listener` and first hands it the recording so far as one
    // chunk: every sample reaches it once, in order.
    void listen(Listener listener);
    // Closes the microphone, drops the listener and gives the recording.
    std::vector<float> stop();

    // Why the start failed, once it did (for tests).
    std::optional<Microphone::Problem> startProblem() const { return startProblem_; }

private:
    void heardChunk(std::vector<float> chunk);

    bool started_ = false;
    std::unique_ptr<Microphone> mic_;
    OnLevel onLevel_;
    mutable std::mutex mutex_;
    std::vector<float> samples_;
    Listener listener_;
    std::optional<Microphone::Problem> startProblem_;
};

// The meter level of a chunk, 0 to 1: -52 dBFS (root mean square) and below
// show 0, -16 dBFS and above 1.
double speechLevel(std::span<const float> samples);

// The verdict on a whole recording: no sample but zero, or the loudest 30 ms
// window (mean square, in dB) below -50 dB (quiet) or not (heard).
struct HeardLevel {
    enum class Kind { silent, quiet, heard };
    Kind kind = Kind::silent;
    double decibels = 0;
    friend bool operator==(const HeardLevel&, const HeardLevel&) = default;
};
HeardLevel heardLevel(std::span<const float> samples);

// ---- choosing the device ----------------------------------------------------

// What kind of device a source is, by its sound server properties.
enum class InputTransport { builtIn, bluetooth, wired, unknown };
InputTransport inputTransport(const SoundSource& source);

// Which microphone to use and why.
struct InputChoice {
    QString id;
    // "this computer's microphone" or "another wired microphone" when a
    // Bluetooth default (or the built-in one under a closed lid) was passed
    // over; empty when the default is used.
    QString instead;
    friend bool operator==(const InputChoice&, const InputChoice&) = default;
};

// `inputs` in the system's order; `defaultId` the default input's id. None
// when there is no default.
std::optional<InputChoice> chooseInput(const std::vector<SoundSource>& inputs, const QString& defaultId,
                                       bool avoidsBluetooth, bool lidClosed);

// logind's LidClosed on `bus` (the system bus by default); false when it
// cannot be read.
bool lidClosed(const QDBusConnection& bus);
bool lidClosed();

} // namespace brx
