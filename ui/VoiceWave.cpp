/*
 * Works out height and opacity for each bar of a voice wave in its live, working, done and failed
 * modes, and times the redraws. redraw() gathers the object's state into a Frame, asks bar() for
 * each bar and emits `drawn`. Live mode moves through the sampling chain, which records the level
 * at a fixed interval; working and done move through the frame chain, unless motion is reduced.
 * Restarting a chain raises its generation number, and callbacks with an older number end without
 * queuing more.
 */
#include "ui/VoiceWave.h"

#include "ui/Appearance.h"

#include <algorithm>
#include <cmath>

namespace brx {

namespace voicewave {

double levelCurve(double level) {
    // clamp() hands a NaN back, as both its comparisons are false, so the test below still sees
    // it.
    const double v = std::clamp((level - kSilenceFloor) / kLevelSpan, 0.0, 1.0);
    // A level that is not a number shows as silence.
    return std::isnan(v) ? 0.0 : std::pow(v, kLevelExponent);
}

double middleDistance(int i, int count) {
    // Five bars give 2, 1, 0, 1, 2; four give 1.5, 0.5, 0.5, 1.5, with no bar at 0.
    return std::abs(i - (count - 1) / 2.0);
}

double edgeFade(int i, int count) {
    // With ten bars the first four get 0.25, 0.5, 0.75 and 1, and the last four mirror them.
    return std::min({(count - i) * 0.25, (i + 1) * 0.25, 1.0});
}

int keptSamples(int count) {
    // The farthest bar looks count / 2 samples back, and the newest sample makes one more: five
    // bars need 3, and four also need 3, since 1.5 rounds to 2.
    return std::max(count, 0) / 2 + 1;
}

std::optional<double> barSample(int i, int count, const std::vector<double>& samples) {
    // The newest sample stands in the middle and older ones move outwards on both sides. With five
    // bars and three samples the outermost bars show the first; with only two samples they have
    // none yet.
    const auto k = static_cast<qsizetype>(std::round(middleDistance(i, count)));
    const auto index = static_cast<qsizetype>(samples.size()) - 1 - k;
    if (index < 0)
        return std::nullopt;
    return samples[static_cast<std::size_t>(index)];
}

double addSample(std::vector<double>& samples, double shown, double level, int count) {
    // A louder level shows at once, while a drop fades by kDecay a sample. The caller passes the
    // result back as `shown` next time.
    const double next = std::max(level, shown * kDecay);
    samples.push_back(next);
    const auto kept = static_cast<std::size_t>(keptSamples(count));
    if (samples.size() > kept)
        samples.erase(samples.begin(), samples.end() - static_cast<std::ptrdiff_t>(kept));
    return next;
}

double sweepPosition(double t, int count) {
    // fmod() keeps the sign of its input, so a time below zero is shifted back into the period.
    double phase = std::fmod(t, kSweepPeriod);
    if (phase < 0)
        phase += kSweepPeriod;
    // The sweep starts and ends five bars outside the wave: with 20 bars it goes from −5 up to 25,
    // so the glow enters and leaves gradually instead of jumping.
    return phase / kSweepPeriod * (count + 10) - 5;
}

double vanishProgress(std::optional<double> doneAt, double t) {
    if (!doneAt)
        return 0;
    return std::min((t - *doneAt) / kVanishTime, 1.0);
}

bool needsFrames(VoiceWaveMode mode, bool reduceMotion) {
    // Live is left out because sample() redraws it, and failed because it stands still.
    return !reduceMotion && (mode == VoiceWaveMode::working || mode == VoiceWaveMode::done);
}

Bar bar(const Frame& f, int i) {
    const double d = edgeFade(i, f.count);
    const double m = middleDistance(i, f.count);
    switch (f.mode) {
    case VoiceWaveMode::failed:
        return {kLowestBar, 0.95 * d};
    case VoiceWaveMode::done: {
        // Real halves, so the outermost bars go at (count − 1) / count; a
        // wave of no bars never gets here, so the division is by more than 0.
        const double at = m / (std::max(f.count, 1) / 2.0);
        // The wave vanishes from the middle outwards. With five bars the thresholds are 0, 0.4 and
        // 0.8, so at 0.5 the middle three are gone. The strict comparison keeps the middle bar
        // while progress is still 0.
        return {kLowestBar, f.vanish > at ? 0.0 : 0.85 * d};
    }
    case VoiceWaveMode::working: {
        // Heights depend on the index alone, so a working wave keeps its uneven outline and only
        // its opacity moves.
        const double h = kLowestBar + 2.2 * std::abs(std::sin(1.7 * i));
        if (!f.sweep)
            return {h, 0.6 * d};
        const double off = i - *f.sweep;
        // Before the edge fade, the bar under the sweep gets 0.95; five bars away the glow is
        // nearly gone and 0.32 remains.
        return {h, (0.32 + 0.63 * std::exp(-off * off / 5)) * d};
    }
    case VoiceWaveMode::live:
        break;
    }
    // A wave lower than its lowest bar gets no rise instead of a negative one.
    const double rise = std::max(f.height - kLowestBar, 0.0);
    // Under reduced motion the present level replaces the samples, so all bars share one height
    // and nothing travels outwards.
    if (f.reduceMotion) {
        const double e = levelCurve(f.level);
        return {kLowestBar + 0.6 * rise * e, (0.4 + 0.58 * e) * d};
    }
    const std::optional<double> s = barSample(i, f.count, f.samples);
    // Looks the same as a sample of silence, so a wave that is still filling up shows no gap.
    if (!s)
        return {kLowestBar, 0.4 * d};
    const double e = levelCurve(*s);
    // With five bars the outermost reach 1 − 0.45 · 2 / 2 = 0.55 of the rise. The whole-number
    // count / 2 is 0 for a single bar, hence the lower bound of 1.
    const double shrink = 1 - 0.45 * m / std::max(f.count / 2, 1);
    return {kLowestBar + shrink * e * rise, (0.4 + 0.58 * e) * d};
}

} // namespace voicewave

VoiceWaveBars::VoiceWaveBars(QObject* parent) : QObject(parent), clock_(&Clock::system()) {
    easeTimer_.setSingleShot(true);
    easeTimer_.setInterval(voicewave::kModeChangeMilliseconds);
    connect(&easeTimer_, &QTimer::timeout, this, [this] {
        easing_ = false;
        emit easingChanged();
    });
    frameTime_ = clock_->now().seconds;
    reduceMotion_ = Appearance::shared().reduceMotion();
    connect(&Appearance::shared(), &Appearance::changed, this, &VoiceWaveBars::followAppearance);
    restartSampling();
    redraw();
}

void VoiceWaveBars::classBegin() {
    started_ = false;
    // Makes a sample callback queued by the constructor stale, so that none is recorded while QML
    // still sets properties.
    ++samplingGeneration_;
    sampling_ = false;
}

void VoiceWaveBars::componentComplete() {
    started_ = true;
    frameTime_ = clock_->now().seconds;
    // Drops what was sampled before the properties were set; in live mode restartSampling() takes
    // the first real sample at once.
    samples_.clear();
    shownLevel_ = 0;
    restartSampling();
    restartFrames();
    redraw();
}

void VoiceWaveBars::setClock(Clock& clock) {
    clock_ = &clock;
    // The new clock may tell another time, and callbacks queued on the old one must go stale, so
    // the time is read again and both chains restart.
    frameTime_ = clock_->now().seconds;
    restartSampling();
    restartFrames();
    redraw();
}

void VoiceWaveBars::setSamples(std::vector<double> samples) {
    samples_ = std::move(samples);
    // The fade goes on from the newest given sample rather than from the level shown before.
    shownLevel_ = samples_.empty() ? 0 : samples_.back();
    redraw();
}

VoiceWaveMode VoiceWaveBars::waveMode() const {
    switch (mode_) {
    case Working: return VoiceWaveMode::working;
    case Done: return VoiceWaveMode::done;
    case Failed: return VoiceWaveMode::failed;
    case Live: break;
    }
    return VoiceWaveMode::live;
}

void VoiceWaveBars::setMode(Mode mode) {
    if (mode == mode_)
        return;
    const bool wasLive = mode_ == Live;
    mode_ = mode;
    // Until QML is done only the value is kept; componentComplete() starts the chains for it.
    if (!started_) {
        emit modeChanged();
        return;
    }
    // One reading serves both times, so a done wave starts its vanishing at exactly 0.
    frameTime_ = clock_->now().seconds;
    doneAt_ = mode == Done ? std::optional<double>(frameTime_) : std::nullopt;
    easing_ = true;
    // Starting a running timer begins its interval again, so easing_ falls only after the last of
    // several quick changes.
    easeTimer_.start();
    emit easingChanged();
    emit modeChanged();
    // Sampling depends only on whether the mode is live, so a step from working to done leaves it
    // alone.
    if (wasLive != (mode == Live))
        restartSampling();
    restartFrames();
    redraw();
}

void VoiceWaveBars::setCount(int count) {
    count = std::max(count, 0);
    if (count == count_)
        return;
    // Samples beyond the new count stay until the next addSample() trims them.
    count_ = count;
    redraw();
}

void VoiceWaveBars::setLevel(double level) {
    if (level == level_)
        return;
    // No redraw here: a live wave picks the level up with its next sample, however often it is set
    // in between.
    level_ = level;
    emit levelChanged();
}

void VoiceWaveBars::setHeight(double height) {
    if (height == height_)
        return;
    height_ = height;
    redraw();
}

void VoiceWaveBars::setTint(const QColor& tint) {
    if (tint == tint_)
        return;
    tint_ = tint;
    redraw();
}

void VoiceWaveBars::followAppearance() {
    const bool reduceMotion = Appearance::shared().reduceMotion();
    // The signal also arrives when the motion setting is the same as before; a restart would then
    // serve nothing.
    if (reduceMotion == reduceMotion_)
        return;
    reduceMotion_ = reduceMotion;
    restartFrames();
    redraw();
}

void VoiceWaveBars::setShown(bool shown) {
    if (shown == shown_)
        return;
    shown_ = shown;
    emit shownChanged();
    restartSampling();
    restartFrames();
}

QColor VoiceWaveBars::barColor() const {
    // A valid tint wins in all modes, including failed.
    if (tint_.isValid())
        return tint_;
    if (mode_ == Failed)
        return QColor::fromRgbF(1.0f, 0.38f, 0.31f);
    return QColor::fromRgbF(0.96f, 0.95f, 0.92f);
}

double VoiceWaveBars::width() const {
    return count_ > 0 ? count_ * (voicewave::kBarWidth + voicewave::kBarSpacing) - voicewave::kBarSpacing : 0;
}

void VoiceWaveBars::restartSampling() {
    const quint64 generation = ++samplingGeneration_;
    sampling_ = started_ && shown_ && mode_ == Live;
    // The first sample is taken at once, not after an interval, so each restart in live mode adds
    // one.
    if (sampling_)
        sample(generation);
}

void VoiceWaveBars::sample(quint64 generation) {
    if (generation != samplingGeneration_)
        return;
    shownLevel_ = voicewave::addSample(samples_, shownLevel_, level_, count_);
    redraw();
    clock_->callAfter(voicewave::kSampleInterval, this, [this, generation] { sample(generation); });
}

void VoiceWaveBars::restartFrames() {
    const quint64 generation = ++framesGeneration_;
    framesRunning_ = started_ && shown_ && voicewave::needsFrames(waveMode(), reduceMotion_);
    if (framesRunning_)
        clock_->callAfter(voicewave::kFrameInterval, this, [this, generation] { frame(generation); });
}

void VoiceWaveBars::frame(quint64 generation) {
    if (generation != framesGeneration_)
        return;
    frameTime_ = clock_->now().seconds;
    redraw();
    // Once every bar of a done wave has gone nothing moves until the mode
    // changes: the timeline rests.
    if (mode_ == Done && voicewave::vanishProgress(doneAt_, frameTime_) >= 1) {
        // No callback is queued from here; the next restartFrames() sets the chain going again.
        framesRunning_ = false;
        return;
    }
    clock_->callAfter(voicewave::kFrameInterval, this, [this, generation] { frame(generation); });
}

void VoiceWaveBars::redraw() {
    voicewave::Frame f;
    f.mode = waveMode();
    f.count = count_;
    f.height = height_;
    f.reduceMotion = reduceMotion_;
    f.samples = samples_;
    f.level = level_;
    // Without a sweep bar() gives working bars a steady opacity, which is how they look under
    // reduced motion.
    if (f.mode == VoiceWaveMode::working && !reduceMotion_)
        f.sweep = voicewave::sweepPosition(frameTime_, count_);
    f.vanish = voicewave::vanishProgress(doneAt_, frameTime_);
    QList<qreal> heights;
    QList<qreal> opacities;
    heights.reserve(count_);
    opacities.reserve(count_);
    for (int i = 0; i < count_; ++i) {
        const voicewave::Bar b = voicewave::bar(f, i);
        heights.append(b.height);
        opacities.append(b.opacity);
    }
    // Both lists are replaced before the signal, so a view that reads them then finds them equally
    // long.
    heights_ = std::move(heights);
    opacities_ = std::move(opacities);
    emit drawn();
}

} // namespace brx
