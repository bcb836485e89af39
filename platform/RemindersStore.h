#pragma once

// The desktop's own task lists, where the user keeps reminders: the tasks
// that are not done and are due by a time can be read, and one task can be
// completed or put back. Every operation may block on the desktop's data
// server, so an implementation answers from a worker of its own; the caller
// awaits on its own thread.

#include "foundation/Timestamp.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class RemindersStore {
public:
    // One task as the store keeps it: its id, its title as written, and when
    // it is due (a due date without a time is the start of that day here).
    struct Task {
        QString id;
        QString title;
        std::optional<Timestamp> due;
        friend bool operator==(const Task&, const Task&) = default;
    };

    // What completing or putting back a task ended in.
    enum class Change { saved, notFound, failed };
    struct Written {
        Change change = Change::failed;
        // Why it failed, for `failed`.
        QString description;
    };

    virtual ~RemindersStore() = default;

    // Whether the store answers now.
    virtual QCoro::Task<bool> reachable() = 0;
    // The tasks of every task list that are not done and are due before
    // `end`, in the lists' order; none when the store cannot be read.
    virtual QCoro::Task<std::optional<std::vector<Task>>> openTasksDueBefore(Timestamp end) = 0;
    // Completes the task `id` (or puts it back to not done, `completed`
    // false) and saves it.
    virtual QCoro::Task<Written> setCompleted(QString id, bool completed) = 0;
};

// The store of Evolution Data Server (platform/eds/EdsReminders.cpp), from
// its library loaded on first use (platform/EdsLoader.cpp); a store that is
// never reachable when that library does not load.
std::shared_ptr<RemindersStore> makeEdsReminders();

} // namespace brx
