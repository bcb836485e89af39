#include "trackers/FixIssueText.h"

#include "model/AgentWorkID.h"
#include "trackers/GitHubIssues.h"

namespace brx {

// Still missing: the issue's text made from the customers' reports (the
// reporters line and their redacted words); until it exists the issue
// carries the card's title and a body without customers' words.
QString trackers::fixIssueTitle(const Loop& card) { return card.title; }

QString trackers::fixIssueBody(const Loop& card, const std::optional<QString>& request) {
    QStringList lines{card.title};
    if (request) {
        lines << QString() << *request;
    }
    lines << QString() << QStringLiteral("---") << QString::fromUtf8(kFiledIssueMark) + agentWorkID(card.id);
    return lines.join(u'\n');
}

std::optional<QString> trackers::githubPermissionProblem(const RequestError& error, const QString& repo) {
    const APIError* api = std::get_if<APIError>(&error);
    if (!api || api->kind != APIError::Kind::http || api->service != u"GitHub")
        return std::nullopt;
    bool refused = api->status == 404;
    if (api->status == 403) {
        const QString body = api->body.toLower();
        for (const char* words : {"not accessible by integration", "permission", "forbidden"})
            refused = refused || body.contains(QLatin1String(words));
    }
    if (!refused)
        return std::nullopt;
    return QStringLiteral("BrenvixAI can't file issues in ") + repo +
           QStringLiteral(" yet: it needs the Issues: write permission there. Approve it on GitHub (Settings → "
                          "Applications → BrenvixAI), then try again.");
}

} // namespace brx
