/*
 * Finds out from GitHub's REST answers whether a repository runs the agent's action, what the
 * agent made of an issue, and how to stop its run. The coroutines workflowCheck, cloudWork and
 * cancelIssueRun send one request at a time and give each body to a reader that does no input or
 * output of its own and takes an unreadable body as nothing found. Each answer decides whether the
 * next request is needed: cloudWork, for one, reads the comments only when no pull request was
 * confirmed. Nothing is kept between calls.
 */
#include "trackers/GitHubWorkflows.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"

#include <array>
#include <cctype>

namespace brx {

namespace {

const QString kRestClientService = QStringLiteral("GitHub");

// A comment is read only this far, and each of its lines only this far,
// before the link patterns run over it: outside text must not make them
// run for seconds.
constexpr qsizetype kCommentReadLength = 20000;
constexpr qsizetype kCommentLineLength = 4096;

// Runs count from this long before the agent's start.
constexpr double kRunSlackSeconds = 120;

// Ends in a slash, so a repository's "owner/name" can follow directly.
QString webPrefix() { return QStringLiteral("https://") + QLatin1String(kGitHubWebHost) + QLatin1Char('/'); }

// GitHub takes workflows only from files with these endings, so other entries of the folder cost
// no request.
bool isWorkflowFile(const QString& path) {
    return path.endsWith(QLatin1String(".yml")) || path.endsWith(QLatin1String(".yaml"));
}

// The comment's text as the patterns see it: its first characters, every
// line cut to its first characters.
QString boundedComment(const QString& body) {
    // The whole is cut before it is split, so the work is bounded however many lines there are. A
    // single line of 30000 characters is cut to 20000 here and to 4096 below.
    QStringList lines = body.left(kCommentReadLength).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.size() > kCommentLineLength)
            line.truncate(kCommentLineLength);
    return lines.join(QLatin1Char('\n'));
}

// The range is half open: start 3 and end 7 give four characters. A group that took no part in the
// match gives an empty string.
QString captured(QStringView text, const std::optional<TextRange>& range) {
    return range ? text.mid(range->start, range->end - range->start).toString() : QString();
}

// The text with its percent escapes decoded; none when an escape is cut
// short or not hexadecimal, or the bytes are not UTF-8.
std::optional<QString> percentDecoded(const QString& text) {
    // The escapes are checked first because Qt's decoding doesn't report a bad one.
    const QByteArray bytes = text.toUtf8();
    // In "a%2Fb" the sign is at 1 of 5 bytes, both digits are there, and the result is "a/b"; in
    // "a%2" 1 + 2 reaches the size 3, so it is refused. The length test must stay first, since it
    // keeps the digit tests inside the text. The cast to uchar is needed because isxdigit is
    // undefined for negative values.
    for (qsizetype i = bytes.indexOf('%'); i >= 0; i = bytes.indexOf('%', i + 1))
        if (i + 2 >= bytes.size() || !isxdigit(uchar(bytes[i + 1])) || !isxdigit(uchar(bytes[i + 2])))
            return std::nullopt;
    return strictUtf8(QByteArray::fromPercentEncoding(bytes));
}

std::optional<Url> urlOfText(const QString& text) {
    if (!Url::isValidText(text))
        return std::nullopt;
    return Url(text);
}

// Asks only for runs started by issue events from two minutes before `since`: for 12:00:00 the
// query says 11:58:00 or later. latestIssueRun applies the same slack, so the two must change
// together.
QList<QPair<QString, QString>> issueRunsQuery(Timestamp since) {
    return {{QStringLiteral("event"), QStringLiteral("issues")},
            {QStringLiteral("created"), QStringLiteral(">=") + github::queryTime(since - kRunSlackSeconds)},
            {QStringLiteral("per_page"), QStringLiteral("50")}};
}

// The first page of 100 of a list of the repository's.
std::optional<QUrl> onePage(const GitHubClient& client, const QString& repo, const QStringList& segments) {
    return client.repoAddress(repo, segments, {{QStringLiteral("per_page"), QStringLiteral("100")}});
}

} // namespace

