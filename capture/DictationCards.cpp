/*
 * Turns the dictation's state into what the pill, the rescue card and the fix card show, and times
 * how long the two cards stay up. Apart from the level, changes to the pill go through `update`,
 * which rebuilds the whole line with `pillLine`, passes the result to the notch if there is one,
 * and signals the view. Both cards give a callback to a `CardCountdown`, which hovering halts. The
 * timed waits are coroutines that hold their own copy of a cancel token; cancelling the owner's
 * token keeps a wait from acting on a restarted or destroyed owner.
 */
#include "capture/DictationCards.h"

#include "capture/NotchShapeItem.h"
#include "speech/DictationFixes.h"
#include "speech/DictationKeyWatcher.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace brx::capture {

using Kind = speech::DictationShowing::Kind;

PillLine pillLine(const PillState& state, bool hintShort, std::optional<double> notchWidth) {
    PillLine line;
    const Kind kind = state.showing.kind;
    // A result outranks the finishing flag: done and failed keep their own mode even while
    // `isFinishing` is set.
    if (kind == Kind::done)
        line.mode = VoiceWaveMode::done;
    else if (kind == Kind::failed)
        line.mode = VoiceWaveMode::failed;
    else if (state.isFinishing || kind == Kind::writing)
        line.mode = VoiceWaveMode::working;
    else
        line.mode = VoiceWaveMode::live;

    if (kind == Kind::said) line.caption = state.showing.text;
    if (kind == Kind::copied) line.caption = QStringLiteral("Copied");
    line.showsPasteKey = kind == Kind::copied;
    line.showsHint = state.isHandsFree && kind == Kind::listening && !state.isFinishing;

    const QString shortName = speech::holdKeyShortLabel(state.key);
    line.hintText = QStringLiteral("Tap ") + shortName + QStringLiteral(" to finish");
    line.hintKey = shortName;
    line.hintLabel = QStringLiteral("Listening. Tap ") + speech::holdKeyLongLabel(state.key) +
                     QStringLiteral(" to finish, or press Escape to stop.");
    line.hintWidth = hintShort ? 46 : 118;

    // A notch fixes the width even when there is a caption. With a notch 200 wide the live pill
    // opens to 256 and its line is 228; working, it opens to 224 and the line is 196.
    if (notchWidth) {
        // Narrower while the words are written.
        line.openWidth = *notchWidth + (line.mode == VoiceWaveMode::working ? 24 : 56);
        line.width = line.openWidth - 28;
    } else if (!line.caption) {
        // The bare wave is 88 wide and the hint adds its own width plus 8: 88 + 118 + 8 = 214, or
        // 88 + 46 + 8 = 142 once short. These must move together with `hintWidth`.
        if (line.mode == VoiceWaveMode::working)
            line.width = 52;
        else if (line.showsHint)
            line.width = hintShort ? 142 : 214;
        else
            line.width = 88;
    }
    const double hint = line.showsHint ? (hintShort ? 54 : 126) : 0;
    // One bar per 5 of the width left beside the hint, with 5 as the least. A floating live pill
    // keeps 18 bars whether the hint is off (88 + 3 = 91), long (214 - 126 + 3 = 91) or short (142
    // - 54 + 3 = 91); the working pill of 52 gets 11.
    line.bars = std::max(5, int(std::floor((line.width.value_or(88) - hint + 3) / 5)));
    return line;
}

DictationPillView::DictationPillView(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) { update(); }

DictationPillView::~DictationPillView() { hintTimer_.cancel(); }

int DictationPillView::mode() const { return int(line_.mode); }

void DictationPillView::update() {
    // The frame is where the notch's width is kept, so it is read back from there on each rebuild.
    line_ = pillLine(state_, hintShort_,
                     notch_ ? std::optional<double>(notch_->property("notchWidth").toDouble()) : std::nullopt);
    if (notch_) {
        notch_->setProperty("openWidth", line_.openWidth);
        // Hiding the pill takes `arrived` back from the notch while the view's own `arrived` stays
        // true.
        notch_->setProperty("arrived", arrived_ && shown_);
    }
    emit changed();
}

