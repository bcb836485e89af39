// The reminders store over Evolution Data Server.

// GLib's headers name struct members "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libecal/libecal.h>
#pragma pop_macro("signals")

#include "platform/eds/EdsReminders.h"
#include "platform/eds/EdsTaskFields.h"

#include <QFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QRunnable>
#include <QSet>
#include <QCoro/QCoroFuture>
#include <functional>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcEdsReminders, "brenvix.reminders")

// How long connecting to a task list waits for its backend to say it is
// connected (a local list may never say so: it is read after the wait).
constexpr guint32 kConnectWaitSeconds = 3;

QString takeMessage(GError* error) {
    QString text = error && error->message ? QString::fromUtf8(error->message) : QString();
    g_clear_error(&error);
    return text;
}

// One piece of work for the worker thread, answering through its promise.
template <class T> class Job final : public QRunnable {
public:
    explicit Job(std::function<T()> work) : work_(std::move(work)) { promise_.start(); }
    QFuture<T> future() { return promise_.future(); }
    void run() override {
        promise_.addResult(work_());
        promise_.finish();
    }

private:
    std::function<T()> work_;
    QPromise<T> promise_;
};

// Runs `work` on `pool` and gives its future.
template <class T> QFuture<T> onWorker(QThreadPool& pool, std::function<T()> work) {
    auto* job = new Job<T>(std::move(work));
    QFuture<T> future = job->future();
    pool.start(job);
    return future;
}

} // namespace

struct EdsReminders::Worker {
    ESourceRegistry* registry = nullptr;
    // The clients of the task lists, by the list's uid.
    std::map<QString, ECalClient*> clients;

    ~Worker() {
        for (auto& [uid, client] : clients)
            g_object_unref(client);
        g_clear_object(&registry);
    }

    bool open() {
        if (registry)
            return true;
        GError* error = nullptr;
        registry = e_source_registry_new_sync(nullptr, &error);
        if (!registry)
            qCInfo(lcEdsReminders) << "Brenvix: the desktop's task lists can't be reached:" << takeMessage(error);
        return registry != nullptr;
    }

    // The clients of the enabled task lists, in the registry's order.
    std::vector<ECalClient*> taskLists() {
        std::vector<ECalClient*> found;
        if (!open())
            return found;
        GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_TASK_LIST);
        for (GList* s = sources; s; s = s->next) {
            ESource* source = E_SOURCE(s->data);
            const QString uid = QString::fromUtf8(e_source_get_uid(source));
            auto it = clients.find(uid);
            if (it == clients.end()) {
                GError* error = nullptr;
                EClient* client = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_TASKS,
                                                            kConnectWaitSeconds, nullptr, &error);
                if (!client) {
                    qCInfo(lcEdsReminders) << "Brenvix: a task list can't be opened:" << takeMessage(error);
                    continue;
                }
                it = clients.emplace(uid, E_CAL_CLIENT(client)).first;
            }
            found.push_back(it->second);
        }
        g_list_free_full(sources, g_object_unref);
        return found;
    }

    std::optional<std::vector<Task>> openTasksDueBefore(Timestamp end) {
        if (!open())
            return std::nullopt;
        std::vector<Task> tasks;
        QSet<QString> seen;
        for (ECalClient* client : taskLists()) {
            GSList* components = nullptr;
            GError* error = nullptr;
            if (!e_cal_client_get_object_list_sync(client, "#t", &components, nullptr, &error)) {
                qCInfo(lcEdsReminders) << "Brenvix: a task list can't be read:" << takeMessage(error);
                return std::nullopt;
            }
            const EdsZoneNamed listZone = [client](const char* tzid) {
                ICalTimezone* zone = nullptr;
                return e_cal_client_get_timezone_sync(client, tzid, &zone, nullptr, nullptr) ? zone : nullptr;
            };
            for (GSList* c = components; c; c = c->next) {
                std::optional<Task> task = openEdsTask(I_CAL_COMPONENT(c->data), listZone);
                // A task that repeats is listed once, by its uid.
                if (!task || *task->due >= end || seen.contains(task->id))
                    continue;
                seen.insert(task->id);
                tasks.push_back(std::move(*task));
            }
            g_slist_free_full(components, g_object_unref);
        }
        return tasks;
    }

    Written setCompleted(const QString& id, bool completed) {
        if (!open())
            return {Change::failed, QStringLiteral("The desktop's task lists can't be reached.")};
        const QByteArray uid = id.toUtf8();
        for (ECalClient* client : taskLists()) {
            ICalComponent* found = nullptr;
            if (!e_cal_client_get_object_sync(client, uid.constData(), nullptr, &found, nullptr, nullptr) || !found)
                continue;
            ECalComponent* task = e_cal_component_new_from_icalcomponent(found);
            if (!task)
                continue;
            if (completed) {
                ICalTime* now = i_cal_time_new_current_with_zone(i_cal_timezone_get_utc_timezone());
                e_cal_component_set_status(task, I_CAL_STATUS_COMPLETED);
                e_cal_component_set_completed(task, now);
                e_cal_component_set_percent_complete(task, 100);
                g_object_unref(now);
            } else {
                e_cal_component_set_status(task, I_CAL_STATUS_NEEDSACTION);
                e_cal_component_set_completed(task, nullptr);
                e_cal_component_set_percent_complete(task, -1);
            }
            GError* error = nullptr;
            const bool saved = e_cal_client_modify_object_sync(client, e_cal_component_get_icalcomponent(task),
                                                               E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE, nullptr,
                                                               &error);
            g_object_unref(task);
            if (!saved)
                return {Change::failed, takeMessage(error)};
            return {Change::saved, {}};
        }
        return {Change::notFound, {}};
    }
};

EdsReminders::EdsReminders() : worker_(std::make_shared<Worker>()) {
    // One thread that stays: the registry and the clients live on it.
    thread_.setMaxThreadCount(1);
    thread_.setExpiryTimeout(-1);
}

EdsReminders::~EdsReminders() {
    // The worker's handles are let go on the worker thread itself.
    (void)onWorker<bool>(thread_, [worker = std::move(worker_)]() mutable {
        worker.reset();
        return true;
    });
    thread_.waitForDone();
}

// Each future is made in a statement of its own: a temporary inside a
// co_await expression is destroyed twice by this compiler.
QCoro::Task<bool> EdsReminders::reachable() {
    QFuture<bool> answer = onWorker<bool>(thread_, [worker = worker_] { return worker->open(); });
    co_return co_await answer;
}

QCoro::Task<std::optional<std::vector<RemindersStore::Task>>> EdsReminders::openTasksDueBefore(Timestamp end) {
    QFuture<std::optional<std::vector<Task>>> answer = onWorker<std::optional<std::vector<Task>>>(
        thread_, [worker = worker_, end] { return worker->openTasksDueBefore(end); });
    co_return co_await answer;
}

QCoro::Task<RemindersStore::Written> EdsReminders::setCompleted(QString id, bool completed) {
    QFuture<Written> answer = onWorker<Written>(
        thread_, [worker = worker_, id = std::move(id), completed] { return worker->setCompleted(id, completed); });
    co_return co_await answer;
}

} // namespace brx

// What the program looks up once it loads this library (platform/EdsLoader.cpp).
extern "C" __attribute__((visibility("default"))) brx::RemindersStore* brenvix_make_eds_reminders() {
    return new brx::EdsReminders();
}
