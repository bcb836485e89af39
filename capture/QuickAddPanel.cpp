/*
 * Opens, sizes and closes the one quick-add window. The shown panel lives in one shared state
 * beside the model and engine, so setModel must have run before show() can do anything. show()
 * builds, loads, places and then shows a panel, and close() forgets it before hiding it. The
 * view's callbacks and the focus check act only while their own panel is still the current one.
 */
#include "capture/QuickAddPanel.h"

#include "capture/QuickAddView.h"
#include "model/CoreState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/Moment.h"
#include "platform/X11Activation.h"
#include "state/Preferences.h"
#include "ui/LocalOnlyNetwork.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace brx::capture {

namespace {

// The engine and panel pointers turn null when their object is destroyed, and neither owns it.
struct PanelState {
    ModelPointer model;
    QPointer<QQmlEngine> engine;
    QPointer<QuickAddPanel> current;
};

PanelState& state() {
    static PanelState one;
    return one;
}

} // namespace

void QuickAddPanel::setModel(AppModel* model) { state().model = model; }

void QuickAddPanel::setEngine(QQmlEngine* engine) { state().engine = engine; }

QuickAddPanel* QuickAddPanel::current() { return state().current.data(); }

// A free area of 1920 by 1080 at 0,0 gives x = 960 - 280 = 680 and y = 0.22 * 1080 = 237.6,
// rounded to 238.
QPoint QuickAddPanel::placeOn(const QRect& available) {
    return {available.x() + available.width() / 2 - kWidth / 2,
            available.y() + int(std::lround(kTopShare * available.height()))};
}

QuickAddPanel::QuickAddPanel(AppModel& model, QQmlEngine* engine) : QQuickView(engine, nullptr) {
    // Without a passed engine QQuickView makes its own, which needs the import path and the
    // local-files limit set here; a passed one is used as it is.
    if (!engine) {
        this->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(*this->engine());
    }
    setObjectName(QStringLiteral("quickAdd"));
    setTitle(QStringLiteral("Quick add"));
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    resize(kWidth, kFirstHeight);
    // The view's callbacks hold this panel weakly: a view whose panel was
    // hidden or replaced closes nothing.
    const QPointer<QuickAddPanel> self(this);
    auto close = [self] {
        if (self && state().current == self)
            QuickAddPanel::close();
    };
    auto fit = [self](double height) {
        if (self && state().current == self)
            QuickAddPanel::fit(height);
    };
    // The simple look has its own view of the same line.
    const Preferences& prefs = coreState(model).prefs();
    if (prefs.simpleWindow && !prefs.classicLook)
        view_ = QuickAddViewModel::simpleLook(model, std::move(close), std::move(fit), this);
    else
        view_ = new QuickAddViewModel(model, list::usesGlassSea(model), std::move(close), std::move(fit), this);
    // Initial properties reach the root object as it is created, so this must come before show()
    // calls setSource.
    setInitialProperties({{QStringLiteral("view"), QVariant::fromValue(view_)}});
    connect(this, &QWindow::activeChanged, this, [this] {
        if (isActive()) {
            wasActive_ = true;
            return;
        }
        if (!wasActive_)
            return;
        const QPointer<QuickAddPanel> left(this);
        // The check waits for the next turn of the event loop, so a focus that comes straight back
        // does not close the panel.
        QTimer::singleShot(0, this, [left] {
            if (left && state().current == left && !left->isActive())
                QuickAddPanel::close();
        });
    });
}

void QuickAddPanel::show(unsigned long eventTime) {
    PanelState& s = state();
    if (!s.model || s.current)
        return;
    auto* panel = new QuickAddPanel(*s.model, s.engine.data());
    panel->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brenvix/capture/qml/QuickAddView.qml")));
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        panel->setPosition(placeOn(screen->availableGeometry()));
    s.current = panel;
    setUserTimeBeforeShowing(*panel, eventTime);
    panel->QQuickView::show();
    activateWithUserTime(*panel, eventTime);
}

void QuickAddPanel::close() {
    PanelState& s = state();
    QuickAddPanel* panel = s.current.data();
    // Cleared before hiding, so the focus loss that hiding causes finds another current panel or
    // none and closes nothing.
    s.current = nullptr;
    if (!panel)
        return;
    panel->hide();
    // Deleted later because close() can run inside the panel's own key handler or a call from its
    // view.
    panel->deleteLater();
}

void QuickAddPanel::toggle(unsigned long eventTime) {
    if (current())
        close();
    else
        show(eventTime);
}

void QuickAddPanel::fit(double height) {
    QuickAddPanel* panel = current();
    // Rounding leaves at most half a unit of difference, so measuring the same height again stops
    // here: 64.6 resizes 64 to 65, and the next 64.6 is only 0.4 away.
    if (!panel || height <= 0 || std::abs(panel->height() - height) <= 0.5)
        return;
    panel->resize(kWidth, int(std::lround(height)));
}

void QuickAddPanel::keyPressEvent(QKeyEvent* event) {
    QQuickView::keyPressEvent(event);
    // Escape that the view did not take hides the panel.
    if (!event->isAccepted() && event->key() == Qt::Key_Escape) {
        event->accept();
        close();
    }
}

} // namespace brx::capture
