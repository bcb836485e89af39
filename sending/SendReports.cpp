// The send-reports file and the delivery of send reports to the service.

#include "sending/SendReports.h"

#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/SendReport.h"
#include "model/records/SendReportsFile.h"

#include "foundation/TaskHandle.h"
#include "state/JSONFileStore.h"
#include "model/SaveJSONFile.h"
#include "model/TickGate.h"
#include "service/BrenvixServer.h"
#include "model/records/BrenvixSession.h"
#include "service/ServiceSession.h"

#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// How long a report is kept for the service, in seconds.
constexpr double kReportKeptSeconds = 604800;
// The least time between two runs the tick starts, in seconds.
constexpr double kDeliveryEvery = 30;

const QString& sendReportsLabel() {
    static const QString label = QStringLiteral("send reports");
    return label;
}

// The send-reports file's path, when the model keeps files.
std::optional<QString> sendReportsPath(const std::optional<Url>& url) {
    if (!url)
        return std::nullopt;
    const QUrl parsed(url->text);
    return parsed.isLocalFile() ? parsed.toLocalFile() : url->text;
}

// Marks a delivery run under way for as long as it lives, however the run
// ends, and wakes whoever waits for it.
class DeliveryRun {
public:
  explicit DeliveryRun(AppModel& model) : model_(&model) { syncState(model).deliveringSendReports = handle_; }
  ~DeliveryRun() {
      if (model_ && syncState(*model_).deliveringSendReports == handle_)
          syncState(*model_).deliveringSendReports.reset();
      handle_.markFinished();
    }
    DeliveryRun(const DeliveryRun&) = delete;
    DeliveryRun& operator=(const DeliveryRun&) = delete;

private:
  ModelPointer model_;
  TaskHandle handle_;
};

// Removes every report equal to `report` and saves.
void dropReport(AppModel& model, const SendReport& report) {
    SendReportsFile file = sending::loadedSendReports(model);
    std::erase(file.reports, report);
    sending::saveSendReports(model, std::move(file));
}

// The run itself, from step 3 on: the session, then each report once.
QCoro::Task<> deliverEach(ModelPointer self, std::optional<QString> token, std::optional<QString> accountID) {
    if (!token) {
        co_await service::renewBrenvixSession(*self);
        if (!self)
            co_return;
        token = service::storedSessionToken(*self);
    }
    if (token->isEmpty())
        co_return;
    if (!accountID) {
        const std::optional<BrenvixSession::Renewal> renewal = BrenvixSession::Renewal::loadStored(*self);
        if (!renewal)
            co_return;
        accountID = renewal->accountID;
    }

    // No place in the list is held across a call: the list is read again
    // after each, and a report is known again by equality.
    std::vector<SendReport> handled;
    while (self) {
        const std::vector<SendReport>& reports = sending::loadedSendReports(*self).reports;
        const auto next = std::ranges::find_if(
            reports, [&](const SendReport& r) { return std::ranges::find(handled, r) == handled.end(); });
        if (next == reports.end())
            co_return;
        const SendReport report = *next;
        handled.push_back(report);

        if (coreState(*self).exactNow.seconds - report.at.seconds > kReportKeptSeconds) {
            dropReport(*self, report);
            continue;
        }
        if (report.account != accountID)
            continue;
        // The client and its server settings are taken before the call.
        const BrenvixServer server = sourcesState(*self).brenvixServer;
        const BrenvixServer::Result<bool> taken =
            co_await server.reportSendStep(service::serviceHttp(*self), report, *token);
        if (!self || !taken)
            co_return;
        if (*taken)
            dropReport(*self, report);
    }
}

} // namespace

SendReportsFile& sending::loadedSendReports(AppModel& model) {
    if (!syncState(model).sendReports) {
        std::optional<SendReportsFile> stored;
        if (const std::optional<QString> path = sendReportsPath(syncState(model).sendReportsURL))
            stored = JSONFileStore::load<SendReportsFile>(*path, sendReportsLabel());
        syncState(model).sendReports = stored.value_or(SendReportsFile{});
    }
    return *syncState(model).sendReports;
}

void sending::saveSendReports(AppModel& model, SendReportsFile content) {
    syncState(model).sendReports = std::move(content);
    if (const std::optional<QString> path = sendReportsPath(syncState(model).sendReportsURL))
        saveJSONFile(*syncState(model).sendReports, *path, sendReportsLabel());
}

QCoro::Task<> sending::recordSendReport(AppModel& model, SendReport report) {
    SendReportsFile file = sending::loadedSendReports(model);
    file.reports.push_back(std::move(report));
    sending::saveSendReports(model, std::move(file));
    co_await sending::deliverSendReports(model);
}

QCoro::Task<> sending::deliverSendReports(AppModel& model, std::optional<QString> token,
                                          std::optional<QString> accountID) {
    if (syncState(model).deliveringSendReports || sending::loadedSendReports(model).reports.empty())
        co_return;
    const DeliveryRun run(model);
    syncState(model).sendReportsTriedAt = coreState(model).exactNow;
    co_await deliverEach(ModelPointer(&model), std::move(token), std::move(accountID));
}

void sending::deliverSendReportsIfDue(AppModel& model) {
    if (syncState(model).deliveringSendReports || sending::loadedSendReports(model).reports.empty()) return;
    if (!intervalHasPassed(syncState(model).sendReportsTriedAt, coreState(model).exactNow, kDeliveryEvery))
        return;
    handOff(sending::deliverSendReports(model), "send reports");
}

QCoro::Task<> sending::deliverSendReportsBeforeSignOut(AppModel& model, QString token,
                                                       std::optional<QString> accountID) {
    // A run under way would leave what it has not offered yet to a session
    // that is about to end: wait for it, then offer everything once more.
    const ModelPointer self(&model);
    while (self && syncState(*self).deliveringSendReports) {
        const TaskHandle running = *syncState(*self).deliveringSendReports;
        co_await running.finished();
    }
    if (self)
        co_await sending::deliverSendReports(*self, std::move(token), std::move(accountID));
}

} // namespace brx