// Reads an answer of GitHub's contents endpoint, which carries the file as base64 in "content". A
// body or member that can't be read counts as not using the action.
bool trackers::usesAgentAction(const QByteArray& body) {
    const auto value = JSONValue::parse(body);
    if (!value)
        return false;
    const std::optional<QString> content = github::stringMember(*value, QStringLiteral("content"));
    if (!content)
        return false;
    // Qt's lenient decoding skips characters outside the alphabet, the line
    // breaks GitHub puts in among them.
    const QString text = QString::fromUtf8(QByteArray::fromBase64(content->toLatin1()));
    // Searches for the name alone, so it matches whatever ref follows the "@".
    return text.contains(QLatin1String("anthropics/claude-code-action"));
}

// The pull requests of `repo` that mention the issue and were opened by one of `logins`, newest
// first. `logins` must be in lower case, because each author's name is lowered before the lookup.
std::vector<PullRequestRef> trackers::crossReferencedPulls(const QByteArray& body, const QString& repo,
                                                           const QSet<QString>& logins) {
    std::vector<PullRequestRef> out;
    const auto value = JSONValue::parse(body);
    if (!value || !value->asArray())
        return out;
    const std::vector<JSONValue>& events = *value->asArray();
    // GitHub lists a timeline from oldest to newest, so walking it backwards puts the latest pull
    // request first for cloudWork to try.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (github::stringMember(*it, QStringLiteral("event")) != QStringLiteral("cross-referenced"))
            continue;
        const JSONValue* source = github::objectMember(*it, QStringLiteral("source"));
        const JSONValue* issue = source ? github::objectMember(*source, QStringLiteral("issue")) : nullptr;
        // GitHub describes a pull request as an issue with a "pull_request" member; without that
        // member a plain issue made the mention, and it is skipped.
        if (!issue || !issue->find(QStringLiteral("pull_request")))
            continue;
        const JSONValue* user = github::objectMember(*issue, QStringLiteral("user"));
        const std::optional<QString> login = user ? github::stringMember(*user, QStringLiteral("login")) : std::nullopt;
        if (!login || !logins.contains(login->toLower()))
            continue;
        const std::optional<Url> url = github::urlMember(*issue, QStringLiteral("html_url"));
        std::optional<PullRequestRef> ref = url ? PullRequestRef::fromURL(*url) : std::nullopt;
        // A mention can come from any repository, so only links into this one are kept.
        if (ref && ref->repo.compare(repo, Qt::CaseInsensitive) == 0)
            out.push_back(std::move(*ref));
    }
    return out;
}

// True only when the head, the base and `repo` are all the same repository, which rules out a pull
// request from a fork. Names are compared without case, as GitHub treats them.
bool trackers::isSameRepositoryPull(const QByteArray& body, const QString& repo) {
    const auto value = JSONValue::parse(body);
    if (!value)
        return false;
    const auto fullName = [&](const QString& side) -> std::optional<QString> {
        const JSONValue* end = github::objectMember(*value, side);
        const JSONValue* r = end ? github::objectMember(*end, QStringLiteral("repo")) : nullptr;
        // GitHub sends a null "repo" when a fork has been deleted; the side then has no name and
        // the answer is false.
        return r ? github::stringMember(*r, QStringLiteral("full_name")) : std::nullopt;
    };
    const std::optional<QString> head = fullName(QStringLiteral("head"));
    const std::optional<QString> base = fullName(QStringLiteral("base"));
    return head && base && head->compare(*base, Qt::CaseInsensitive) == 0 &&
           base->compare(repo, Qt::CaseInsensitive) == 0;
}

