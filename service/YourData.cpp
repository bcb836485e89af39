/*
 * Gathers the user's records into one file, and carries out the deletion of everything. An export
 * is copied from the model into a record, encoded, and written in one atomic step; when saved from
 * the app, only the copy is made on the calling thread and a single worker does the rest. Deletion
 * is one coroutine that takes away remote access first and stops at the first refusal, then halts
 * whatever could write, erases locally and quits. It checks after its waits that the model still
 * exists, since it may go away meanwhile.
 */
#include "service/YourData.h"

#include "data/UsageReporter.h"
#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/JsonPretty.h"
#include "foundation/JsonWriter.h"
#include "foundation/Keychain.h"
#include "foundation/OnWorker.h"
#include "foundation/Timestamp.h"
#include "model/AboutYouFile.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/ThreadBrief.h"
#include "service/GoogleAuth.h"
#include "service/ServiceSession.h"
#include "service/YourDataExport.h"

#include <QDateTime>
#include <QFileDevice>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// Rounds down, not toward zero, so a moment before 1970 keeps its day: -0.5 becomes -1, which is
// 1969-12-31, where cutting off the fraction would give 1970-01-01.
QString data::exportFileName(Timestamp now) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(std::floor(now.unixSeconds())), QTimeZone::utc());
    return QStringLiteral("Brenvix data ") + at.date().toString(Qt::ISODate) + QStringLiteral(".json");
}

namespace data {
// The fields come from the list in the header, so a new one needs no change here, but
// makeDataExport has to fill it.
BRX_RECORD_IMPL_NO_READ(DataExport, BRX_DATAEXPORT_FIELDS)
} // namespace data

// Runs without suspending, so all parts of the record belong to the same moment.
data::DataExport data::makeDataExport(const AppModel& model) {
    DataExport record;
    record.exportedAt = coreState(model).exactNow;
    record.settings = coreState(model).prefs();
    for (const Loop& loop : coreState(model).loops())
        if (!loop.isDemo)
            record.cards.push_back(loop);
    record.history = listState(model).activity();
    record.howCardsEnded = listState(model).interactions();
    record.writing = listState(model).writing();
    if (AboutYouFile::isFilledIn(listState(model).aboutYou())) record.aboutYou = listState(model).aboutYou();
    record.prepSteps = dayState(model).prepSteps();
    for (const auto& [id, question] : sourcesState(model).slackQuestions)
        record.slackQuestions.push_back(question);
    // The map is ordered by its own rule, not by time. The stable sort leaves questions asked at
    // the same moment in the order the map gave them.
    std::stable_sort(record.slackQuestions.begin(), record.slackQuestions.end(),
                     [](const SlackQuestion& a, const SlackQuestion& b) { return a.askedAt < b.askedAt; });
    if (std::optional<ThreadBriefs> briefs = threadBriefsToSave(model))
        record.threadBriefs = std::move(briefs->briefs);
    return record;
}

std::expected<QByteArray, QString> data::encodeDataExport(const DataExport& record) {
    JsonWriter w;
    {
        // Named, so that it lives until the end of the block and covers the whole of jsonWrite; as
        // an unnamed temporary it would be gone before the writing began.
        const codec::DatesAsText dates;
        jsonWrite(w, record);
    }
    // The writer keeps its failure instead of throwing, so one test after the whole record is
    // enough.
    if (w.failed())
        return std::unexpected(w.error());
    // Indented with the keys of every object sorted at every depth; "/"
    // stays as the writer left it.
    QByteArray text = indentedJson(w.takeText());
    // Empty text is how a failed indentation shows; a real export has at least its braces.
    if (text.isEmpty())
        return std::unexpected(QStringLiteral("the export's text is not whole"));
    return text;
}

std::expected<QByteArray, QString> data::exportData(const AppModel& model) {
    return encodeDataExport(makeDataExport(model));
}

