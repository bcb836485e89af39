/*
 * Shows, toggles and flies away the main window, with the app's own behaviour plugged in through
 * three process-wide functions. showMainWindow tries the installed shower, then a main window that
 * is visible or minimised, then the opener for kept windows; toggleMainWindow hides everything or
 * falls back on it. flyIntoMenuBarIcon animates a picture of a window towards the tray icon and
 * leaves the window itself to its callback. The stored functions have no lock, so set and use them
 * on the GUI thread, where the windows live.
 */
#include "ui/ShowMainWindow.h"

#include "ui/Appearance.h"
#include "ui/WindowImage.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QVariantAnimation>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace brx {

namespace {

// The static lives inside the function, so it exists at first use, whatever the start-up order. It
// is empty until set, so callers test it before calling.
std::function<void()>& mainWindowShower() {
    static std::function<void()> shower;
    return shower;
}

std::function<void(const QString&)>& keptOpenWindow() {
    static std::function<void(const QString&)> open;
    return open;
}

bool minimised(const QWindow* window) { return window->windowStates().testFlag(Qt::WindowMinimized); }

std::function<std::optional<QRect>()>& trayIconPlaceSource() {
    static std::function<std::optional<QRect>()> source;
    return source;
}

// The picture flying into the icon: drawn to fill the window, its corners
// rounded, over nothing.
class FlyingPicture : public QRasterWindow {
  public:
    explicit FlyingPicture(QImage picture) : picture_(std::move(picture)) {
        setObjectName(QStringLiteral("flyIntoTrayIcon"));
        // The picture takes neither clicks nor focus, so the user can go on working beneath it.
        setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                 Qt::WindowDoesNotAcceptFocus);
        // The alpha channel has to be asked for before the window is first shown; it is what lets
        // the cleared corners be see-through.
        QSurfaceFormat format = this->format();
        format.setAlphaBufferSize(8);
        setFormat(format);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Source mode overwrites the pixels with transparency. Blending a transparent colour would
        // change nothing and leave the last frame in the corners. SourceOver is then restored so
        // that the smoothed edges blend.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(), size()), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(QPointF(), QSizeF(size())), kCornerRadius, kCornerRadius);
        painter.setClipPath(rounded);
        painter.drawImage(QRectF(QPointF(), QSizeF(size())), picture_);
    }

  private:
    static constexpr qreal kCornerRadius = 16;
    QImage picture_;
};

// The flight's length and its curve: slow to leave, quick to arrive.
constexpr int kFlightMs = 450;
constexpr qreal kFlightWidth = 26;
constexpr qreal kEndOpacity = 0.2;

QEasingCurve flightCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The flat first control point gives the slow start, and the segment has to end at (1, 1) for
    // the easing to finish at its end value.
    curve.addCubicBezierSegment(QPointF(0.5, 0), QPointF(0.85, 0.4), QPointF(1, 1));
    return curve;
}

QRectF between(const QRectF& from, const QRectF& to, qreal t) {
    const auto at = [t](qreal a, qreal b) { return a + (b - a) * t; };
    return {at(from.x(), to.x()), at(from.y(), to.y()), at(from.width(), to.width()), at(from.height(), to.height())};
}

} // namespace

// No source, no answer and an empty or invalid rectangle all become nullopt, so the flight has one
// case to check.
std::optional<QRect> trayIconPlace() {
    const std::function<std::optional<QRect>()>& source = trayIconPlaceSource();
    if (!source)
        return std::nullopt;
    const std::optional<QRect> place = source();
    if (!place || !place->isValid() || place->isEmpty())
        return std::nullopt;
    return place;
}

void setTrayIconPlaceSource(std::function<std::optional<QRect>()> source) {
    trayIconPlaceSource() = std::move(source);
}

// Any object name that begins with "main" matches, and the first hit wins. A hidden window is not
// found: once toggleMainWindow has hidden it, the next call goes on to the shower or to
// openKeptWindow.
QWindow* findMainWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName().startsWith(QLatin1String("main")) && (window->isVisible() || minimised(window)))
            return window;
    return nullptr;
}

void showMainWindow() {
    // A copy, so that a shower that installs another one runs to its end.
    if (const std::function<void()> shower = mainWindowShower()) {
        shower();
        return;
    }
    if (QWindow* window = findMainWindow()) {
        // Clears only the minimised flag, so a maximised window comes back maximised.
        if (minimised(window))
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
        return;
    }
    openKeptWindow(QStringLiteral("main"));
}

void openKeptWindow(const QString& id) {
    // Calls a copy, as showMainWindow does, and does nothing when no opener is set.
    if (const std::function<void(const QString&)> open = keptOpenWindow())
        open(id);
}

void toggleMainWindow() {
    QWindow* window = findMainWindow();
    // Hides only when the main window has the focus; one that is merely visible behind others is
    // brought forward instead.
    if (window && window->isActive() && QGuiApplication::applicationState() == Qt::ApplicationActive) {
        // Hiding the app: every window of it goes.
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible())
                w->hide();
        return;
    }
    showMainWindow();
}

// On the early ways out `then` runs before this returns; after a flight it runs some 450 ms later.
// Callers must cope with both.
void flyIntoMenuBarIcon(QWindow* window, const std::function<void()>& then) {
    const auto skip = [&then] {
        if (then)
            then();
    };
    if (!window || Appearance::shared().reduceMotion())
        return skip();
    const std::optional<QRect> icon = trayIconPlace();
    if (!icon)
        return skip();
    // A picture of the window as it shows; a window that cannot draw one
    // (not a Qt Quick window) closes without the flight.
    auto* quick = qobject_cast<QQuickWindow*>(window);
    std::optional<QImage> picture = quick ? windowImage(*quick) : std::nullopt;
    if (!picture)
        return skip();

    const QRectF start = window->frameGeometry();
    // Keeps the window's proportions: 800 by 600 shrinks to 26 by 19.5. The lower bound of 1
    // avoids dividing by zero.
    const qreal height = start.height() * kFlightWidth / std::max<qreal>(1, start.width());
    const QRectF end(QRectF(*icon).center().x() - kFlightWidth / 2, QRectF(*icon).center().y() - height / 2,
                     kFlightWidth, height);

    // The picture has no parent and is freed by the finished handler below; the animation is its
    // child and goes with it.
    auto* flying = new FlyingPicture(std::move(*picture));
    flying->setGeometry(start.toRect());
    flying->show();
    auto* flight = new QVariantAnimation(flying);
    flight->setDuration(kFlightMs);
    flight->setEasingCurve(flightCurve());
    flight->setStartValue(0.0);
    flight->setEndValue(1.0);
    // Start and end are captured by value, because this function has returned long before the last
    // step. Opacity falls from 1 to 0.2, so it is 0.6 halfway.
    QObject::connect(flight, &QVariantAnimation::valueChanged, flying, [flying, start, end](const QVariant& value) {
        const qreal t = value.toReal();
        flying->setOpacity(1 - (1 - kEndOpacity) * t);
        flying->setGeometry(between(start, end, t).toRect());
    });
    // `then` is copied for the same reason. The picture is hidden before it runs, and deleteLater
    // is used because the animation, its child, is still emitting this signal.
    QObject::connect(flight, &QVariantAnimation::finished, flying, [flying, then] {
        flying->hide();
        flying->deleteLater();
        if (then)
            then();
    });
    flight->start();
}

void setKeptOpenWindow(std::function<void(const QString& id)> open) { keptOpenWindow() = std::move(open); }

void setMainWindowShower(std::function<void()> shower) { mainWindowShower() = std::move(shower); }

} // namespace brx
