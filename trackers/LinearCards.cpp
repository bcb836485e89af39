#include "trackers/LinearCards.h"

#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcLinearCards, "brenvix.linear")

} // namespace

bool trackers::canAddToLinear(const AppModel& model, const Loop& loop) {
    if (loop.kind != Loop::Kind::promise || loop.status != Loop::Status::open || loop.isDemo)
        return false;
    if (standsForNoRequest(loop.id) || (loop.promise && loop.promise->linearIssue))
        return false;
    return model.hasSecret(QString(Keychain::linearApiKey));
}

std::optional<std::vector<LinearTeam>> trackers::linearTeams(const AppModel& model) {
    const std::optional<QString> key = model.secret(QString(Keychain::linearApiKey));
    const std::optional<KeyedLinearWorkspace>& cached = model.agents().linearWorkspace();
    if (!key || !cached || cached->key != *key)
        return std::nullopt;
    return cached->workspace.teams;
}

// Still missing: the Linear client's issue create with its assignee and due
// date, and the card's close with its notice. Until they exist the request
// is logged and the card stays.
QCoro::Task<> trackers::addToLinear(QPointer<AppModel>, QString id, std::optional<LinearTeam> team) {
    qCInfo(lcLinearCards) << "Brenvix: adding a card to Linear is not built yet:" << id
                          << (team ? team->name : QString());
    co_return;
}

// Still missing: the Linear client's teams read. Until it exists no teams
// are cached and the Linear extra offers no team choice.
QCoro::Task<> trackers::loadLinearTeams(QPointer<AppModel> model) {
    if (model && model->hasSecret(QString(Keychain::linearApiKey)) && !linearTeams(*model))
        qCInfo(lcLinearCards) << "Brenvix: reading the Linear teams is not built yet";
    co_return;
}

} // namespace brx