std::optional<PushedBranch> trackers::pushedBranch(const QString& branch, const QString& repo,
                                                   std::optional<Timestamp> pushedAt) {
    // Git allows no colon in a branch name; in a compare link "owner:branch" points to a fork, so
    // such a name isn't a branch of this repository.
    if (branch.contains(QLatin1Char(':')))
        return std::nullopt;
    // Goes through the text parser instead of filling the fields directly, so the branch must pass
    // whatever fromText demands. For "o/r" and "fix" the text is the web host followed by
    // "/o/r/pull/new/fix".
    std::optional<PushedBranch> pushed = PushedBranch::fromText(QLatin1String(kGitHubWebHost) + QLatin1Char('/') +
                                                                repo + QStringLiteral("/pull/new/") + branch);
    if (pushed)
        pushed->pushedAt = pushedAt;
    return pushed;
}

// The branch named by the agent's latest usable comment. Within a comment a compare link wins over
// a tree link, and a comment that gives neither leads on to the next older one.
std::optional<trackers::CloudBranch> trackers::branchFromComments(const QByteArray& body, const QString& repo) {
    const auto value = JSONValue::parse(body);
    if (!value || !value->asArray())
        return std::nullopt;
    // Both parts are escaped as literals, so a dot in the host or in a repository name matches
    // only a dot.
    const QString prefix = IcuRegex::literal(webPrefix()) + IcuRegex::literal(repo);
    // The first group is the branch, the text after the three dots up to a space, bracket or
    // question mark; the whole match runs on through the query. From
    // "/compare/main...agent/fix?expand=1)" the group takes "agent/fix" and the match ends before
    // the closing bracket.
    const IcuRegex compare(prefix + QStringLiteral(R"(/compare/[^\s)\]]+?\.\.\.([^\s)\]?]+)[^\s)\]]*)"));
    const IcuRegex tree(prefix + QStringLiteral(R"(/tree/([^\s)\]?#]+))"));
    const std::vector<JSONValue>& comments = *value->asArray();
    // Comments come oldest first, so the backward walk reads the latest one first.
    for (auto it = comments.rbegin(); it != comments.rend(); ++it) {
        const JSONValue* user = github::objectMember(*it, QStringLiteral("user"));
        // A link in someone else's comment says nothing about where the agent pushed.
        if (!user || github::stringMember(*user, QStringLiteral("login")) != QLatin1String(kAgentBotLogin))
            continue;
        const std::optional<QString> raw = github::stringMember(*it, QStringLiteral("body"));
        if (!raw)
            continue;
        const QString text = boundedComment(*raw);
        // The comment's creation time stands in for the time of the push; without it the branch is
        // still returned, with no time.
        const std::optional<Timestamp> pushedAt = github::dateMember(*it, QStringLiteral("created_at"));
        if (const std::optional<IcuRegex::Match> m = compare.firstMatch(text); m && !m->groups.empty()) {
            const std::optional<QString> branch = percentDecoded(captured(text, m->groups[0]));
            // The link is kept whole, its query included, as the page to open.
            const std::optional<Url> page = urlOfText(captured(text, m->range));
            if (std::optional<PushedBranch> pushed = branch ? pushedBranch(*branch, repo, pushedAt) : std::nullopt;
                pushed && page)
                return CloudBranch{std::move(*pushed), *page};
        }
        if (const std::optional<IcuRegex::Match> m = tree.firstMatch(text); m && !m->groups.empty()) {
            const std::optional<QString> branch = percentDecoded(captured(text, m->groups[0]));
            // A tree link only shows the branch, so the page that opens a new pull request from it
            // is built here.
            const std::optional<Url> page =
                branch ? urlOfText(webPrefix() + repo + QStringLiteral("/pull/new/") + *branch) : std::nullopt;
            if (std::optional<PushedBranch> pushed = branch ? pushedBranch(*branch, repo, pushedAt) : std::nullopt;
                pushed && page)
                return CloudBranch{std::move(*pushed), *page};
        }
    }
    return std::nullopt;
}

