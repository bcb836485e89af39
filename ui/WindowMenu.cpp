// The context menu in a window of its own.

#include "ui/WindowMenu.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

QPointer<WindowMenu>& currentMenu() {
    static QPointer<WindowMenu> menu;
    return menu;
}

// The menu's window: it closes on Escape and on a press outside it (a popup
// window takes every press while it is open).
class MenuWindow : public QQuickView {
  public:
    MenuWindow(QQmlEngine* engine, WindowMenu* menu) : QQuickView(engine, nullptr), menu_(menu) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            closeMenu();
            return;
        }
        QQuickView::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (!QRect(QPoint(), size()).contains(event->position().toPoint())) {
            event->accept();
            closeMenu();
            return;
        }
        QQuickView::mousePressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QQuickView::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason) {
            closeMenu();
        }
    }

  private:
    void closeMenu() {
        if (menu_) {
            menu_->close();
        }
    }
    QPointer<WindowMenu> menu_;
};

// Lays out `item` and everything in it now rather than before the first
// frame, innermost first, so that its size is known before it is placed.
void layOutNow(QQuickItem* item) {
    for (QQuickItem* child : item->childItems()) {
        layOutNow(child);
    }
    item->ensurePolished();
}

} // namespace

WindowMenu::WindowMenu(std::vector<WindowMenuEntry> entries, std::function<void(int)> choose, QObject* parent)
    : QObject(parent), entries_(std::move(entries)), choose_(std::move(choose)) {}

WindowMenu::~WindowMenu() {
    if (QQuickWindow* window = window_.release()) {
        window->hide();
        window->deleteLater();
    }
}

QVariantList WindowMenu::entries() const {
    QVariantList list;
    for (const WindowMenuEntry& e : entries_) {
        list.push_back(QVariantMap{{QStringLiteral("title"), e.title},
                                   {QStringLiteral("symbol"), e.symbol},
                                   {QStringLiteral("action"), e.action},
                                   {QStringLiteral("divider"), e.divider}});
    }
    return list;
}

QVariantMap WindowMenu::look() {
    return {{QStringLiteral("entryHeight"), entryHeight()},     {QStringLiteral("dividerHeight"), dividerHeight()},
            {QStringLiteral("padding"), padding()},             {QStringLiteral("minimumWidth"), minimumWidth()},
            {QStringLiteral("symbolWidth"), symbolWidth()}};
}

QPoint WindowMenu::placed(QSize size, QPoint at, QRect area) {
    int x = at.x();
    int y = at.y();
    if (x + size.width() > area.right() + 1) {
        x = at.x() - size.width();
    }
    if (y + size.height() > area.bottom() + 1) {
        y = at.y() - size.height();
    }
    return {std::max(x, area.left()), std::max(y, area.top())};
}

void WindowMenu::popup(QQuickItem* from, double x, double y) {
    if (!from) {
        return;
    }
    popupAt(qmlEngine(from), from->mapToGlobal(QPointF(x, y)).toPoint(), from->window());
}

void WindowMenu::popupAt(QQmlEngine* engine, QPoint at, QWindow* parent) {
    if (!engine || entries_.empty()) {
        return;
    }
    if (WindowMenu* open = currentMenu(); open && open != this) {
        open->close();
    }
    close();
    auto window = std::make_unique<MenuWindow>(engine, this);
    window->setFlags(Qt::Popup | Qt::FramelessWindowHint);
    window->setTransientParent(parent);
    window->setResizeMode(QQuickView::SizeViewToRootObject);
    // The view keeps its own copy of what it draws: it may outlive this menu
    // by a moment when a choice ends the view that made the menu.
    window->setInitialProperties({{QStringLiteral("menu"), QVariant::fromValue(this)},
                                  {QStringLiteral("entries"), entries()},
                                  {QStringLiteral("look"), look()}});
    window->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brenvix/ui/qml/WindowMenuView.qml")));
    QQuickItem* root = window->rootObject();
    if (!root) {
        return;
    }
    layOutNow(root);
    const QSize size(int(std::ceil(root->width())), int(std::ceil(root->height())));
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen) {
        window->setScreen(screen);
        window->setPosition(placed(size, at, screen->availableGeometry()));
    } else {
        window->setPosition(at);
    }
    window->resize(size);
    window_ = std::move(window);
    currentMenu() = this;
    window_->show();
    window_->requestActivate();
    // Every key and press comes to the open menu, also those outside it.
    window_->setKeyboardGrabEnabled(true);
    window_->setMouseGrabEnabled(true);
}

void WindowMenu::close() {
    if (!window_) {
        return;
    }
    // The window may be handling the very press or key that closes it.
    QQuickWindow* window = window_.release();
    window->hide();
    window->deleteLater();
    if (currentMenu() == this) {
        currentMenu() = nullptr;
    }
    emit closed();
}

void WindowMenu::choose(int action) {
    close();
    // The action may end the view that owns this menu, and the menu with it.
    const std::function<void(int)> run = choose_;
    if (run) {
        run(action);
    }
}

bool WindowMenu::isOpen() const { return window_ != nullptr; }

QQuickWindow* WindowMenu::window() const { return window_.get(); }

WindowMenu* WindowMenu::current() { return currentMenu(); }

} // namespace brx
