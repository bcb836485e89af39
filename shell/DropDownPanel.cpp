#include "shell/DropDownPanel.h"

#include "panel/PanelView.h"
#include "model/records/LastLooked.h"
#include "ui/LocalOnlyNetwork.h"
#include "shell/PanelKeys.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>
#include <algorithm>

namespace brx {

QPoint shell::panelPosition(const QRect& anchor, QSize panel, const QRect& available) {
    const bool upper = anchor.center().y() < available.center().y();
    int x = anchor.x() + (anchor.width() - panel.width()) / 2;
    int y = upper ? anchor.y() + anchor.height() + kPanelGap : anchor.y() - kPanelGap - panel.height();
    x = std::clamp(x, available.x(), std::max(available.x(), available.x() + available.width() - panel.width()));
    y = std::clamp(y, available.y(),
                   std::max(available.y(), available.y() + available.height() - panel.height()));
    return {x, y};
}

namespace {

// The given engine, else one of the panel's own (the panel takes it as its
// child once made, so that it goes after the views).
QQmlEngine* engineFor(QQmlEngine* given) {
    if (given)
        return given;
    auto* own = new QQmlEngine;
    own->addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::restrictToLocalFiles(*own);
    return own;
}

} // namespace

shell::DropDownPanel::DropDownPanel(AppModel& model, QQmlEngine* engine)
    : QQuickView(engineFor(engine), nullptr), model_(model) {
    if (!engine)
        this->engine()->setParent(this);
    setObjectName(QStringLiteral("panel"));
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    resize(kPanelSize);
    // The user left the panel: that was a look at the list (the panel's
    // model records it), and the panel goes.
    connect(this, &QWindow::activeChanged, this, [this] {
        if (!isActive() && isVisible())
            hide();
    });
}

shell::DropDownPanel::~DropDownPanel() = default;

PanelViewModel& shell::DropDownPanel::panel() const {
    if (!panel_) {
        auto* self = const_cast<DropDownPanel*>(this);
        panel_ = new PanelViewModel(model_, false, self);
        // The tray's panel has no item panel beside it: its keys are the
        // list's own, by where the panel sits and its look.
        panel_->setKeyHandler([self](int key, const QString& text, int modifiers) {
            return listPanelKey(self->model_, listPanelPlace(self->model_, self->panel_->state()), key, text,
                                modifiers);
        });
        // The panel's views are made when it first shows, not at start-up.
        self->setInitialProperties({{QStringLiteral("panel"), QVariant::fromValue(panel_)}});
    }
    return *panel_;
}

void shell::DropDownPanel::showBeside(const QRect& anchor) {
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) setPosition(panelPosition(anchor, size(), screen->availableGeometry()));
    // Each opening is one: the views say so as they are made the first time,
    // the panel's model each time after.
    const bool made = rootObject() != nullptr;
    PanelViewModel& shown = panel();
    if (!made)
        setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brenvix/panel/qml/PanelView.qml")));
    show();
    raise();
    requestActivate();
    if (made)
        shown.appeared();
}

void shell::DropDownPanel::leave() {
    if (isActive()) markLooked(model_);
    hide();
}

} // namespace brx
