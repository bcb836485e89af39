/*
 * Owns the note-taker window and decides when it exists, where it sits, how big it is and whether
 * it can hold the keyboard. After followRecorder(), the recorder's state changes create and close
 * the window; the card inside calls back through hover, togglePin, takeKeyboard and fit. The view
 * outlives each window, so show() resets its looks before loading the card. Without a window, the
 * size and keyboard methods do nothing to any window.
 */
#include "capture/NoteTakerWidget.h"

#include "foundation/Clock.h"
#include "platform/X11FloatingPanel.h"
#include "ui/LocalOnlyNetwork.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>

namespace brx::capture {

using meetings::MeetingRecorder;
using Case = MeetingRecorder::State::Case;

namespace {

// The resting flags: takeKeyboard() lifts the focus refusal and giveKeyboardBack() restores it.
constexpr Qt::WindowFlags kPanelFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

} // namespace

NoteTakerWidget::NoteTakerWidget(MeetingRecorder& recorder, Clock& clock, QQmlEngine* engine)
    : recorder_(recorder), engine_(engine), view_(recorder, clock) {
    shrinking_.setSingleShot(true);
    shrinking_.setInterval(kShrinkDelayMs);
    connect(&shrinking_, &QTimer::timeout, this, [this] { place(shrinkTo_); });
}

NoteTakerWidget::~NoteTakerWidget() = default;

NoteTakerWidget& NoteTakerWidget::shared() {
    // Lives until the process ends, like the recorder it shows.
    static auto* widget = new NoteTakerWidget(MeetingRecorder::shared(), Clock::system());
    return *widget;
}

void NoteTakerWidget::followRecorder() {
    // A second connection would run the handler twice for each state change.
    if (following_) return;
    following_ = true;
    connect(&recorder_, &MeetingRecorder::stateChanged, this, [this] {
        const Case now = recorder_.state().which;
        // Only these two states act, so the panel stays as it is through writing and ready.
        if (now == Case::recording && !window_) show(false);
        else if (now == Case::idle) close();
    });
}

QPoint NoteTakerWidget::placeOn(const QRect& available, QSize size) {
    // On a free area 1920 wide at 0,0, a panel 200 wide goes to x = 1920 - 200 - 14 = 1706, y =
    // 14.
    return {available.x() + available.width() - size.width() - kEdge, available.y() + kEdge};
}

void NoteTakerWidget::show(bool open) {
    if (window_) close();
    view_.setOpen(open);
    view_.setPinned(false);
    view_.reset();
    screen_ = screenWithKeyboard();
    window_ = std::make_unique<QQuickView>(engine_, nullptr);
    // Without a given engine the view makes its own, which needs the import path and the limit to
    // local files before setSource() loads the card. A given engine is left as it came.
    if (!engine_) {
        window_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(*window_->engine());
    }
    window_->setObjectName(QStringLiteral("noteTaker"));
    window_->setTitle(view_.windowTitle());
    window_->setFlags(kPanelFlags);
    window_->setColor(Qt::transparent);
    window_->setResizeMode(QQuickView::SizeRootObjectToView);
    // Initial properties apply as the root object is created, so they must be set before
    // setSource().
    window_->setInitialProperties({{QStringLiteral("view"), QVariant::fromValue(static_cast<QObject*>(&view_))},
                                   {QStringLiteral("panel"), QVariant::fromValue(static_cast<QObject*>(this))}});
    window_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brenvix/capture/qml/NoteTakerCard.qml")));
    window_->resize(kFirstSize);
    place(kFirstSize);
    // Marked before it maps (Qt keeps the mark) and asked again once shown,
    // for a window manager that owns the mark of a mapped window.
    window_->create();
    keepOnEveryDesktop(*window_);
    window_->show();
    keepOnEveryDesktop(*window_);
}

void NoteTakerWidget::hover(bool inside) {
    if (view_.isPinned()) return;
    view_.setOpen(inside);
}

void NoteTakerWidget::togglePin() {
    view_.setPinned(!view_.isPinned());
    // Unpinning also closes the card, even with the pointer still over it.
    view_.setOpen(view_.isPinned());
    if (!view_.isPinned()) giveKeyboardBack();
}

void NoteTakerWidget::takeKeyboard() {
    // Pinned first, so the pointer leaving while the user types doesn't close the notes.
    view_.setPinned(true);
    if (!window_) return;
    // Skipped when the panel is already active, or a second click would remember the panel itself
    // as the window to return to.
    if (!window_->isActive()) keyboardFrom_ = activeX11Window();
    window_->setFlags(kPanelFlags & ~Qt::WindowDoesNotAcceptFocus);
    window_->requestActivate();
}

void NoteTakerWidget::giveKeyboardBack() {
    // If the user has already moved to another window, the keyboard is not pulled away from it.
    if (!window_ || !window_->isActive()) return;
    const unsigned long target = keyboardFrom_ ? keyboardFrom_ : activeX11Window();
    keyboardFrom_ = 0;
    window_->setFlags(kPanelFlags);
    bool ours = false;
    // handle() is checked before winId(), which would otherwise create a native window for one
    // that has none.
    for (QWindow* w : QGuiApplication::topLevelWindows())
        ours = ours || (target && w->handle() && w->winId() == target);
    if (target && !ours) return activateX11Window(target);
    // The keyboard came from one of our own windows: the first main one shown.
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w != window_.get() && w->isVisible() && w->type() == Qt::Window)
            return w->requestActivate();
}

void NoteTakerWidget::fit(double width, double height) {
    // A new measure replaces any shrink still waiting.
    shrinking_.stop();
    if (!window_) return;
    const QSize now = window_->size();
    const QSize wanted(qRound(width), qRound(height));
    if (wanted.width() >= now.width() && wanted.height() >= now.height()) return place(wanted);
    // A direction that grows grows now; the other waits for the card's
    // closing to play.
    shrinkTo_ = wanted;
    // From 380 × 300 to a wanted 200 × 340, the window becomes 380 × 340 now and 200 × 340 when
    // the timer fires.
    place({std::max(now.width(), wanted.width()), std::max(now.height(), wanted.height())});
    shrinking_.start();
}

void NoteTakerWidget::place(QSize size) {
    // screen_ turns null if its screen goes away, and then the window stays where it is.
    if (!window_ || !screen_ || size.width() <= 0 || size.height() <= 0) return;
    window_->setGeometry(QRect(placeOn(screen_->availableGeometry(), size), size));
}

// Stopping the timer keeps an old shrink from resizing the next panel. The window is hidden and
// released at once, so show() can make a new one, but it is deleted only when control returns to
// the event loop.
void NoteTakerWidget::close() {
    shrinking_.stop();
    if (!window_) return;
    window_->hide();
    // The view may be inside one of its own callbacks.
    window_.release()->deleteLater();
}

} // namespace brx::capture
