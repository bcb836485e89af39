#pragma once

// Runs blocking work (the speech library, hashing a model) on the thread
// pool and resumes the awaiting coroutine on its own thread with the result.

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace brx::speech {

template <class T> QCoro::Task<T> onWorker(std::function<T()> work) {
    // The result travels beside a future without a value: the future only
    // says when it is there.
    auto result = std::make_shared<std::optional<T>>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, result, work = std::move(work)] {
        result->emplace(work());
        promise->finish();
    });
    co_await done;
    co_return std::move(**result);
}

} // namespace brx::speech
