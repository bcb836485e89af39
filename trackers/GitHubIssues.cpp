/*
 * Files, finds and closes GitHub issues, and closes pull requests, through a GitHubClient that the
 * caller must keep alive until the task ends. Filing sends one POST; when its outcome is unclear,
 * findFiledIssue asks whose token it is, lists that user's issues and looks for the one whose last
 * line carries the key's mark. Both paths read an issue with filedIssue, so they give the same
 * record. Nothing is kept between calls, and a repository name that makes no address is refused
 * before anything is sent.
 */
#include "trackers/GitHubIssues.h"

#include "foundation/HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace brx {

namespace {

// Finding looks this far before the filing attempt, for clocks that differ.
constexpr double kFindSlackSeconds = 300;

// The members that close an issue (as not planned) or a pull request.
std::map<QString, QString> closedFields(bool issue) {
    std::map<QString, QString> fields{{QStringLiteral("state"), QStringLiteral("closed")}};
    // A close reason is something GitHub's issues have and its pull requests don't, so a pull
    // request gets the state alone.
    if (issue)
        fields.emplace(QStringLiteral("state_reason"), QStringLiteral("not_planned"));
    return fields;
}

// The query of the newest issues `login` opened since `since`.
QList<QPair<QString, QString>> filedIssuesQuery(const QString& login, Timestamp since) {
    // Closed issues are asked for as well, since one filed earlier may have been closed by now.
    // GitHub compares "since" with an issue's last update, so an older issue changed lately can be
    // listed too; the tests in matchIn decide. With the slack, a `since` of 14:07:00 asks from
    // 14:02:00. One page of 100 is read, with no following of further pages.
    return {{QStringLiteral("state"), QStringLiteral("all")},
            {QStringLiteral("creator"), login},
            {QStringLiteral("since"), github::queryTime(since - kFindSlackSeconds)},
            {QStringLiteral("sort"), QStringLiteral("created")},
            {QStringLiteral("direction"), QStringLiteral("desc")},
            {QStringLiteral("per_page"), QStringLiteral("100")}};
}

// The first of `items` (newest first) that is no pull request, was opened by
// `login` and ends with the mark of `key`, read as an issue.
std::optional<FiledIssue> matchIn(const std::vector<JSONValue>& items, const QString& login, const QString& key) {
    for (const JSONValue& item : items) {
        // GitHub lists pull requests among a repository's issues and marks them with this member.
        if (!item.asObject() || item.asObject()->empty() || item.find(QStringLiteral("pull_request")))
            continue;
        const JSONValue* user = github::objectMember(item, QStringLiteral("user"));
        const std::optional<QString> author = user ? github::stringMember(*user, QStringLiteral("login")) : std::nullopt;
        // GitHub's logins don't depend on letter case, so "Ada" and "ada" are the same author.
        if (!author || author->compare(login, Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<QString> text = github::stringMember(item, QStringLiteral("body"));
        if (!text || !trackers::endsWithFiledMark(*text, key))
            continue;
        // The first match ends the search even when filedIssue can't read it; an older match is
        // not tried instead. The item is written back to JSON so that it goes through the same
        // reader as a fresh answer.
        return trackers::filedIssue(item.toJson());
    }
    return std::nullopt;
}

} // namespace

bool trackers::endsWithFiledMark(QStringView body, const QString& key) {
    const QList<QStringView> lines = body.split(u'\n');
    // Walks up from the end, and the first line that isn't blank decides alone. Trimming also
    // removes the "\r" of a "\r\n" line end. The whole line must be equal, so the mark of key
    // "421" doesn't count for "42", and a key ending in white space can't match a trimmed line.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (const QStringView text = line->trimmed(); !text.isEmpty())
            return text == QString(QString::fromUtf8(kFiledIssueMark) + key);
    return false;
}

std::optional<FiledIssue> trackers::filedIssue(const QByteArray& body) {
    const auto value = JSONValue::parse(body);
    if (!value)
        return std::nullopt;
    const std::optional<qint64> number = github::wholeNumberMember(*value, QStringLiteral("number"));
    const std::optional<Url> url = github::urlMember(*value, QStringLiteral("html_url"));
    if (!number || !url)
        return std::nullopt;
    // The issue's name is its number with "#" in front: 42 becomes "#42".
    FiledIssue issue{FiledIssue::Tracker::github, QStringLiteral("#") + QString::number(*number), *url};
    // The author is optional: without a user or a login the issue still counts and its author
    // stays unset.
    if (const JSONValue* user = github::objectMember(*value, QStringLiteral("user")))
        issue.author = github::stringMember(*user, QStringLiteral("login"));
    return issue;
}

std::optional<FiledIssue> trackers::matchFiledIssue(const QByteArray& body, const QString& login,
                                                    const QString& key) {
    const auto value = JSONValue::parse(body);
    // None here can also mean a body that isn't a list, so a caller who must tell that from "no
    // match" has to test the body first, as findFiledIssue does.
    if (!value || !value->asArray())
        return std::nullopt;
    return matchIn(*value->asArray(), login, key);
}

QCoro::Task<std::expected<FiledIssue, RequestError>> trackers::fileIssue(const GitHubClient& client, QString repo,
                                                                        QString title, QString body) {
    const std::optional<QUrl> url = client.repoAddress(repo, {QStringLiteral("issues")});
    if (!url)
        co_return std::unexpected(RequestError(github::badAddress(repo)));
    HttpRequest request = client.authorizedRequest(*url, "POST");
    request.header("Content-Type", "application/json");
    // Built as a JSON object so that quotes and line breaks in the title and body are escaped.
    QJsonObject object;
    object.insert(QStringLiteral("title"), title);
    object.insert(QStringLiteral("body"), body);
    request.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::expected<HttpResponse, RequestError> answer = co_await client.send(std::move(request));
    if (!answer)
        co_return std::unexpected(answer.error());
    // A success that can't be read fails the call although GitHub may hold the new issue, so
    // filing again without a look could make a second one.
    if (std::optional<FiledIssue> issue = filedIssue(answer->body))
        co_return *issue;
    co_return std::unexpected(RequestError(github::badResponse(QStringLiteral("GitHub didn't say which issue it filed"))));
}

QCoro::Task<std::expected<std::optional<FiledIssue>, RequestError>>
trackers::findFiledIssue(const GitHubClient& client, QString repo, QString key, Timestamp since) {
    const std::optional<QUrl> issues = client.repoAddress(repo, {QStringLiteral("issues")});
    if (!issues)
        co_return std::unexpected(RequestError(github::badAddress(repo)));
    // The login is needed twice: as the list's "creator" and for the author test on each item.
    std::expected<HttpResponse, RequestError> me = co_await client.send(client.address(QStringLiteral("/user")));
    if (!me)
        co_return std::unexpected(me.error());
    std::expected<JSONValue, RequestError> user = github::decodeBody(me->body);
    if (!user)
        co_return std::unexpected(user.error());
    const std::optional<QString> login = github::stringMember(*user, QStringLiteral("login"));
    if (!login)
        co_return std::unexpected(RequestError(github::badResponse(QStringLiteral("GitHub didn't say who this token is"))));
    const QUrl listed = withQuery(*issues, filedIssuesQuery(*login, since));
    std::expected<HttpResponse, RequestError> list = co_await client.send(listed);
    if (!list)
        co_return std::unexpected(list.error());
    // A list that can't be read says nothing of an earlier attempt: the look
    // failed, and nothing is filed on its word.
    std::expected<JSONValue, RequestError> items = github::decodeBody(list->body);
    if (!items)
        co_return std::unexpected(items.error());
    if (!items->asArray())
        co_return std::unexpected(RequestError(github::badResponse(QStringLiteral("GitHub didn't list the issues"))));
    // The body is known to be an array by now, so none means that no listed issue matched or that
    // the matching one lacked a usable number or address.
    co_return matchFiledIssue(list->body, *login, key);
}

QCoro::Task<std::expected<void, RequestError>> trackers::closeIssue(const GitHubClient& client, QString repo,
                                                                   qint64 number) {
    const std::optional<QUrl> url = client.repoAddress(repo, {QStringLiteral("issues"), QString::number(number)});
    if (!url)
        co_return std::unexpected(RequestError(github::badAddress(repo)));
    // The answer's body isn't read; a status of 200 to 299 is the whole proof of success.
    co_return co_await client.sendJSON("PATCH", *url, closedFields(true));
}

QCoro::Task<std::expected<void, RequestError>> trackers::closePullRequest(const GitHubClient& client,
                                                                         PullRequestRef ref) {
    // Pull requests are closed under "pulls", not "issues": number 7 gives
    // "/repos/<repo>/pulls/7".
    const std::optional<QUrl> url = client.repoAddress(ref.repo, {QStringLiteral("pulls"), QString::number(ref.number)});
    if (!url)
        co_return std::unexpected(RequestError(github::badAddress(ref.repo)));
    co_return co_await client.sendJSON("PATCH", *url, closedFields(false));
}

} // namespace brx
