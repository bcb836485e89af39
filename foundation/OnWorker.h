#pragma once

// Runs blocking work (the speech library, hashing a model, encoding and
// writing an export) on a worker thread and resumes the awaiting coroutine
// on its own thread with the result. The work is given everything it needs
// by value: it must not touch the model.

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace brx {

// On `pool` (an owner's own worker), else on the shared thread pool.
template <class T> QCoro::Task<T> onWorker(std::function<T()> work, QThreadPool* pool = nullptr) {
    // The result travels beside a future without a value: the future only
    // says when it is there.
    auto result = std::make_shared<std::optional<T>>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    (pool ? pool : QThreadPool::globalInstance())->start([promise, result, work = std::move(work)] {
        result->emplace(work());
        promise->finish();
    });
    co_await done;
    co_return std::move(**result);
}

} // namespace brx
