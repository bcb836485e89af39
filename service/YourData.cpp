#include "service/YourData.h"

#include "data/UsageReporter.h"
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "service/ServiceSession.h"

#include <QDateTime>
#include <QFileDevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimeZone>
#include <cmath>

namespace brx {

QString data::exportFileName(Timestamp now) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(std::floor(now.unixSeconds())), QTimeZone::utc());
    return QStringLiteral("Brenvix data ") + at.date().toString(Qt::ISODate) + QStringLiteral(".json");
}

std::expected<QByteArray, QString> data::exportData(const AppModel& model) {
    const QString failed = QStringLiteral("Brenvix couldn't write its cards as JSON.");
    QJsonArray cards;
    for (const Loop& loop : model.core().loops()) {
        const std::expected<QByteArray, EncodeError> card = encodeJson(loop);
        if (!card)
            return std::unexpected(failed);
        QJsonParseError parsed;
        const QJsonDocument read = QJsonDocument::fromJson(*card, &parsed);
        if (parsed.error != QJsonParseError::NoError)
            return std::unexpected(failed);
        cards.append(read.object());
    }
    QJsonObject whole;
    whole.insert(QStringLiteral("cards"), cards);
    return QJsonDocument(whole).toJson(QJsonDocument::Indented);
}

std::optional<QString> data::writeExport(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A new file would take the umask's mode; the export holds every card.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> data::deleteAllData(AppModel& model, LocalEraser eraseLocal) {
    QPointer<AppModel> self(&model);
    if (model.hasSecret(Keychain::brenvixSession)) {
        QCoro::Task<std::optional<QString>> deleting = service::deleteBrenvixAccount(model);
        std::optional<QString> refused = co_await std::move(deleting);
        if (!self)
            co_return std::nullopt;
        if (refused)
            co_return refused;
    }
    self->core().savingStopped = true;
    if (self->list().usage)
        self->list().usage->discardQueue();
    const TextList left = eraseLocal ? eraseLocal() : TextList{};
    if (!left.empty()) {
        QStringList names(left.begin(), left.end());
        co_return QStringLiteral("Brenvix couldn't delete everything on this computer: ") +
            names.join(QStringLiteral(", ")) + QStringLiteral(". Remove it by hand, then quit Brenvix.");
    }
    self->list().quitApp();
    co_return std::nullopt;
}

} // namespace brx
