#pragma once

// A small context menu in a top-level window of its own, for views whose
// window is only as large as what they show (the panel's cards), where a
// menu drawn inside the scene would be cut off. It opens at the pointer on
// the screen under it, kept inside that screen, and closes on Escape, on a
// click outside it or on a choice. Entries (titles, symbols, dividers) come
// from C++; WindowMenuView.qml draws them as plain text and hands a choice
// back by its number.
//   onClicked: (mouse) => card.rowMenu(row.id).popup(root, mouse.x, mouse.y)

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QWindow;

namespace brx {

struct WindowMenuEntry {
    QString title;
    // A symbol name of Symbols.h; empty for none.
    QString symbol;
    int action = -1;
    bool divider = false;

    static WindowMenuEntry item(QString title, QString symbol, int action) {
        return {std::move(title), std::move(symbol), action, false};
    }
    static WindowMenuEntry line() { return {{}, {}, -1, true}; }
    friend bool operator==(const WindowMenuEntry&, const WindowMenuEntry&) = default;
};

class WindowMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that offers the menu")
    // Each {title, symbol, action, divider}.
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    // {entryHeight, dividerHeight, padding, minimumWidth, symbolWidth}.
    Q_PROPERTY(QVariantMap look READ look CONSTANT)

  public:
    // `choose` runs an entry's action after the menu has closed.
    WindowMenu(std::vector<WindowMenuEntry> entries, std::function<void(int)> choose, QObject* parent = nullptr);
    ~WindowMenu() override;

    const std::vector<WindowMenuEntry>& entryList() const { return entries_; }
    QVariantList entries() const;
    static QVariantMap look();
    static double entryHeight() { return 26; }
    static double dividerHeight() { return 9; }
    static double padding() { return 5; }
    static double minimumWidth() { return 190; }
    static double symbolWidth() { return 22; }

    // Where a menu of `size` opened at `at` goes on a screen whose usable
    // area is `area`: its top left at the point, moved left of it or above it
    // when it would leave the area, and never past the area's top left.
    static QPoint placed(QSize size, QPoint at, QRect area);

    // Opens at (`x`, `y`) of `from` (the item's own coordinates), with the
    // engine that made `from`. Only one window menu is open at a time:
    // opening one closes any other.
    Q_INVOKABLE void popup(QQuickItem* from, double x, double y);
    // Opens at `at` in screen coordinates, over `parent` when given (a
    // Wayland popup needs the window it belongs to).
    void popupAt(QQmlEngine* engine, QPoint at, QWindow* parent = nullptr);
    // Closes the menu, choosing nothing.
    Q_INVOKABLE void close();
    // Closes the menu, then runs the action of the entry numbered `action`.
    Q_INVOKABLE void choose(int action);

    bool isOpen() const;
    QQuickWindow* window() const;
    // The open window menu, if any.
    static WindowMenu* current();

  signals:
    void closed();

  private:
    std::vector<WindowMenuEntry> entries_;
    std::function<void(int)> choose_;
    std::unique_ptr<QQuickWindow> window_;
};

} // namespace brx
