#pragma once

// Whether a window is in use: it is the active window and some of it is on
// screen (shown, exposed and not minimised). Live drawing runs only then.
// A window opts in by holding a WindowWatch item; any item inside reads the
// answer as WindowWatch.inUse, which is false in a window without a watch.
//   Window { WindowWatch {} ... WorkingPulse { } }
// The watch also tells when the window's first frame is on screen
// (WindowWatch.firstFrameShown), so that what costs the first frame much and
// shows little (an effect's layer that rounds a pane's corners) comes with
// the frame after it. In a window without a watch it is true at once.

#include <QPointer>
#include <QQuickItem>
#include <QWindow>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {

// The rule: active, and shown on screen (exposed, neither hidden nor
// minimised).
bool windowInUse(bool active, bool exposed, QWindow::Visibility visibility);
// The rule for a window (false for none).
bool windowInUse(const QWindow* window);

class WindowWatchAttached;

class WindowWatch : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(WindowWatchAttached)
    Q_PROPERTY(bool inUse READ inUse NOTIFY inUseChanged)
    Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)

  public:
    explicit WindowWatch(QQuickItem* parent = nullptr);
    ~WindowWatch() override;

    bool inUse() const { return told_.value_or(false); }
    // The window has swapped its first frame since the watch joined it.
    bool firstFrameShown() const { return firstFrameShown_; }

    // The watch of `window`, if it has one.
    static WindowWatch* of(const QWindow* window);

    static WindowWatchAttached* qmlAttachedProperties(QObject* object);

    // Works out the answer again and tells it when it differs from the last
    // one told (the first answer is always told).
    void report();

  signals:
    void inUseChanged();
    void firstFrameShownChanged();

  protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow(QQuickWindow* window);
    void frameShown();

    QPointer<QQuickWindow> window_;
    std::optional<bool> told_;
    bool firstFrameShown_ = false;
    QMetaObject::Connection frames_;
};

// WindowWatch.inUse of any item: the answer of the watch of the item's
// window, false when the window has none. WindowWatch.firstFrameShown: the
// watch's answer, true in a window without a watch, false for an item in no
// window.
class WindowWatchAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool inUse READ inUse NOTIFY inUseChanged)
    Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)

  public:
    explicit WindowWatchAttached(QObject* object);
    bool inUse() const { return inUse_; }
    bool firstFrameShown() const { return firstFrameShown_; }

    // Reads the answers of the item's window again.
    void refresh();

  signals:
    void inUseChanged();
    void firstFrameShownChanged();

  private:
    QPointer<QQuickItem> item_;
    bool inUse_ = false;
    bool firstFrameShown_ = false;
};

} // namespace brx
