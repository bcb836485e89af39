#include "slack/SlackPersonReads.h"

#include "model/AppModel.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <qcoro/qcorosignal.h>

namespace brx {

namespace {

// The reads under way, kept by the model as a child object.
class SlackPersonReads : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QSet<QString> reading;
signals:
    void ended(const QString& id);
};

SlackPersonReads& readsOf(AppModel& model) {
    if (auto* reads = model.findChild<SlackPersonReads*>(QString(), Qt::FindDirectChildrenOnly))
        return *reads;
    return *new SlackPersonReads(&model);
}

} // namespace

QCoro::Task<std::optional<std::expected<SlackClient::Person, RequestError>>>
slack::readSlackPersonOnce(AppModel& model, SlackClient client, QString id) {
    QPointer<SlackPersonReads> reads(&readsOf(model));
    if (reads->reading.contains(id)) {
        while (reads && reads->reading.contains(id))
            co_await qCoro(reads.data(), &SlackPersonReads::ended);
        co_return std::nullopt;
    }
    reads->reading.insert(id);
    std::expected<SlackClient::Person, RequestError> person = co_await client.person(id);
    if (reads) {
        reads->reading.remove(id);
        emit reads->ended(id);
    }
    co_return person;
}

} // namespace brx

#include "SlackPersonReads.moc"