std::optional<QString> data::writeExport(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and puts it in place on commit, so an older export at
    // `path` survives each early return below.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A new file would take the umask's mode; the export holds every card.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();
    // A short write, as on a full disk, counts as a failure too. The reason is read before
    // cancelWriting so that cancelling can't change it.
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    // The last step can fail as well, and until it succeeds nothing stands at `path` from this
    // run.
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

namespace {

// The export's own worker: one export is encoded and written at a time,
// and the process waits for one under way as it ends.
QThreadPool& exportWorker() {
    static QThreadPool pool;
    // The static initializer runs the setup exactly once, even when two threads arrive together,
    // and before the pool is first handed out.
    static const bool once = [] {
        pool.setMaxThreadCount(1);
        pool.setObjectName(QStringLiteral("export"));
        return true;
    }();
    (void)once;
    return pool;
}

} // namespace

QCoro::Task<std::optional<QString>> data::saveExport(const AppModel& model, QString path) {
    // The copy shares its texts with the model's records (Qt's texts and
    // lists are shared read-only across threads); the worker only reads it.
    auto record = std::make_shared<const DataExport>(makeDataExport(model));
    // Owns the path and a share of the record, so the work doesn't depend on the model or the
    // caller. std::function needs a closure that can be copied, and the shared pointer lets that
    // happen without copying the records.
    std::function<std::optional<QString>()> work = [record, path = std::move(path)]() -> std::optional<QString> {
        const std::expected<QByteArray, QString> bytes = encodeDataExport(*record);
        if (!bytes)
            return bytes.error();
        return writeExport(path, *bytes);
    };
    QCoro::Task<std::optional<QString>> saving = onWorker(std::move(work), &exportWorker());
    co_return co_await std::move(saving);
}

// Leaves the other steps empty; the full version tests each before calling it and passes over
// them.
QCoro::Task<std::optional<QString>> data::deleteAllData(AppModel& model, LocalEraser eraseLocal) {
    DeleteAllSteps steps;
    steps.eraseLocal = std::move(eraseLocal);
    QCoro::Task<std::optional<QString>> deleting = deleteAllData(model, std::move(steps));
    co_return co_await std::move(deleting);
}

// Everything that can be refused from outside comes before the first local change. An empty result
// after a wait can also mean that the model is gone, when nobody is left to tell.
QCoro::Task<std::optional<QString>> data::deleteAllData(AppModel& model, DeleteAllSteps steps) {
    ModelPointer self(&model);
    if (hasSecret(model, Keychain::brenvixSession)) {
        QCoro::Task<std::optional<QString>> deleting = service::deleteBrenvixAccount(model);
        std::optional<QString> refused = co_await std::move(deleting);
        if (!self)
            co_return std::nullopt;
        if (refused)
            co_return refused;
    }
    // Google's access goes next, account by account; the first that can't
    // be taken back stops everything before this computer's data is touched,
    // so the whole run can simply be tried again.
    const std::vector<GoogleAccount> accounts = sourcesState(*self).googleAccounts();
    // Walks a copy of the list, so a change to the model's accounts during a wait can't invalidate
    // the loop. An account without `auth` has nothing to revoke here and is passed over.
    for (const GoogleAccount& account : accounts) {
        const std::shared_ptr<GoogleAuth> auth = account.auth;
        if (!auth)
            continue;
        QCoro::Task<GoogleAuth::Revoked> revoking = auth->revoke();
        const GoogleAuth::Revoked revoked = co_await std::move(revoking);
        if (!self)
            co_return std::nullopt;
        // Anything but `done` ends the run. If the second of three accounts fails, the first has
        // already lost its access and the third is not asked. The address is named only when it is
        // known.
        if (revoked != GoogleAuth::Revoked::done)
            co_return QStringLiteral("Brenvix couldn't reach Google to remove its access") +
                (account.email && !account.email->isEmpty() ? QStringLiteral(" to ") + *account.email : QString()) +
                QStringLiteral(", so nothing on this computer was deleted yet. Try again when you're online.");
    }
    if (steps.signOutMeetingNotes) {
        QCoro::Task<> signingOut = steps.signOutMeetingNotes();
        co_await std::move(signingOut);
        if (!self)
            co_return std::nullopt;
    }
    if (steps.stopContextIndexing) {
        QCoro::Task<> stopping = steps.stopContextIndexing();
        co_await std::move(stopping);
        if (!self)
            co_return std::nullopt;
    }
    // From here on the state file is not written again; the erase refuses
    // every other write in the folders it empties.
    coreState(*self).savingStopped = true;
    // Has to come before the erase: a cycle still running could otherwise write again while the
    // folders are being emptied.
    if (steps.stopWork)
        steps.stopWork();
    if (listState(*self).usage) listState(*self).usage->discardQueue();
    TextList left;
    // Without an eraser `left` stays empty, which counts as nothing left over, and the application
    // quits.
    if (steps.eraseLocal) {
        QCoro::Task<TextList> erasing = steps.eraseLocal();
        left = co_await std::move(erasing);
        if (!self)
            co_return std::nullopt;
    }
    if (!left.empty()) {
        const bool secretsLeft = std::any_of(left.begin(), left.end(), [](const QString& item) {
            return item.startsWith(QLatin1String(kSecretsLeftPrefix));
        });
        // The keyring sentence fits only when secrets are the sole leftover. With a folder left as
        // well, both items go into the list below, since unlocking the keyring alone wouldn't
        // finish the job.
        if (secretsLeft && left.size() == 1)
            co_return QStringLiteral(
                "Brenvix couldn't remove its saved sign-ins from your keyring; unlock it and try again.");
        QStringList names(left.begin(), left.end());
        co_return QStringLiteral("Brenvix couldn't delete everything on this computer: ") +
            names.join(QStringLiteral(", ")) + QStringLiteral(". Remove it by hand, then quit Brenvix.");
    }
    // Reached only with nothing left over; the returns above keep the application open so that
    // their sentence can be shown.
    listState(*self).quitApp();
    co_return std::nullopt;
}

} // namespace brx
