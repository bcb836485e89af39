/*
 * Turns the recorder's state and flags, plus whether the panel is open, into the texts, sizes and
 * buttons a card binds. The static functions hold the rules and take plain values; the bound
 * getters feed them the recorder's current values on each read. Changes flow back through one
 * signal, `changed`, raised by the recorder, the timer and the setters here. Button presses go the
 * other way, through press() to the recorder or to the openNotes callback.
 */
#include "capture/NoteTakerView.h"

#include "foundation/Clock.h"
#include "ui/SkyInk.h"

#include <algorithm>
#include <cmath>

namespace brx::capture {

using meetings::MeetingRecorder;
using Case = MeetingRecorder::State::Case;

NoteTakerView::NoteTakerView(MeetingRecorder& recorder, Clock& clock, QObject* parent)
    : QObject(parent), recorder_(recorder), clock_(clock) {
    // Both recorder signals are passed on as `changed`, since the getters read the recorder afresh
    // and keep no copy.
    connect(&recorder_, &MeetingRecorder::stateChanged, this, &NoteTakerView::changed);
    connect(&recorder_, &MeetingRecorder::changed, this, &NoteTakerView::changed);
    // The bubbles follow the live transcript, its last 40 turns.
    const auto showTurns = [this] {
        const MeetingTurns& turns = recorder_.liveTurns();
        // With 45 turns this starts at 5 and shows 40. The size is compared first because the
        // subtraction is unsigned and would wrap with fewer than 40.
        const std::size_t from = turns.size() > std::size_t(kMostLines) ? turns.size() - kMostLines : 0;
        transcript_.show(MeetingTurns(turns.begin() + qsizetype(from), turns.end()));
    };
    connect(&recorder_, &MeetingRecorder::changed, this, showTurns);
    // Turns already there when the view is made would otherwise wait for the recorder's next
    // change.
    showTurns();
    // The timer counts up by itself.
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, [this] {
        // The timer never stops, but outside a recording its ticks emit nothing.
        if (recorder_.state().which == Case::recording) emit changed();
    });
    tick_.start();
}

// ---- pure ------------------------------------------------------------------

bool NoteTakerView::isLive(bool open, const MeetingRecorder::State& state, bool callLooksOver) {
    // Once the call looks over, even an open panel stops being live, so the card returns to its
    // closed measures and the "Call over?" buttons take over.
    return open && state.which == Case::recording && !callLooksOver;
}

// Must agree with buttons(): true exactly when that returns at least one button for the same
// state, as trailingMargin() relies on it.
bool NoteTakerView::hasTrailingControl(const MeetingRecorder::State& state, bool live, bool callLooksOver) {
    switch (state.which) {
    case Case::ready: return true;
    // No settings page lets the call's sound in here, so a silent call adds
    // no button at the end.
    case Case::recording: return live || callLooksOver;
    case Case::idle:
    case Case::starting:
    case Case::writing: break;
    }
    return false;
}

NoteTakerView::Header NoteTakerView::header(const MeetingRecorder::State& state, bool callLooksOver) {
    switch (state.which) {
    case Case::recording: return callLooksOver ? Header::callOver : Header::recording;
    case Case::writing: return Header::writing;
    case Case::ready: return Header::ready;
    case Case::idle:
    case Case::starting: break;
    }
    return Header::idle;
}

std::vector<NoteTakerView::Button> NoteTakerView::buttons(Header header, bool live) {
    const Button stop{QStringLiteral("stop"), QStringLiteral("Stop"), true};
    switch (header) {
    case Header::callOver: return {{QStringLiteral("keepGoing"), QStringLiteral("Keep going"), false}, stop};
    // A closed panel still recording has no buttons; "Stop" comes with opening it.
    case Header::recording: return live ? std::vector<Button>{stop} : std::vector<Button>{};
    case Header::ready: return {{QStringLiteral("openNotes"), QStringLiteral("Open notes"), true}};
    case Header::writing:
    case Header::idle: break;
    }
    return {};
}

std::optional<NoteTakerView::Warning> NoteTakerView::warning(bool notSaving, bool lostMicrophone, bool callIsSilent) {
    // The order is the priority, as only one warning fits the status. If the disk is full and the
    // microphone is lost too, "Not saving" is shown.
    if (notSaving)
        return Warning{QStringLiteral("Not saving"),
                       QStringLiteral("Brenvix can't save the sound. Is your disk full? The live notes go on.")};
    if (lostMicrophone)
        return Warning{QStringLiteral("No mic"),
                       QStringLiteral("Your microphone stopped. Only the others are being heard.")};
    if (callIsSilent) return Warning{QStringLiteral("Only you"), QStringLiteral("Only your side is being heard.")};
    return std::nullopt;
}

QString NoteTakerView::timerText(double seconds) {
    // A start slightly in the future gives a negative time, which reads as 0:00.
    const auto whole = std::max<long long>(0, static_cast<long long>(std::floor(seconds)));
    // 3723 seconds give h = 1, m = 62 % 60 = 2 and s = 3, so "1:02:03"; 67 seconds give "1:07",
    // with the minutes unpadded below an hour.
    const long long h = whole / 3600;
    const long long m = (whole / 60) % 60;
    const long long s = whole % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}

QString NoteTakerView::progressLabel(double done) {
    // Cut rather than rounded, so 0.999 reads 99 percent and 100 is kept for a finished write-up.
    const auto percent = static_cast<long long>(std::trunc(std::clamp(done, 0.0, 1.0) * 100));
    return QStringLiteral("Writing up, %1 percent").arg(percent);
}

