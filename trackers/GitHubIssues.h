#pragma once

// Issues for customer fixes on GitHub: filing one, finding one filed before
// by the line that closes its body, and closing an issue or a pull request.

#include "model/CodeRefs.h"
#include "model/FixRecords.h"
#include "trackers/GitHubClient.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace brx::trackers {

// The line every issue body filed from here ends with is this text followed
// by the fix's key.
inline constexpr char kFiledIssueMark[] = "Filed from Brenvix \u00B7 ";

// True when the last line of `body` that is not blank is the mark of `key`
// (trimmed): a mark quoted higher up, in a customer's words, never counts.
bool endsWithFiledMark(QStringView body, const QString& key);

// POSTs a new issue with `title` and `body` to `repo`, once: a time-out or a
// lost connection fails without a second attempt, and the caller looks with
// findFiledIssue before it files again. A success without a readable issue
// is a bad response ("GitHub didn't say which issue it filed").
QCoro::Task<std::expected<FiledIssue, RequestError>> fileIssue(const GitHubClient& client, QString repo,
                                                              QString title, QString body);

// The newest issue of `repo` opened by the token's user since `since` less
// five minutes whose body holds the mark of `key`; none when there is none.
// A list that is not JSON or not an array fails the look (a bad response):
// it can't say that no earlier attempt filed the issue.
QCoro::Task<std::expected<std::optional<FiledIssue>, RequestError>>
findFiledIssue(const GitHubClient& client, QString repo, QString key, Timestamp since);

// Closes the issue as not planned; closes the pull request.
QCoro::Task<std::expected<void, RequestError>> closeIssue(const GitHubClient& client, QString repo, qint64 number);
QCoro::Task<std::expected<void, RequestError>> closePullRequest(const GitHubClient& client, PullRequestRef ref);

// One issue as GitHub returns it: a whole "number" and a web "html_url"
// make it, "user" "login" is its author when there; none otherwise.
std::optional<FiledIssue> filedIssue(const QByteArray& body);
// The first issue of a list (newest first) that is no pull request, was
// opened by `login` (any letter case) and whose body holds the mark of
// `key`; none when there is none or that issue can't be read.
std::optional<FiledIssue> matchFiledIssue(const QByteArray& body, const QString& login, const QString& key);

} // namespace brx::trackers
