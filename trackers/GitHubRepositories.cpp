#include "trackers/GitHubRepositories.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "trackers/CustomerReportIntake.h"
#include "trackers/GitHubSteps.h"

#include <QPointer>

#include <QUrl>
#include <algorithm>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The "full_name" of each member that is an object holding one.
void appendFullNames(const std::vector<JSONValue>& members, QStringList& names,
                     const std::function<bool(const JSONValue&)>& keep = {}) {
    for (const JSONValue& member : members) {
        if (!member.asObject() || member.asObject()->empty() || (keep && !keep(member)))
            continue;
        if (const std::optional<QString> name = github::stringMember(member, QStringLiteral("full_name")))
            names.append(*name);
    }
}

// Members the token may not push to say so with "permissions" "push" false.
bool mayPush(const JSONValue& repo) {
    const JSONValue* permissions = github::objectMember(repo, QStringLiteral("permissions"));
    if (!permissions || permissions->asObject()->empty())
        return true;
    return github::boolMember(*permissions, QStringLiteral("push")) != false;
}

// GETs `url` and decodes its answer; a failed request or a body that is not
// JSON fails.
QCoro::Task<std::expected<JSONValue, RequestError>> readJSON(const GitHubClient& client, QUrl url) {
    std::expected<HttpResponse, RequestError> answer = co_await client.send(std::move(url));
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return github::decodeBody(answer->body);
}

} // namespace

QCoro::Task<std::expected<QStringList, RequestError>> trackers::repositories(const GitHubClient& client) {
    QStringList names;
    if (client.hasAppUserToken()) {
        std::expected<JSONValue, RequestError> value =
            co_await readJSON(client, client.address(QStringLiteral("/user/installations?per_page=100")));
        if (!value)
            co_return std::unexpected(value.error());
        std::vector<qint64> installations;
        if (const std::vector<JSONValue>* list = github::arrayMember(*value, QStringLiteral("installations")))
            for (const JSONValue& installation : *list)
                if (installation.asObject() && !installation.asObject()->empty())
                    if (const std::optional<qint64> id = github::wholeNumberMember(installation, QStringLiteral("id")))
                        installations.push_back(*id);
        for (const qint64 id : installations) {
            std::expected<JSONValue, RequestError> listed = co_await readJSON(
                client, client.address(QStringLiteral("/user/installations/%1/repositories?per_page=100").arg(id)));
            if (!listed)
                co_return std::unexpected(listed.error());
            if (const std::vector<JSONValue>* members = github::arrayMember(*listed, QStringLiteral("repositories")))
                appendFullNames(*members, names);
        }
    } else {
        std::expected<JSONValue, RequestError> value =
            co_await readJSON(client, client.address(QStringLiteral("/user/repos?per_page=100&sort=pushed")));
        if (!value)
            co_return std::unexpected(value.error());
        if (const std::vector<JSONValue>* members = value->asArray())
            appendFullNames(*members, names, mayPush);
    }
    names.removeDuplicates();
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    co_return names;
}

QCoro::Task<void> trackers::loadFixRepositories(AppModel& model, QString token) {
    if (token.isEmpty())
        co_return;
    ModelPointer self(&model);
    const GitHubClient client = gitHubClient(model, std::move(token));
    std::expected<QStringList, RequestError> read = co_await repositories(client);
    if (!self)
        co_return;
    AgentsState& agents = agentsState(model);
    if (!read) {
        agents.setFixRepositoriesProblem(QStringLiteral("Couldn't read your GitHub repositories: ") +
                                         describe(read.error()));
        co_return;
    }
    TextList names(read->cbegin(), read->cend());
    if (agents.fixRepositories() != names)
        agents.setFixRepositories(std::move(names));
    if (agents.fixRepositoriesProblem())
        agents.setFixRepositoriesProblem(std::nullopt);
}

QCoro::Task<void> trackers::loadFixRepositories(AppModel& model) {
    if (std::optional<QString> token = githubToken(model))
        co_await loadFixRepositories(model, std::move(*token));
}

const Loop* trackers::fixLoop(const AppModel& model, const Url& issueURL, const std::optional<QString>& author) {
    for (const Loop& card : coreState(model).loops()) {
        if (card.kind != Loop::Kind::promise || !card.promise || !card.promise->fixes || !card.promise->issue)
            continue;
        const FiledIssue& issue = *card.promise->issue;
        if (issue.url != issueURL)
            continue;
        if (author && issue.author && !equalsIgnoringCase(*issue.author, *author))
            continue;
        return &card;
    }
    return nullptr;
}

} // namespace brx