void DictationPillView::setNotch(std::optional<double> width, double height, bool drawn) {
    // Left true, this would make the next `appeared` return early and the new notch would start
    // out open.
    arrived_ = false;
    // Deleted later from the event loop, because the view may still be bound to the old frame
    // until `changed` goes out below.
    if (notch_) notch_->deleteLater();
    notch_ = nullptr;
    if (width) {
        notch_ = new windows::NotchFrame(this);
        notch_->setProperty("notchWidth", *width);
        notch_->setProperty("notchHeight", height);
        notch_->setProperty("drawn", drawn);
        // The pill's own, quicker spring.
        notch_->setProperty("response", 0.3);
    }
    update();
}

void DictationPillView::appeared() {
    if (arrived_) return;
    arrived_ = true;
    update();
}

void DictationPillView::setState(const PillState& state) {
    if (state == state_) return;
    // Compared before `state_` is overwritten. Other changes of state leave a shrink under way
    // alone.
    const bool handsFreeChanged = state.isHandsFree != state_.isHandsFree;
    state_ = state;
    if (handsFreeChanged) {
        // The long hint first, its key cap 1.5 s later.
        hintTimer_.cancel();
        // The old wait keeps its cancelled token; the next one needs a token of its own.
        hintTimer_ = CancelToken();
        hintShort_ = false;
        if (state_.isHandsFree) shrinkHint(hintTimer_);
    }
    update();
}

QCoro::Task<> DictationPillView::shrinkHint(CancelToken token) {
    QPointer<DictationPillView> self = this;
    const bool elapsed = co_await sleepFor(clock_, kHintShrinkSeconds, token);
    // The view may be destroyed during the sleep, so `self` is tested before a member is touched.
    if (!elapsed || token.isCancelled() || !self) co_return;
    self->hintShort_ = true;
    self->update();
}

void DictationPillView::setLevel(double level) {
    if (level == level_) return;
    level_ = level;
    emit levelChanged();
}

void DictationPillView::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    update();
}

// ---- countdowns ------------------------------------------------------------

CardCountdown::CardCountdown(Clock& clock, double seconds, std::function<void()> ran)
    : clock_(clock), seconds_(seconds), ran_(std::move(ran)) {}

// The token is the one guard `wait` has: without this, a sleep that outlasts the card would call
// `ran_` on a destroyed countdown.
CardCountdown::~CardCountdown() { token_.cancel(); }

// Drops the wait under way and begins the full time anew. During a hover the run is counted but no
// wait starts; `setHovering(false)` comes back here and starts it.
void CardCountdown::start() {
    token_.cancel();
    token_ = CancelToken();
    ++run_;
    if (!hovering_) wait(token_);
}

void CardCountdown::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    start();
}

QCoro::Task<> CardCountdown::wait(CancelToken token) {
    // The countdown lives as long as its card; a card gone cancels it.
    const bool elapsed = co_await sleepFor(clock_, seconds_, token);
    if (elapsed && !token.isCancelled()) ran_();
}

// ---- the rescue card ---------------------------------------------------------

DictationRescueView::DictationRescueView(Clock& clock, QString text, bool onClipboard, std::function<void()> close,
                                         std::function<void(const QString&)> copyText, QObject* parent)
    : QObject(parent), clock_(clock), text_(std::move(text)), onClipboard_(onClipboard), close_(std::move(close)),
      copyText_(std::move(copyText)), countdown_(clock, kSeconds, [this] { close_(); }) {
    countdown_.start();
}

// Stops the wait of `closeAfterCopy`; `countdown_` cancels its own when it is destroyed.
DictationRescueView::~DictationRescueView() { alive_.cancel(); }

QString DictationRescueView::title() const {
    return onClipboard_ ? QStringLiteral("Couldn't type it here, so it's copied")
                        : QStringLiteral("In case it didn't land");
}

