#include "shell/Tray.h"

#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Pill.h"
#include "model/Toast.h"
#include "platform/DesktopBus.h"
#include "shell/MenuBarLabel.h"
#include "ui/ShowMainWindow.h"

#include <QCursor>
#include <QEvent>
#include <QLoggingCategory>
#include <functional>
#include <optional>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcTray, "brenvix.tray")

// A click on the icon this soon after the panel went away is the click that
// sent it away.
constexpr qint64 kReopenGuardMs = 250;

} // namespace

shell::Tray::Tray(AppModel& model, TrayActions actions, QQmlEngine* engine, QObject* parent)
    : QObject(parent), model_(model), actions_(std::move(actions)), panel_(model, engine) {
    pillLine_ = menu_.addAction(QString());
    pillLine_->setEnabled(false);
    menu_.addSeparator();
    const auto run = [](const std::function<void()>& action) {
        return [&action] {
            if (action) action();
        };
    };
    menu_.addAction(QStringLiteral("Open"), this, run(actions_.open));
    menu_.addAction(QStringLiteral("Settings\u2026"), this, run(actions_.settings));
    menu_.addSeparator();
    menu_.addAction(QStringLiteral("Quit"), this, run(actions_.quit));
    icon_.setContextMenu(&menu_);

    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) togglePanel();
    });
    connect(&coreState(model_), &CoreState::pillChanged, this, &Tray::showPill);
    panel_.installEventFilter(this);
    showPill();

    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCInfo(lcTray) << "No system tray on this desktop: Brenvix runs without its tray icon"
                       << "(it shows once a tray appears)";
    icon_.show();
    // The window closing flies into the icon where the tray tells its place.
    setTrayIconPlaceSource([this]() -> std::optional<QRect> {
        if (const QSystemTrayIcon* button = menuBarButton())
            return button->geometry();
        return std::nullopt;
    });
}

shell::Tray::~Tray() { setTrayIconPlaceSource({}); }

void shell::Tray::showPill() {
    const Pill& pill = coreState(model_).pill();
    icon_.setIcon(pillIcon(pillPicture(pill)));
    icon_.setToolTip(pillToolTip(pill));
    pillLine_->setText(pillMenuLine(pill));
}

bool shell::Tray::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &panel_ && event->type() == QEvent::Hide) sincePanelLeft_.start();
    return QObject::eventFilter(watched, event);
}

bool shell::Tray::menuBarIconHidden() {
    // Asking Qt would make a tray icon of its own, which asks the watcher.
    return desktopBus::trayWatcherHeld() || !QSystemTrayIcon::isSystemTrayAvailable();
}

const QSystemTrayIcon* shell::Tray::menuBarButton() const {
    return QSystemTrayIcon::isSystemTrayAvailable() && icon_.isVisible() ? &icon_ : nullptr;
}

void shell::Tray::togglePanel() {
    if (panel_.isVisible()) {
        panel_.leave();
        return;
    }
    if (sincePanelLeft_.isValid() && !sincePanelLeft_.hasExpired(kReopenGuardMs)) return;
    // The icon's place when the tray tells it, else the pointer's.
    const QRect place = icon_.geometry();
    panel_.showBeside(place.isValid() && !place.isEmpty() ? place : QRect(QCursor::pos(), QSize(1, 1)));
}

} // namespace brx
