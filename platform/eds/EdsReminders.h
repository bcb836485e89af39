#pragma once

// The reminders store over Evolution Data Server: the task lists that the
// desktop's task apps keep (VTODO components), reached with libecal. The
// data server's calls block, so they all run on one worker thread of the
// store, which alone holds the registry and the clients.

#include "platform/RemindersStore.h"

#include <QThreadPool>

namespace brx {

class EdsReminders final : public RemindersStore {
public:
    EdsReminders();
    ~EdsReminders() override;
    EdsReminders(const EdsReminders&) = delete;
    EdsReminders& operator=(const EdsReminders&) = delete;

    QCoro::Task<bool> reachable() override;
    QCoro::Task<std::optional<std::vector<Task>>> openTasksDueBefore(Timestamp end) override;
    QCoro::Task<Written> setCompleted(QString id, bool completed) override;

private:
    struct Worker;
    // Touched only on the worker thread.
    std::shared_ptr<Worker> worker_;
    QThreadPool thread_;
};

} // namespace brx