QString DictationRescueView::hint() const {
    return onClipboard_ || copiedAgain_ ? QStringLiteral("Paste it with Ctrl+V")
                                        : QStringLiteral("Copy it, then paste with Ctrl+V");
}

QString DictationRescueView::copyLabel() const {
    return copiedAgain_ ? QStringLiteral("Copied") : QStringLiteral("Copy");
}

void DictationRescueView::appeared() {
    if (arrived_) return;
    arrived_ = true;
    emit changed();
}

void DictationRescueView::setHovering(bool hovering) {
    countdown_.setHovering(hovering);
    emit changed();
}

// The countdown is not stopped here, so the earlier of the two waits closes the card: copied 9.5 s
// into the 10 without hovering, it closes after 0.5 s, not 1.2. A hover halts the countdown but
// not the wait started here.
void DictationRescueView::copy() {
    if (copyText_) copyText_(text_);
    copiedAgain_ = true;
    emit changed();
    closeAfterCopy(alive_);
}

QCoro::Task<> DictationRescueView::closeAfterCopy(CancelToken token) {
    const bool elapsed = co_await sleepFor(clock_, kCloseAfterCopySeconds, token);
    if (elapsed && !token.isCancelled()) close_();
}

void DictationRescueView::close() { close_(); }

// ---- the fix card --------------------------------------------------------------

DictationFixView::Word DictationFixView::wordOf(speech::DictationFixes& fixes) {
    // The callbacks hold `fixes` by reference, so it must outlive the view that uses them.
    return {[&fixes] { return fixes.offered(); }, [&fixes] { fixes.keep(); }, [&fixes] { fixes.undo(); }};
}

DictationFixView::DictationFixView(Clock& clock, Word word, std::function<bool()> isCurrent, QObject* parent)
    : QObject(parent), word_(std::move(word)), isCurrent_(std::move(isCurrent)), countdown_(clock, kSeconds, [this] {
          // Running out of time keeps the word, but a card the panel no longer shows must not
          // decide about it.
          if (isCurrent_()) word_.keep();
      }) {
    shownWrite_ = hasWord() ? std::optional<QString>(write()) : std::nullopt;
    countdown_.start();
}

void DictationFixView::offerChanged() {
    // Only the written form is compared, so a change of `heard` alone repaints the card without
    // giving it more time.
    const std::optional<QString> now = hasWord() ? std::optional<QString>(write()) : std::nullopt;
    if (now != shownWrite_) {
        // A new word while the card is up: the full time again.
        shownWrite_ = now;
        countdown_.start();
    }
    emit changed();
}

DictationFixView::~DictationFixView() = default;

// Content 200 wide gives 236, raised to 340; 400 gives 436; 700 gives 736, cut to 620.
double DictationFixView::widthFor(double needed) { return std::clamp(needed + 36, kLeastWidth, kMostWidth); }

bool DictationFixView::hasWord() const { return word_.offered().has_value(); }
// With no word on offer the text is empty, so a view still bound after the word was cleared can go
// on reading.
QString DictationFixView::heard() const { return word_.offered().value_or(DictationWord{}).heard; }
QString DictationFixView::write() const { return word_.offered().value_or(DictationWord{}).write; }

QString DictationFixView::accessibleLabel() const {
    if (!hasWord()) return header();
    return QStringLiteral("Added to your words: ") + write() + QStringLiteral(", for ") + heard();
}

void DictationFixView::appeared() {
    if (arrived_) return;
    arrived_ = true;
    emit changed();
}

void DictationFixView::setHovering(bool hovering) {
    countdown_.setHovering(hovering);
    emit changed();
}

void DictationFixView::setNeeded(double width) {
    if (width == needed_) return;
    needed_ = width;
    emit changed();
}

void DictationFixView::keep() { word_.keep(); }
void DictationFixView::undo() { word_.undo(); }

} // namespace brx::capture