double NoteTakerView::progressWidth(double done) {
    // Half done is 35 of 70. Below about 6 percent the bar stays at 4, so a write-up that has just
    // begun still shows something.
    return std::max(kProgressWidth * std::clamp(done, 0.0, 1.0), 4.0);
}

QString NoteTakerView::headsUpText() {
    return QStringLiteral("Heads up: I'm using Brenvix to take notes on this call.");
}

// ---- the panel's looks -------------------------------------------------------

void NoteTakerView::setOpen(bool open) {
    // Setting the same value emits nothing, so repeated hover events don't make the card read
    // everything again.
    if (open_ == open) return;
    open_ = open;
    emit changed();
}

void NoteTakerView::setPinned(bool pinned) {
    if (pinned_ == pinned) return;
    pinned_ = pinned;
    emit changed();
}

void NoteTakerView::reset() {
    if (!told_) return;
    told_ = false;
    emit changed();
}

// ---- bound -------------------------------------------------------------------

bool NoteTakerView::isLive() const { return isLive(open_, recorder_.state(), recorder_.callLooksOver()); }

NoteTakerView::Header NoteTakerView::header() const { return header(recorder_.state(), recorder_.callLooksOver()); }

QString NoteTakerView::headerName() const {
    switch (header()) {
    case Header::recording: return QStringLiteral("recording");
    case Header::callOver: return QStringLiteral("callOver");
    case Header::writing: return QStringLiteral("writing");
    case Header::ready: return QStringLiteral("ready");
    case Header::idle: break;
    }
    return QStringLiteral("idle");
}

double NoteTakerView::trailingMargin() const {
    // The end margin is narrower when a button sits there.
    return hasTrailingControl(recorder_.state(), isLive(), recorder_.callLooksOver()) ? 6 : 14;
}

bool NoteTakerView::darkSky() const { return darkSkyAt(clock_.now()); }

QString NoteTakerView::headline() const {
    const Header h = header();
    // The title is left out of the closed pill and of the "Call over?" header.
    if (h == Header::ready || (h == Header::recording && isLive())) return recorder_.state().title;
    return {};
}

QString NoteTakerView::status() const {
    // A warning takes the timer's place, and the timer comes back once the warning no longer
    // applies.
    if (auto w = warning(recorder_.notSaving(), recorder_.lostMicrophone(), recorder_.callIsSilent())) return w->text;
    // Counted from the recording's start by the clock, not by adding up ticks, so a late tick
    // loses no time.
    return timerText(clock_.now() - recorder_.state().since);
}

QString NoteTakerView::statusTip() const {
    if (auto w = warning(recorder_.notSaving(), recorder_.lostMicrophone(), recorder_.callIsSilent())) return w->tip;
    return {};
}

bool NoteTakerView::statusWarns() const {
    return warning(recorder_.notSaving(), recorder_.lostMicrophone(), recorder_.callIsSilent()).has_value();
}

bool NoteTakerView::waveAmber() const {
    // The same three flags warning() takes, so the wave is amber exactly when statusWarns() is
    // true. A new kind of warning has to be added in both.
    return recorder_.lostMicrophone() || recorder_.callIsSilent() || recorder_.notSaving();
}

QVariantList NoteTakerView::buttons() const {
    QVariantList out;
    // Each button becomes a map for QML; its `action` is the name press() expects.
    for (const Button& b : buttons(header(), isLive()))
        out.append(QVariantMap{{QStringLiteral("action"), b.action},
                               {QStringLiteral("text"), b.text},
                               {QStringLiteral("prominent"), b.prominent}});
    return out;
}

QString NoteTakerView::headsUpItem() const {
    return told_ ? QStringLiteral("Copied the heads-up") : QStringLiteral("Copy a heads-up for the chat");
}

QString NoteTakerView::notesPrompt() const { return QStringLiteral("Write notes…"); }

QString NoteTakerView::notesTip() const {
    return QStringLiteral("Anyone you share your screen with sees this panel, your notes and the live transcript. "
                          "They stay hidden while the panel is closed.");
}

QString NoteTakerView::moreLabel() const { return QStringLiteral("More"); }
QString NoteTakerView::callOverText() const { return QStringLiteral("Call over?"); }
QString NoteTakerView::writingText() const { return QStringLiteral("Writing up"); }
QString NoteTakerView::windowTitle() const { return QStringLiteral("Taking notes"); }

void NoteTakerView::press(const QString& action) {
    const MeetingRecorder::State& state = recorder_.state();
    if (action == QLatin1String("keepGoing")) {
        // The state is checked again here, as it may have moved on between drawing the button and
        // the press.
        if (state.which == Case::recording) recorder_.setCallLooksOver(false);
    } else if (action == QLatin1String("stop")) {
        recorder_.stop(clock_.now());
    } else if (action == QLatin1String("openNotes")) {
        // openNotes may be unset, and calling an empty std::function throws.
        if (state.which == Case::ready && openNotes) openNotes(state.id);
    }
}

void NoteTakerView::copyHeadsUp() {
    if (copyText) copyText(headsUpText());
    // Every call copies the text again, but only the first since reset() changes the menu item's
    // wording.
    if (told_) return;
    told_ = true;
    emit changed();
}

} // namespace brx::capture