// The newest run that an issue event started, not older than `since` less the slack and, when
// `title` is given, with exactly that display title. Runs without a readable id or creation time
// are skipped, since they could be neither cancelled nor placed in time.
std::optional<trackers::IssueRun> trackers::latestIssueRun(const QByteArray& body, const std::optional<QString>& title,
                                                           Timestamp since) {
    static const std::array<QLatin1String, 5> activeStatuses{QLatin1String("queued"), QLatin1String("in_progress"),
                                                              QLatin1String("waiting"), QLatin1String("requested"),
                                                              QLatin1String("pending")};
    const auto value = JSONValue::parse(body);
    const std::vector<JSONValue>* runs = value ? github::arrayMember(*value, QStringLiteral("workflow_runs")) : nullptr;
    if (!runs)
        return std::nullopt;
    std::optional<IssueRun> best;
    Timestamp bestAt;
    for (const JSONValue& run : *runs) {
        if (github::stringMember(run, QStringLiteral("event")) != QStringLiteral("issues"))
            continue;
        const std::optional<qint64> id = github::wholeNumberMember(run, QStringLiteral("id"));
        const std::optional<Timestamp> created = github::dateMember(run, QStringLiteral("created_at"));
        // With `since` at 12:00:00 a run created at 11:58:00 still counts and one at 11:57:59
        // doesn't.
        if (!id || !created || *created < since - kRunSlackSeconds)
            continue;
        if (title && github::stringMember(run, QStringLiteral("display_title")) != *title)
            continue;
        // Only a strictly newer run replaces the best one, so the result doesn't depend on
        // GitHub's order; between equal times the first listed stays.
        if (best && !(*created > bestAt))
            continue;
        const QString status = github::stringMember(run, QStringLiteral("status")).value_or(QString());
        // A status outside the list, or none at all, counts as not active, and cancelIssueRun then
        // sends no cancel.
        const bool active = std::any_of(activeStatuses.begin(), activeStatuses.end(),
                                        [&](QLatin1String s) { return status == s; });
        best = IssueRun{*id, active};
        bestAt = *created;
    }
    return best;
}

// Lists the workflows folder, then reads its files one at a time and stops at the first that uses
// the agent's action.
QCoro::Task<std::expected<GitHubWorkflowCheck, RequestError>> trackers::workflowCheck(const GitHubClient& client,
                                                                                     QString repo) {
    const std::optional<QUrl> folder =
        client.repoAddress(repo, {QStringLiteral("contents"), QStringLiteral(".github"), QStringLiteral("workflows")});
    if (!folder)
        co_return std::unexpected(RequestError(github::badAddress(repo)));
    std::expected<HttpResponse, RequestError> listing = co_await client.send(*folder);
    if (!listing) {
        // A missing folder is an answer and not a failure: there is no workflow. A 403 is kept
        // apart so the caller can tell "not there" from "not allowed to look"; other errors are
        // passed on.
        if (isHttpError(listing.error(), kRestClientService, 404))
            co_return GitHubWorkflowCheck::missing;
        if (isHttpError(listing.error(), kRestClientService, 403))
            co_return GitHubWorkflowCheck::cantRead;
        co_return std::unexpected(listing.error());
    }
    QStringList paths;
    // A listing that isn't an array leaves `paths` empty, and the result is `missing`.
    if (const auto value = JSONValue::parse(listing->body); value && value->asArray())
        for (const JSONValue& entry : *value->asArray())
            if (const std::optional<QString> path = github::stringMember(entry, QStringLiteral("path"));
                path && isWorkflowFile(*path))
                paths.append(*path);
    for (const QString& path : paths) {
        // Each piece of the path is its own encoded segment, so a path from
        // the answer names a file of this repository or nothing.
        QStringList segments{QStringLiteral("contents")};
        segments += path.split(QLatin1Char('/'));
        const std::optional<QUrl> file = client.repoAddress(repo, segments);
        if (!file)
            continue;
        std::expected<HttpResponse, RequestError> contents = co_await client.send(*file);
        // A file that can't be fetched ends the check with the error, because `missing` would be a
        // claim about a file nobody read.
        if (!contents)
            co_return std::unexpected(contents.error());
        if (usesAgentAction(contents->body))
            co_return GitHubWorkflowCheck::found;
    }
    co_return GitHubWorkflowCheck::missing;
}

