#include "ui/Sounds.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace brx {

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A breath: noise, smoothed to a soft hiss, swelling and fading over 0.45 s.
std::vector<float> breath() {
    std::vector<float> out(std::size_t(kRate * 0.45));
    quint32 seed = 0x2545F491;
    double smooth = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        seed = seed * 1664525 + 1013904223; // a fixed series: the same sound every run
        const double noise = double(seed >> 8) / double(1 << 24) * 2 - 1;
        smooth += (noise - smooth) * 0.18;
        const double t = double(i) / double(out.size());
        out[i] = float(smooth * 0.5 * std::sin(kPi * t) * std::sin(kPi * t));
    }
    return out;
}

// A drop: a sine whose pitch rises quickly, dying away in 0.18 s; each step
// of the run is a note of a major pentatonic scale higher.
std::vector<float> drop(int step) {
    static constexpr std::array semitones{0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    const double base = 660 * std::pow(2.0, semitones.at(std::size_t(std::clamp(step, 0, 9))) / 12.0);
    std::vector<float> out(std::size_t(kRate * 0.18));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double freq = base * (1 + 0.35 * (1 - std::exp(-t * 40)));
        phase += 2 * kPi * freq / kRate;
        const double attack = std::min(1.0, t / 0.004);
        out[i] = float(0.45 * attack * std::exp(-t * 22) * std::sin(phase));
    }
    return out;
}

// A chord: C, E, G and the octave, arriving one after another and ringing
// out over 1.2 s.
std::vector<float> chord() {
    static constexpr std::array freqs{523.25, 659.25, 783.99, 1046.5};
    std::vector<float> out(std::size_t(kRate * 1.2));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (std::size_t n = 0; n < freqs.size(); ++n) {
            const double start = 0.06 * double(n);
            if (t < start)
                continue;
            const double u = t - start;
            v += std::min(1.0, u / 0.01) * std::exp(-u * 3.2) * std::sin(2 * kPi * freqs[n] * u);
        }
        out[i] = float(v * 0.18);
    }
    return out;
}

} // namespace

QByteArray soundWave(const QString& name) {
    if (name == QLatin1String("send"))
        return waveFile(breath(), kRate);
    if (name == QLatin1String("brenvix"))
        return waveFile(chord(), kRate);
    if (name.size() == 5 && name.startsWith(QLatin1String("tok-")) && name.back().isDigit())
        return waveFile(drop(name.back().digitValue()), kRate);
    return {};
}

QString soundName(Sounds::Cue cue, int run) {
    switch (cue) {
    case Sounds::Cue::send: return QStringLiteral("send");
    case Sounds::Cue::tick: return QStringLiteral("tok-%1").arg(run);
    case Sounds::Cue::allClear: return QStringLiteral("brenvix");
    case Sounds::Cue::listenStart: return QStringLiteral("tok-5");
    case Sounds::Cue::listenStop: return QStringLiteral("tok-3");
    }
    return {};
}

Sounds& Sounds::shared() {
    static Sounds sounds;
    // The sounds of the desktop's audio end with the application, before
    // the program's statics (they cannot outlive its event loop).
    static const bool ended = [] {
        qAddPostRoutine([] { shared().sink_.reset(); });
        return true;
    }();
    (void)ended;
    return sounds;
}

void Sounds::setSink(std::unique_ptr<SoundSink> sink) {
    sink_ = std::move(sink);
    loaded_.clear();
    run_ = 0;
    lastDone_.reset();
}

SoundSink& Sounds::sink() {
    if (!sink_)
        sink_ = std::make_unique<DesktopSounds>(soundWave);
    return *sink_;
}

std::optional<QString> Sounds::soundID(const QString& name) {
    if (loaded_.contains(name))
        return name;
    if (!sink().load(name))
        return std::nullopt; // not remembered: the next request tries again
    loaded_.insert(name, true);
    return name;
}

void Sounds::play(const QString& id) {
    if (!muted_ && loaded_.contains(id))
        sink().play(id);
}

void Sounds::play(Cue cue, Timestamp now) {
    if (cue == Cue::tick) {
        // The gap runs from the previous tick; a clock set back counts as close.
        const bool close = lastDone_ && now.seconds - lastDone_->seconds < kRunGap;
        run_ = close ? std::min(run_ + 1, kTopStep) : 0;
        lastDone_ = now;
    }
    const QString name = soundName(cue, run_);
    if (muted_)
        return;
    if (const std::optional<QString> id = soundID(name))
        play(*id);
}

void Sounds::playExamples() {
    static constexpr std::array<std::pair<int, const char*>, 5> plan{
        {{0, "send"}, {550, "tok-0"}, {850, "tok-1"}, {1150, "tok-2"}, {1750, "brenvix"}}};
    for (const auto& [at, name] : plan) {
        // The player lives for the whole run, so it outlasts every timer.
        QTimer::singleShot(at, Qt::PreciseTimer, [this, name = QString::fromLatin1(name)] {
            if (const std::optional<QString> id = soundID(name))
                play(*id);
        });
    }
}

} // namespace brx
