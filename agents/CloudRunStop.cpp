
#include "agents/CloudRunStop.h"

#include "agents/AgentLaunch.h"
#include "model/AgentsState.h"
#include "model/Loop.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"

#include "model/ModelLoopChanges.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"

#include <QLoggingCategory>
#include <QUrl>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcCloudRunStop, "brenvix.fixes")
} // namespace

// Still missing: stopping the run at its cloud agent and closing its issue
// and pull request. Until they exist the run is only marked stopped on the
// card, so that it is not watched or started again, and that is logged.
QCoro::Task<> agents::stopCloudRun(QPointer<AppModel> model, QString id) {
    if (!model || model->agents().stoppingFixes().contains(id))
        co_return;
    qCInfo(lcCloudRunStop) << "Brenvix: stopping a cloud run at its agent is not built yet:" << id;
    list::stopCloudRun(*model, id);
}

QString agents::runAgentName(const CardWork::Run& run) {
    if (const std::optional<CodingAgent> agent = enumFromText<CodingAgent>(run.agent))
        return codingAgentButtonName(*agent);
    return run.agent;
}

QString agents::cloudLine(const CardWork::Run& run) {
    const QString name = runAgentName(run);
    switch (run.state) {
    case CardWork::State::needsYou: return name + QStringLiteral(" needs you, in the cloud");
    case CardWork::State::ready: return QStringLiteral("Ready for review, from ") + name;
    case CardWork::State::stopped: return QStringLiteral("Stopped");
    case CardWork::State::failed: return name + QStringLiteral("'s cloud run failed");
    case CardWork::State::running:
    case CardWork::State::started: break;
    }
    return name + QStringLiteral(" on it, in the cloud");
}

std::optional<QString> agents::pageLabel(const CardWork::Run& run) {
    const std::optional<Url> page = runLinkURL(run);
    if (!page)
        return std::nullopt;
    const QString host = QUrl(page->text).host().toLower();
    // The site itself or one of its subdomains; "notgithub.com" is neither.
    const auto on = [&](QLatin1StringView domain) {
        return host == domain || host.endsWith(QLatin1Char('.') + domain);
    };
    if (on(QLatin1StringView("github.com")))
        return QStringLiteral("Open on GitHub");
    if (on(QLatin1StringView("cursor.com")))
        return QStringLiteral("Open in Cursor");
    if (on(QLatin1StringView("linear.app")))
        return QStringLiteral("Open in Linear");
    return QStringLiteral("Open");
}

void agents::openRunPage(AppModel& model, const QString& id) {
    const Loop* card = model.findLoop(id);
    if (!card)
        return;
    const std::optional<CardWork::Run> run = shownRun(*card);
    if (!run)
        return;
    if (const std::optional<Url> page = runLinkURL(*run))
        model.agents().openServerRunPage(*page);
}

} // namespace brx