// Returns a pull request if one is confirmed, otherwise a pushed branch, otherwise none, which
// means the agent has nothing to show yet. An error is kept apart from none.
QCoro::Task<std::expected<std::optional<trackers::CloudWork>, RequestError>>
trackers::cloudWork(const GitHubClient& client, QString repo, qint64 number, std::optional<QString> author) {
    const QString issue = QString::number(number);
    const std::optional<QUrl> timeline = onePage(client, repo, {QStringLiteral("issues"), issue, QStringLiteral("timeline")});
    const std::optional<QUrl> comments = onePage(client, repo, {QStringLiteral("issues"), issue, QStringLiteral("comments")});
    // Both addresses are made before the first request, so a bad repository name fails without any
    // being sent.
    if (!timeline || !comments)
        co_return std::unexpected(RequestError(github::badAddress(repo)));
    std::expected<HttpResponse, RequestError> events = co_await client.send(*timeline);
    if (!events)
        co_return std::unexpected(events.error());
    // The constant goes in unchanged, so it must already be in lower case to match in
    // crossReferencedPulls. The author is included because a pull request can also be opened under
    // that account.
    QSet<QString> logins{QString::fromLatin1(kAgentBotLogin)};
    if (author)
        logins.insert(author->toLower());
    for (const PullRequestRef& candidate : crossReferencedPulls(events->body, repo, logins)) {
        const std::optional<QUrl> pull = client.repoAddress(repo, {QStringLiteral("pulls"), QString::number(candidate.number)});
        if (!pull)
            continue;
        // The timeline entry isn't enough to rule out a fork, so each candidate is read in full.
        // The first confirmed one wins, which is the newest.
        std::expected<HttpResponse, RequestError> answer = co_await client.send(*pull);
        // A failed read stops here instead of moving on; otherwise a passing network error could
        // make an older pull request or a mere branch look like the result.
        if (!answer)
            co_return std::unexpected(answer.error());
        if (isSameRepositoryPull(answer->body, repo))
            co_return CloudWork(candidate);
    }
    std::expected<HttpResponse, RequestError> answer = co_await client.send(*comments);
    if (!answer)
        co_return std::unexpected(answer.error());
    if (std::optional<CloudBranch> branch = branchFromComments(answer->body, repo))
        co_return CloudWork(std::move(*branch));
    co_return std::nullopt;
}

// The inner value has three meanings: none when no run matches, true when the run is already over
// and needs no cancel, false when a cancel was sent.
QCoro::Task<std::expected<std::optional<bool>, RequestError>>
trackers::cancelIssueRun(const GitHubClient& client, QString repo, std::optional<QString> title, Timestamp since) {
    const std::optional<QUrl> runs =
        client.repoAddress(repo, {QStringLiteral("actions"), QStringLiteral("runs")}, issueRunsQuery(since));
    if (!runs)
        co_return std::unexpected(RequestError(github::badAddress(repo)));
    std::expected<HttpResponse, RequestError> answer = co_await client.send(*runs);
    if (!answer)
        co_return std::unexpected(answer.error());
    const std::optional<IssueRun> run = latestIssueRun(answer->body, title, since);
    if (!run)
        co_return std::nullopt;
    if (!run->active)
        co_return true;
    const std::optional<QUrl> cancel = client.repoAddress(
        repo, {QStringLiteral("actions"), QStringLiteral("runs"), QString::number(run->id), QStringLiteral("cancel")});
    if (!cancel)
        co_return std::unexpected(RequestError(github::badAddress(repo)));
    // The endpoint needs no parameters, so the body is an empty map.
    std::expected<void, RequestError> sent = co_await client.sendJSON("POST", *cancel, std::map<QString, QString>());
    if (!sent)
        co_return std::unexpected(sent.error());
    // GitHub accepts a cancel before the run has stopped, so this reports false and not that the
    // run is over; a later call can find it finished.
    co_return false;
}

} // namespace brx
