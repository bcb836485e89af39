#pragma once

// Work that is asked for many times in one turn of the event loop and done
// once, at the start of the next: a view model that follows many fields
// asks on every change and recomputes once.

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <utility>

namespace brx {

class SoonOnce {
  public:
    // `context` owns the work: once it is gone, work still queued is dropped.
    SoonOnce(QObject* context, std::function<void()> work) : context_(context), work_(std::move(work)) {}
    SoonOnce(const SoonOnce&) = delete;
    SoonOnce& operator=(const SoonOnce&) = delete;

    // Queues the work unless it is queued already.
    void ask() {
        if (queued_)
            return;
        queued_ = true;
        QMetaObject::invokeMethod(
            context_,
            [this] {
                queued_ = false;
                work_();
            },
            Qt::QueuedConnection);
    }
    bool queued() const { return queued_; }

  private:
    QObject* context_;
    std::function<void()> work_;
    bool queued_ = false;
};

} // namespace brx
