/*
 * Keeps one process-wide registry of the watch items and the attached objects that read them. A
 * watch follows the window its item sits in, recomputes its answer when activity, visibility or
 * exposure changes, and then has the registry refresh the readers. Each refresh looks the watch up
 * again by window, so a watch that joins late or goes away is noticed. The registry has no lock,
 * so everything here has to stay on one thread.
 */
#include "ui/WindowWatch.h"

#include <QQuickWindow>
#include <QTimer>
#include <utility>
#include <vector>

namespace brx {

namespace {

// The watches of the run, one a window, and the items reading them.
struct Watches {
    static Watches& all() {
        static Watches watches;
        return watches;
    }
    std::vector<QPointer<WindowWatch>> list;
    std::vector<QPointer<WindowWatchAttached>> readers;

    // Tells every reader that an answer may have changed.
    void changed() {
        std::erase_if(readers, [](const QPointer<WindowWatchAttached>& r) { return !r; });
        // Refreshing emits signals whose handlers may create or destroy readers, so the loop walks
        // a copy; its QPointers turn null for a reader that dies midway.
        const auto now = readers;
        for (const QPointer<WindowWatchAttached>& reader : now)
            if (reader)
                reader->refresh();
    }
};

} // namespace

bool windowInUse(bool active, bool exposed, QWindow::Visibility visibility) {
    return active && exposed && visibility != QWindow::Hidden && visibility != QWindow::Minimized;
}

bool windowInUse(const QWindow* window) {
    return window && windowInUse(window->isActive(), window->isExposed(), window->visibility());
}

WindowWatch::WindowWatch(QQuickItem* parent) : QQuickItem(parent) {
    Watches::all().list.push_back(this);
}

WindowWatch::~WindowWatch() {
    // The watch leaves the list before the readers are told, so their lookup no longer finds it.
    std::erase_if(Watches::all().list, [this](const QPointer<WindowWatch>& w) { return !w || w == this; });
    Watches::all().changed();
}

WindowWatch* WindowWatch::of(const QWindow* window) {
    // Without this check a null window would match a watch that is in no window itself.
    if (!window)
        return nullptr;
    for (const QPointer<WindowWatch>& watch : Watches::all().list)
        if (watch && watch->window_ == window)
            return watch;
    return nullptr;
}

WindowWatchAttached* WindowWatch::qmlAttachedProperties(QObject* object) { return new WindowWatchAttached(object); }

void WindowWatch::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange)
        follow(data.window);
    QQuickItem::itemChange(change, data);
}

void WindowWatch::follow(QQuickWindow* window) {
    if (window_) {
        disconnect(window_, nullptr, this, nullptr);
        window_->removeEventFilter(this);
    }
    window_ = window;
    firstFrameShown_ = false;
    if (window_) {
        connect(window_, &QWindow::activeChanged, this, &WindowWatch::report);
        connect(window_, &QWindow::visibilityChanged, this, &WindowWatch::report);
        window_->installEventFilter(this);
        // Swapped on the render thread; told here once the frame is up.
        frames_ = connect(window_, &QQuickWindow::frameSwapped, this, &WindowWatch::frameShown, Qt::QueuedConnection);
    }
    // The first answer in a new window goes out on the next turn of the loop,
    // once the window has settled.
    QTimer::singleShot(0, this, &WindowWatch::report);
    // Readers refresh at once because the lookup by window and the first-frame answer have changed
    // already; the in-use answer follows with the queued report.
    Watches::all().changed();
}

bool WindowWatch::eventFilter(QObject* watched, QEvent* event) {
    // Exposure (a window covered or shown again) has no signal of its own.
    if (watched == window_ && event->type() == QEvent::Expose)
        QTimer::singleShot(0, this, &WindowWatch::report);
    return QQuickItem::eventFilter(watched, event);
}

void WindowWatch::frameShown() {
    // One frame is enough, but further swaps may already be queued when the connection is cut, so
    // the exchange below ignores repeats.
    disconnect(frames_);
    if (std::exchange(firstFrameShown_, true))
        return;
    emit firstFrameShownChanged();
    Watches::all().changed();
}

void WindowWatch::report() {
    const bool answer = windowInUse(window_.data());
    // An empty told_ matches neither answer, so even a first answer of false is sent out.
    if (told_ && *told_ == answer)
        return;
    told_ = answer;
    emit inUseChanged();
    Watches::all().changed();
}

WindowWatchAttached::WindowWatchAttached(QObject* object) : QObject(object), item_(qobject_cast<QQuickItem*>(object)) {
    Watches::all().readers.push_back(this);
    if (item_)
        connect(item_, &QQuickItem::windowChanged, this, &WindowWatchAttached::refresh);
    refresh();
}

void WindowWatchAttached::refresh() {
    const QQuickWindow* window = item_ ? item_->window() : nullptr;
    const WindowWatch* watch = WindowWatch::of(window);
    const bool inUse = watch && watch->inUse();
    // No window gives false, a window without a watch gives true, otherwise the watch decides.
    const bool shown = window && (!watch || watch->firstFrameShown());
    // The new value is stored before the signal, so a handler that reads the property sees it.
    if (inUse != inUse_) {
        inUse_ = inUse;
        emit inUseChanged();
    }
    if (shown != firstFrameShown_) {
        firstFrameShown_ = shown;
        emit firstFrameShownChanged();
    }
}

} // namespace brx
