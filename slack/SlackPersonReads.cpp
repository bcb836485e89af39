#include "slack/SlackPersonReads.h"

#include "foundation/APIError.h"
#include "foundation/TaskHandle.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// The reads under way, kept by the model as a child object: each has the
// handle its waiters wait on. A waiter is woken once, through the event
// loop, by the end of the read it waits for, whatever other reads end
// meanwhile; a waiter that has gone by then is not woken.
class SlackPersonReads : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QHash<QString, TaskHandle> reading;
};

SlackPersonReads& readsOf(AppModel& model) {
    if (auto* reads = modelObject(model)->findChild<SlackPersonReads*>(QString(), Qt::FindDirectChildrenOnly))
        return *reads;
    return *new SlackPersonReads(modelObject(model));
}

} // namespace

QCoro::Task<std::optional<std::expected<SlackClient::Person, RequestError>>>
slack::readSlackPersonOnce(AppModel& model, SlackClient client, QString id) {
    SlackPersonReads& reads = readsOf(model);
    if (const auto under = reads.reading.constFind(id); under != reads.reading.constEnd()) {
        TaskHandle::FinishedAwaiter ended = under->finished();
        co_await ended;
        co_return std::nullopt;
    }
    TaskHandle read;
    reads.reading.insert(id, read);
    const QPointer<SlackPersonReads> kept(&reads);
    std::expected<SlackClient::Person, RequestError> person = co_await client.person(id);
    if (kept)
        kept->reading.remove(id);
    // The waiters go on even when the model has gone meanwhile: each sees
    // that for itself.
    read.markFinished();
    co_return person;
}

} // namespace brx

#include "SlackPersonReads.moc"
