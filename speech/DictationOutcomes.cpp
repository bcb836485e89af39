// How a dictation ends: the outcome on the pill, how long it stays, and the
// pill's hold on the top-of-screen panel.

#include "foundation/APIError.h"
#include "model/ModelParts.h"
#include "speech/Dictation.h"
#include "speech/DictationKey.h"
#include "speech/DictationPanel.h"

#include <algorithm>
#include <cmath>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::speech {

// The number check matters because the panel is shared: once another card has replaced the pill,
// the panel is still up but no longer shows this dictation.
bool Dictation::pillIsUp() const { return ownsPanel_ && panel_.isUp() && pillID_ == panel_.cardID(); }

void Dictation::takePanel(bool listeningStep) {
    panel_.showsBrief = false;
    panel_.showDictationPill(kTitle);
    // Read after the pill is shown, since every card shown gets a new number.
    pillID_ = panel_.cardID();
    if (!listeningStep) return;
    setShowing({});
    // Set last, because showing the pill clears the panel's flags.
    if (pillIsUp()) panel_.holdsLiveCard = true;
}

void Dictation::letGo() {
    panel_.holdsLiveCard = false;
    // Does nothing if another card has taken the pill's place.
    panel_.dismissCard(pillID_);
}

void Dictation::say(const QString& text) {
    writeLine(QStringLiteral("said: ") + text);
    if (announce) announce(text);
    show(DictationShowing::said(text), kSaidSeconds);
}

void Dictation::fail(const QString& reason) {
    writeLine(QStringLiteral("failed: ") + reason);
    show({DictationShowing::Kind::failed, {}}, kFailedSeconds);
}

void Dictation::copyInstead(const QString& words, const QString& reason) {
    writeLine(QStringLiteral("copied, not typed: ") + reason);
    if (announce) announce(kCopiedAnnouncement);
    if (ownsPanel_ && model_) {
        key_->stopWatchingRelease();
        afterRelease_.cancel();
        setBusy(false);
        set(isFinishing_, false);
        set(isHandsFree_, false);
        setShowing({DictationShowing::Kind::copied, {}});
        panel_.holdsLiveCard = false;
        panel_.showsBrief = false;
        // The rescue card gets no dismissal timer here, and `pillID_` keeps the old pill's number,
        // so a timer still running for that pill can't take the words away.
        panel_.showDictationRescue(kTitle, words, true);
        return;
    }
    show({DictationShowing::Kind::copied, {}}, kCopiedSeconds);
}

void Dictation::show(const DictationShowing& outcome, double seconds) {
    key_->stopWatchingRelease();
    setBusy(false);
    set(isFinishing_, false);
    set(isHandsFree_, false);
    setShowing(outcome);
    // The flag is shared with other cards, so it is changed only while the pill is the card shown.
    if (pillIsUp())
        panel_.holdsLiveCard =
            outcome.kind == DictationShowing::Kind::listening || outcome.kind == DictationShowing::Kind::writing;
    dismissAfter(seconds, session_, outcome);
}

// The outcome is taken by value because the wait outlasts the caller's object.
QCoro::Task<> Dictation::dismissAfter(double seconds, int session, DictationShowing outcome) {
    QPointer<Dictation> self = this;
    co_await sleepFor(clock_, seconds);
    // A newer session or a different outcome on the pill makes this wait stale; the controller
    // itself may also be gone by now.
    if (!self || self->session_ != session || self->showing_ != outcome) co_return;
    if (self->ownsPanel_) self->letGo();
}

QString Dictation::progressNote(double fraction) {
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // Rounds down, so 0.999 reads 99% and 100% appears only at the full fraction.
    const int percent = std::min(100, int(std::trunc(clamped * 100)));
    return QStringLiteral("Getting speech ready on this computer… %1%").arg(percent);
}

std::vector<float> Dictation::padded(std::vector<float> samples) {
    // Adds kPadSamples of silence at the end, or more if the result would still be shorter than
    // kLeastSamples; an empty recording becomes pure silence.
    const std::size_t length = std::max(samples.size() + kPadSamples, std::size_t(kLeastSamples));
    samples.resize(length, 0.0f);
    return samples;
}

} // namespace brx::speech
