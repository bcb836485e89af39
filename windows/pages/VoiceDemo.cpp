/*
 * Draws a looping picture of dictation as a pure function of the clock. Each tick reads the time,
 * folds it into the loop, picks the frame and the voice level for it, and tells the view with one
 * signal. Nothing carries over from one tick to the next, so a late or skipped tick does no harm.
 */
#include "windows/pages/VoiceDemo.h"

#include "ui/Appearance.h"
#include "ui/VoiceWave.h"

#include <algorithm>
#include <cmath>

namespace brx::windows {

// The limits are tested in rising order. At 3.55 the pill is done and the text is already there;
// at 5.0 the pill is gone and the text stays.
VoiceDemoFrame voiceDemoAt(double t) {
    using Phase = VoiceDemoFrame::Phase;
    VoiceDemoFrame f;
    if (t < 2.9)
        f = {Phase::listening, 34, 196, {}};
    else if (t < 3.5)
        f = {Phase::writing, 26, 160, {}};
    else if (t < 3.6)
        f = {Phase::done, 34, 196, {}};
    else
        f = {Phase::noPill, 34, 196, {}};
    f.body = t >= 3.5 ? QStringLiteral("Hi Ines, I wanted to follow up about the pilot, and whether Thursday still works "
                                       "for your team.")
                      : QStringLiteral(" ");
    return f;
}

// fmod keeps the sign of its input, so times before the clock's zero are shifted up: 15 gives 1.4,
// and -1 gives 5.8.
double voiceDemoTime(double seconds, bool reduceMotion) {
    if (reduceMotion || !std::isfinite(seconds))
        return 5.0;
    const double t = std::fmod(seconds, kVoiceDemoLoop);
    return t < 0 ? t + kVoiceDemoLoop : t;
}

// The sines swing the level by 0.3 around 0.4, and the jitter, the fraction of a large sine, adds
// up to 0.2. It depends on the time alone, so equal times give equal levels.
double voiceDemoLevel(double seconds) {
    const double u = 13 * seconds;
    const double x = 43758.5453 * std::sin(12.9898 * u);
    const double jitter = std::abs(x - std::trunc(x));
    return std::max(0.05, 0.4 + 0.3 * std::sin(0.9 * u) * std::sin(0.23 * u) + 0.2 * jitter);
}

VoiceDemoView::VoiceDemoView(QObject* parent) : QObject(parent) {
    // The picture follows the desktop's reduce motion as it changes: the
    // still frame at once, or the loop again.
    connect(&Appearance::shared(), &Appearance::changed, this, &VoiceDemoView::tick);
    tick();
}

bool VoiceDemoView::reduceMotion() const { return Appearance::shared().reduceMotion(); }

int VoiceDemoView::waveMode() const {
    switch (frame_.phase) {
    case VoiceDemoFrame::Phase::writing: return VoiceWaveBars::Working;
    case VoiceDemoFrame::Phase::done: return VoiceWaveBars::Done;
    case VoiceDemoFrame::Phase::listening:
    case VoiceDemoFrame::Phase::noPill: break;
    }
    return VoiceWaveBars::Live;
}

void VoiceDemoView::tick() {
    const double seconds = clock_->now().seconds;
    frame_ = voiceDemoAt(voiceDemoTime(seconds, reduceMotion()));
    // Takes the unfolded time, so the wave does not restart with each loop.
    level_ = voiceDemoLevel(seconds);
    emit changed();
}

} // namespace brx::windows
