/*
 * Builds Linear's GraphQL documents, posts them through the single request() coroutine and reads
 * the answers into plain records. A networked call awaits request(), passes its error on
 * unchanged, and then picks the members it needs out of the whole answer, mostly through a static
 * reader that can run without a network. The readers skip list entries that lack a required
 * member; where a missing list must not pass for an empty one, they fail with a bad response
 * instead. The endpoint and key are set in the constructor and only read afterwards, so calls
 * share no changing state.
 */
#include "trackers/LinearClient.h"

#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"

#include <algorithm>

namespace brx {

namespace {

const QString kLinearService = QStringLiteral("Linear");

// The member at `path` followed step by step; none when a step is missing.
std::optional<JSONValue> linearMemberAt(const JSONValue& value, std::initializer_list<const char*> path) {
    // Starting from the whole value keeps `current` filled at the top of each step, so the
    // dereference in the loop is valid; an empty path gives the value itself.
    std::optional<JSONValue> current = value;
    for (const char* key : path) {
        current = current->member(QLatin1String(key));
        if (!current)
            return std::nullopt;
    }
    return current;
}

// None covers both a missing step and a value that asString() doesn't give as text, so callers
// can't tell the two apart.
std::optional<QString> linearTextAt(const JSONValue& value, std::initializer_list<const char*> path) {
    const std::optional<JSONValue> found = linearMemberAt(value, path);
    return found ? found->asString() : std::nullopt;
}

// The elements of the array at `path`; none when it is missing or not one.
std::optional<std::vector<JSONValue>> linearArrayAt(const JSONValue& value, std::initializer_list<const char*> path) {
    const std::optional<JSONValue> found = linearMemberAt(value, path);
    if (!found || !found->asArray())
        return std::nullopt;
    return *found->asArray();
}

// Turns a missing list into an empty one. Use it only where that difference doesn't matter; the
// inbox and issue readers call linearArrayAt so that they can fail instead.
std::vector<JSONValue> linearElementsAt(const JSONValue& value, std::initializer_list<const char*> path) {
    return linearArrayAt(value, path).value_or(std::vector<JSONValue>{});
}

std::optional<Url> linearUrlOf(const std::optional<QString>& written) {
    // The text is checked before a Url is made from it, so an absent and an unusable address both
    // come back as none and the callers drop the entry or fail.
    if (!written || !Url::isValidText(*written))
        return std::nullopt;
    return Url(*written);
}

} // namespace

// Four, two and two ASCII digits joined by "-"; nothing else (not the
// digits of other scripts).
bool LinearClient::isDayText(const QString& day) {
    // Fixing the length first means the loop only has to check positions: "2031-2-05" has 9
    // characters and stops here.
    if (day.size() != 10)
        return false;
    for (qsizetype i = 0; i < day.size(); ++i) {
        const char16_t c = day[i].unicode();
        // Positions 4 and 7 must be hyphens and the other eight digits. Only the shape is checked,
        // not the calendar, so "2031-02-30" passes.
        const bool ok = (i == 4 || i == 7) ? c == u'-' : (c >= u'0' && c <= u'9');
        if (!ok)
            return false;
    }
    return true;
}

namespace {

template <class Issue> void sortLinearByDueDate(std::vector<Issue>& issues) {
    // Days written year-month-day sort by date when compared as text ("2031-09-30" comes before
    // "2031-10-01"). The stable sort keeps Linear's own order among issues due on the same day.
    std::ranges::stable_sort(issues, [](const Issue& a, const Issue& b) { return a.dueDate < b.dueDate; });
}

APIError linearBadResponse(const char* sentence) {
    return APIError::of(APIError::Kind::badResponse, QString::fromUtf8(sentence));
}

LinearClient::Variables idVariables(const QString& id) {
    LinearClient::Variables variables;
    variables.emplace_back(QStringLiteral("id"), JSONValue::string(id));
    return variables;
}

// The readers fail with an APIError while the networked calls return a RequestError; this wraps
// the one in the other for a co_return.
template <class T> std::expected<T, RequestError> linearFailure(APIError error) {
    return std::unexpected(RequestError(std::move(error)));
}

} // namespace

const QString LinearClient::kViewerQuery = QStringLiteral("query { viewer { name email } }");
// Asks for the first 50 teams and no page facts, so teams past the 50th are not read.
const QString LinearClient::kTeamsQuery =
    QStringLiteral("query { viewer { id teams(first: 50) { nodes { id name key } } } }");
// `app` and `active` are asked for because agents() filters on them, and both names because it
// falls back from one to the other.
const QString LinearClient::kAgentsQuery =
    QStringLiteral("query Agents { users(first: 100) { nodes { id name displayName app active } } }");
// The three types in the filter are the ones inboxPage() maps to a kind, so a new type has to be
// added in both places. The page size is written into the text and has to agree with
// kInboxPageSize. A null $after asks for the first page.
const QString LinearClient::kInboxQuery = QStringLiteral(
    "query Inbox($after: String) {\n"
    "  notifications(first: 50, after: $after, filter: { type: { in: [\"issueMention\", \"issueCommentMention\", "
    "\"issueAssignedToYou\"] } }) {\n"
    "    nodes {\n"
    "      id\n"
    "      type\n"
    "      readAt\n"
    "      archivedAt\n"
    "      snoozedUntilAt\n"
    "      createdAt\n"
    "      actor { name email }\n"
    "      ... on IssueNotification {\n"
    "        issue { identifier title url state { type } }\n"
    "        comment { body }\n"
    "      }\n"
    "    }\n"
    "    pageInfo { hasNextPage endCursor }\n"
    "  }\n"
    "}");
const QString LinearClient::kAttachedQuery =
    QStringLiteral("query Attached($id: String!) { issue(id: $id) { attachments { nodes { url } } } }");
// closingState() picks by `type` and `position`, so both must stay in the selection.
const QString LinearClient::kClosingQuery = QStringLiteral(
    "query Closing($id: String!) { issue(id: $id) { team { states { nodes { id type position } } } } }");
const QString LinearClient::kStopMutation =
    QStringLiteral("mutation Stop($id: String!, $input: IssueUpdateInput!) { issueUpdate(id: $id, input: $input) { "
                   "success } }");
const QString LinearClient::kTrashMutation =
    QStringLiteral("mutation Trash($id: String!) { issueDelete(id: $id) { success } }");
// One answer holds at most 50 issues, so a longer id list can't be answered in full by a single
// call.
const QString LinearClient::kStatesQuery = QStringLiteral(
    "query States($ids: [ID!]) { issues(first: 50, filter: { id: { in: $ids } }) { nodes { id state { type } } } }");
const QString LinearClient::kCreateIssueMutation =
    QStringLiteral("mutation Add($input: IssueCreateInput!) {\n"
                   "  issueCreate(input: $input) { success issue { id identifier url } }\n"
                   "}");

std::optional<QString> LinearClient::dueIssuesQuery(const QString& from, const QString& through) {
    // The days are pasted into the document between quotes instead of travelling as variables.
    // Letting through only digits and hyphens ensures that a day can't end the quoted text and
    // change the query.
    if (!LinearClient::isDayText(from) || !LinearClient::isDayText(through))
        return std::nullopt;
    // Both ends count: an issue due on `from` or on `through` is included. Completed and canceled
    // issues are left out by Linear, before the limit of 20 applies.
    return QStringLiteral("query { viewer { assignedIssues(first: 20, orderBy: updatedAt, filter: { dueDate: { gte: "
                          "\"%1\", lte: \"%2\" }, state: { type: { nin: [\"completed\", \"canceled\"] } } }) {\n"
                          "  nodes { identifier title url dueDate } } } }")
        .arg(from, through);
}

std::optional<QString> LinearClient::delegatedIssuesQuery(const QString& from, const QString& before) {
    // The same check as in dueIssuesQuery(), for the same reason: these days also become part of
    // the document.
    if (!LinearClient::isDayText(from) || !LinearClient::isDayText(before))
        return std::nullopt;
    // Here the end is open (lt): from "2031-03-01" before "2031-03-08" covers the 1st to the 7th.
    // The assignee filter asks for issues that have an assignee who isn't the user.
    return QStringLiteral("query { viewer { createdIssues(first: 20, orderBy: updatedAt, filter: { assignee: { null: "
                          "false, isMe: { eq: false } }, dueDate: { gte: \"%1\", lt: \"%2\" }, state: { type: { nin: "
                          "[\"completed\", \"canceled\"] } } }) {\n"
                          "  nodes { id identifier title url dueDate assignee { name displayName email } } } } }")
        .arg(from, before);
}

// The HttpClient is borrowed, not owned, and has to outlive this client.
LinearClient::LinearClient(HttpClient& http, QUrl base, QString apiKey) : http_(&http), apiKey_(std::move(apiKey)) {
    QString path = base.path();
    // Dropping the trailing slashes avoids a doubled one: the path "/api//" becomes "/api" and
    // then "/api/graphql", while "/" or an empty path gives "/graphql".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    base.setPath(path + QStringLiteral("/graphql"));
    endpoint_ = std::move(base);
}

QCoro::Task<LinearClient::Result<JSONValue>> LinearClient::request(QString query, Variables variables) const {
    HttpRequest request;
    request.method = "POST";
    request.url = endpoint_;
    request.timeoutSeconds = kTimeoutSeconds;
    // The key is the whole header value, with no "Bearer" before it, as Linear expects for
    // personal API keys.
    request.header("Authorization", apiKey_.toUtf8());
    request.header("Content-Type", "application/json");
    request.carriesSecret = true;
    request.body = JSONValue::object({{QStringLiteral("query"), JSONValue::string(std::move(query))},
                                      {QStringLiteral("variables"), JSONValue::object(std::move(variables))}})
                       .toJson();
    // A copy in the coroutine's own frame: after the await below, this function reads only locals
    // and constants, not the client. inbox() and stop() do need the client to stay alive across
    // their awaits, since they call request() again.
    const QString key = apiKey_;
    HttpResult answer = co_await http_->send(std::move(request));
    // No HTTP answer came back at all, so there is no status or body to report and the transport's
    // error goes on as it is.
    if (!answer)
        co_return std::unexpected(RequestError(answer.error()));
    std::expected<JSONValue, DecodeError> decoded = JSONValue::parse(answer->body);
    if (decoded) {
        // GraphQL can report a failure under status 200, so the errors are looked at before the
        // status. Only the first one is read; if it has no message text, the status decides.
        const std::vector<JSONValue> errors = linearElementsAt(*decoded, {"errors"});
        if (!errors.empty())
            if (std::optional<QString> message = linearTextAt(errors.front(), {"message"})) {
                // Masks the key in case the message repeats it. The test for an empty key matters
                // because QString::replace with an empty search text inserts the replacement
                // around every character: "ab" would become "…a…b…".
                if (!key.isEmpty())
                    message->replace(key, QStringLiteral("…"));
                co_return linearFailure<JSONValue>(APIError::http(kLinearService, answer->status, *message));
            }
        if (answer->isSuccess())
            co_return std::move(*decoded);
    } else if (answer->isSuccess()) {
        // A 2xx whose body can't be read says nothing of what was done: a
        // write it answers may have been made.
        co_return linearFailure<JSONValue>(linearBadResponse("Linear's answer couldn't be read"));
    }
    // Reached only with a status outside 2xx, either when the body isn't JSON (an HTML page from a
    // gateway, say) or when it is JSON without a readable error message. The raw body then becomes
    // the error's text, with the key masked as above.
    QString body = QString::fromUtf8(answer->body);
    if (!key.isEmpty())
        body.replace(key, QStringLiteral("…"));
    co_return linearFailure<JSONValue>(APIError::http(kLinearService, answer->status, body));
}

QCoro::Task<LinearClient::Result<QString>> LinearClient::viewer() const {
    Result<JSONValue> answer = co_await request(kViewerQuery);
    if (!answer)
        co_return std::unexpected(answer.error());
    if (std::optional<QString> email = linearTextAt(*answer, {"data", "viewer", "email"}))
        co_return *email;
    if (std::optional<QString> name = linearTextAt(*answer, {"data", "viewer", "name"}))
        co_return *name;
    // An answer with neither e-mail nor name still counts as a working key, since request() has
    // already ruled out a refusal.
    co_return QStringLiteral("Linear");
}

QCoro::Task<LinearClient::Result<LinearWorkspace>> LinearClient::teams() const {
    Result<JSONValue> answer = co_await request(kTeamsQuery);
    if (!answer)
        co_return std::unexpected(answer.error());
    std::expected<LinearWorkspace, APIError> read = workspace(*answer);
    if (!read)
        co_return linearFailure<LinearWorkspace>(read.error());
    co_return std::move(*read);
}

std::expected<LinearWorkspace, APIError> LinearClient::workspace(const JSONValue& answer) {
    // The viewer's id is the one thing that must be there. A missing team list only gives a
    // workspace without teams.
    const std::optional<QString> viewer = linearTextAt(answer, {"data", "viewer", "id"});
    if (!viewer)
        return std::unexpected(linearBadResponse("Linear didn't say who this key belongs to"));
    LinearWorkspace workspace;
    workspace.viewerID = *viewer;
    for (const JSONValue& node : linearElementsAt(answer, {"data", "viewer", "teams", "nodes"})) {
        const std::optional<QString> id = linearTextAt(node, {"id"});
        const std::optional<QString> name = linearTextAt(node, {"name"});
        // A team needs an id and a name to be kept; a missing key is stored as an empty string
        // instead.
        if (!id || !name)
            continue;
        workspace.teams.push_back(LinearTeam{*id, *name, linearTextAt(node, {"key"}).value_or(QString())});
    }
    return workspace;
}

std::vector<LinearAgent> LinearClient::agents(const JSONValue& answer) {
    std::vector<LinearAgent> agents;
    for (const JSONValue& node : linearElementsAt(answer, {"data", "users", "nodes"})) {
        if (!node.asObject())
            continue;
        const std::optional<JSONValue> app = node.member(QStringLiteral("app"));
        const std::optional<JSONValue> active = node.member(QStringLiteral("active"));
        // The two flags are read differently: `app` must be present and true, while `active`
        // excludes a user only when it is explicitly false. So {app: true} is kept, and {app:
        // true, active: false} and {active: true} are dropped.
        if (!app || app->asBool() != std::optional<bool>(true) || (active && active->asBool() == std::optional<bool>(false)))
            continue;
        const std::optional<QString> id = linearTextAt(node, {"id"});
        std::optional<QString> name = linearTextAt(node, {"displayName"});
        // The fallback applies only when displayName is absent; an empty displayName is kept as it
        // is.
        if (!name)
            name = linearTextAt(node, {"name"});
        if (id && name)
            agents.push_back(LinearAgent{*id, *name});
    }
    // Compares names without regard to case, and names that differ only in case keep the order
    // Linear gave them.
    std::ranges::stable_sort(agents, [](const LinearAgent& a, const LinearAgent& b) {
        return a.name.toLower() < b.name.toLower();
    });
    return agents;
}

std::expected<LinearClient::InboxPage, APIError> LinearClient::inboxPage(const JSONValue& answer, Timestamp now) {
    // Without the list and its page facts the answer says nothing about the
    // inbox: reading it as an empty, complete inbox would close every card.
    const std::optional<JSONValue> notifications = linearMemberAt(answer, {"data", "notifications"});
    const std::optional<std::vector<JSONValue>> nodes = linearArrayAt(answer, {"data", "notifications", "nodes"});
    // pageInfo is reached through `notifications`, which may itself be missing; the check below
    // then covers all three.
    const std::optional<JSONValue> pageInfo = notifications ? notifications->member(QStringLiteral("pageInfo"))
                                                            : std::nullopt;
    if (!nodes || !pageInfo || !pageInfo->asObject())
        return std::unexpected(linearBadResponse("Linear's answer had no inbox in it"));

    InboxPage page;
    for (const JSONValue& node : *nodes) {
        const std::optional<QString> id = linearTextAt(node, {"id"});
        const std::optional<QString> type = linearTextAt(node, {"type"});
        if (!id || !type)
            continue;
        // Left unset on purpose: each branch below either sets it or goes on to the next node, so
        // it isn't read before it has a value.
        LinearItem::Kind kind;
        if (*type == u"issueMention")
            kind = LinearItem::Kind::mention;
        else if (*type == u"issueCommentMention")
            kind = LinearItem::Kind::commentMention;
        else if (*type == u"issueAssignedToYou")
            kind = LinearItem::Kind::assigned;
        else
            continue;
        // The checks from here on run in a fixed order and each ends the node, so an id lands in
        // at most one group. A finished assignment that has also been read goes to doneIDs, not
        // readIDs. A mention on a finished issue isn't treated as done and goes on to the next
        // checks.
        const QString state = linearTextAt(node, {"issue", "state", "type"}).value_or(QString());
        if (kind == LinearItem::Kind::assigned &&
            (state == u"completed" || state == u"canceled" || state == u"duplicate")) {
            page.inbox.doneIDs.insert(*id);
            continue;
        }
        // The mere presence of a time is enough here; its text isn't parsed.
        if (linearTextAt(node, {"readAt"}) || linearTextAt(node, {"archivedAt"})) {
            page.inbox.readIDs.insert(*id);
            continue;
        }
        // Only a snooze that ends after `now` holds the notification back. One that ends exactly
        // at `now`, has passed or can't be parsed falls through, and the notification counts as
        // needing the user.
        if (const std::optional<QString> snoozed = linearTextAt(node, {"snoozedUntilAt"}))
            if (const std::optional<Timestamp> until = parseISO8601Date(*snoozed); until && *until > now) {
                page.inbox.snoozedUntil[*id] = *until;
                continue;
            }
        const std::optional<QString> identifier = linearTextAt(node, {"issue", "identifier"});
        const std::optional<QString> title = linearTextAt(node, {"issue", "title"});
        const std::optional<Url> url = linearUrlOf(linearTextAt(node, {"issue", "url"}));
        // Such a notification is left out of the items and its id is recorded in none of the
        // groups.
        if (!identifier || !title || !url)
            continue;
        LinearItem item;
        item.id = *id;
        item.kind = kind;
        item.identifier = *identifier;
        item.title = *title;
        item.url = *url;
        item.actor = linearTextAt(node, {"actor", "name"}).value_or(QStringLiteral("Someone"));
        item.actorEmail = linearTextAt(node, {"actor", "email"});
        item.comment = linearTextAt(node, {"comment", "body"});
        // A missing createdAt leaves the item's default, the distant past; an unreadable one is
        // set to the same value.
        if (const std::optional<QString> created = linearTextAt(node, {"createdAt"}))
            item.createdAt = parseISO8601Date(*created).value_or(kDistantPast);
        page.inbox.items.push_back(std::move(item));
    }
    const std::optional<JSONValue> hasNext = pageInfo->member(QStringLiteral("hasNextPage"));
    // Only an explicit true means that more pages follow; a missing or odd hasNextPage makes this
    // the last page.
    page.last = !(hasNext && hasNext->asBool() == std::optional<bool>(true));
    // With hasNextPage true but no endCursor, the page is not last and has no cursor; inbox()
    // stops there without calling the read complete.
    if (!page.last)
        page.cursor = linearTextAt(*pageInfo, {"endCursor"});
    return page;
}

QCoro::Task<LinearClient::Result<LinearClient::Inbox>> LinearClient::inbox(Timestamp now, int pages) const {
    Inbox inbox;
    std::optional<QString> cursor;
    // `pages` is an upper limit: 3 reads at most 150 notifications. With 0 or less nothing is
    // sent, and an empty inbox that isn't complete comes back.
    for (int read = 0; read < pages;) {
        Variables variables;
        variables.emplace_back(QStringLiteral("after"), cursor ? JSONValue::string(*cursor) : JSONValue::null());
        Result<JSONValue> answer = co_await request(kInboxQuery, std::move(variables));
        // A failure on a later page discards the pages already read; the caller gets a whole
        // result or an error, not a part passed off as success.
        if (!answer)
            co_return std::unexpected(answer.error());
        std::expected<InboxPage, APIError> page = inboxPage(*answer, now);
        if (!page)
            co_return linearFailure<Inbox>(page.error());
        ++read;
        for (LinearItem& item : page->inbox.items)
            inbox.items.push_back(std::move(item));
        // merge moves over the ids not yet present, so an id repeated on a later page does no
        // harm.
        inbox.readIDs.merge(page->inbox.readIDs);
        inbox.doneIDs.merge(page->inbox.doneIDs);
        // If an id turns up on two pages, the later page's time wins.
        for (const auto& [id, until] : page->inbox.snoozedUntil)
            inbox.snoozedUntil[id] = until;
        // The only place that sets isComplete. Running into the page limit or lacking a cursor
        // leaves it false, and then an id's absence doesn't show that its notification is gone.
        if (page->last) {
            inbox.isComplete = true;
            co_return inbox;
        }
        if (!page->cursor)
            break;
        cursor = page->cursor;
    }
    co_return inbox;
}

std::expected<std::vector<LinearClient::DueIssue>, APIError> LinearClient::readDueIssues(const JSONValue& answer) {
    const std::optional<std::vector<JSONValue>> nodes = linearArrayAt(answer, {"data", "viewer", "assignedIssues", "nodes"});
    // A missing list is an error, so that it can't be mistaken for having nothing due; an empty
    // list is a normal, empty result.
    if (!nodes)
        return std::unexpected(linearBadResponse("Linear's answer had no due issues in it"));
    std::vector<DueIssue> issues;
    for (const JSONValue& node : *nodes) {
        const std::optional<QString> identifier = linearTextAt(node, {"identifier"});
        const std::optional<QString> title = linearTextAt(node, {"title"});
        const std::optional<Url> url = linearUrlOf(linearTextAt(node, {"url"}));
        const std::optional<QString> due = linearTextAt(node, {"dueDate"});
        if (identifier && title && url && due)
            issues.push_back(DueIssue{*identifier, *title, *url, *due});
    }
    sortLinearByDueDate(issues);
    return issues;
}

std::expected<std::vector<LinearClient::DelegatedIssue>, APIError>
LinearClient::readDelegatedIssues(const JSONValue& answer) {
    const std::optional<std::vector<JSONValue>> nodes = linearArrayAt(answer, {"data", "viewer", "createdIssues", "nodes"});
    if (!nodes)
        return std::unexpected(linearBadResponse("Linear's answer had no issues in it"));
    std::vector<DelegatedIssue> issues;
    for (const JSONValue& node : *nodes) {
        const std::optional<QString> id = linearTextAt(node, {"id"});
        const std::optional<QString> identifier = linearTextAt(node, {"identifier"});
        const std::optional<QString> title = linearTextAt(node, {"title"});
        const std::optional<Url> url = linearUrlOf(linearTextAt(node, {"url"}));
        const std::optional<QString> due = linearTextAt(node, {"dueDate"});
        // Either name will do, but an issue with neither is dropped below. Only the assignee's
        // e-mail may be missing from a kept issue.
        std::optional<QString> assignee = linearTextAt(node, {"assignee", "displayName"});
        if (!assignee)
            assignee = linearTextAt(node, {"assignee", "name"});
        if (id && identifier && title && url && due && assignee)
            issues.push_back(DelegatedIssue{*id, *identifier, *title, *url, *due, *assignee,
                                            linearTextAt(node, {"assignee", "email"})});
    }
    sortLinearByDueDate(issues);
    return issues;
}

QCoro::Task<LinearClient::Result<std::vector<LinearClient::DueIssue>>>
LinearClient::dueIssues(QString through, QString from) const {
    // The parameters run the other way round here (`through` first, `from` second) than in
    // dueIssuesQuery(). All are QStrings, so the compiler won't notice a swap.
    const std::optional<QString> query = dueIssuesQuery(from, through);
    // A day in the wrong form gives an empty success without asking Linear, so an empty list
    // doesn't prove that a request was made.
    if (!query)
        co_return std::vector<DueIssue>{};
    Result<JSONValue> answer = co_await request(*query);
    if (!answer)
        co_return std::unexpected(answer.error());
    std::expected<std::vector<DueIssue>, APIError> issues = readDueIssues(*answer);
    if (!issues)
        co_return linearFailure<std::vector<DueIssue>>(issues.error());
    co_return std::move(*issues);
}

QCoro::Task<LinearClient::Result<std::vector<LinearClient::DelegatedIssue>>>
LinearClient::delegatedIssues(QString before, QString from) const {
    // As in dueIssues(), the end day comes first in the parameters but second in the query
    // builder, and a malformed day gives an empty list.
    const std::optional<QString> query = delegatedIssuesQuery(from, before);
    if (!query)
        co_return std::vector<DelegatedIssue>{};
    Result<JSONValue> answer = co_await request(*query);
    if (!answer)
        co_return std::unexpected(answer.error());
    std::expected<std::vector<DelegatedIssue>, APIError> issues = readDelegatedIssues(*answer);
    if (!issues)
        co_return linearFailure<std::vector<DelegatedIssue>>(issues.error());
    co_return std::move(*issues);
}

std::optional<PullRequestRef> LinearClient::readAttached(const JSONValue& answer, const QString& repo) {
    const std::vector<JSONValue> nodes = linearElementsAt(answer, {"data", "issue", "attachments", "nodes"});
    // Walks the list backwards, so that of several pull requests in the same repository the last
    // one listed wins. Addresses that aren't pull requests, or belong to another repository, are
    // passed over.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        const std::optional<Url> url = linearUrlOf(linearTextAt(*node, {"url"}));
        if (!url)
            continue;
        const std::optional<PullRequestRef> pull = PullRequestRef::fromURL(*url);
        if (pull && pull->repo.compare(repo, Qt::CaseInsensitive) == 0)
            return pull;
    }
    return std::nullopt;
}

QCoro::Task<LinearClient::Result<std::optional<PullRequestRef>>> LinearClient::attached(QString issueID,
                                                                                     QString repo) const {
    Result<JSONValue> answer = co_await request(kAttachedQuery, idVariables(issueID));
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return readAttached(*answer, repo);
}

std::optional<QString> LinearClient::closingState(const JSONValue& answer) {
    const std::vector<JSONValue> nodes = linearElementsAt(answer, {"data", "issue", "team", "states", "nodes"});
    // Canceled is tried in full before completed: with canceled states at positions 5 and 3 and a
    // completed one at 1, the canceled state at 3 is chosen.
    for (const char* type : {"canceled", "completed"}) {
        // Points into `nodes`, which stays unchanged for as long as the pointer is used.
        const JSONValue* lowest = nullptr;
        double lowestPosition = 0;
        for (const JSONValue& node : nodes) {
            if (linearTextAt(node, {"type"}) != std::optional<QString>(QLatin1String(type)))
                continue;
            const std::optional<JSONValue> position = node.member(QStringLiteral("position"));
            // A state without a numeric position counts as 0. On equal positions the first one
            // listed stays, because the comparison below is strict.
            const double p = position ? position->asNumber().value_or(0) : 0;
            if (!lowest || p < lowestPosition) {
                lowest = &node;
                lowestPosition = p;
            }
        }
        // If the chosen state has no id, the search goes on to the next type, not to the next
        // state of the same type.
        if (lowest)
            if (std::optional<QString> id = linearTextAt(*lowest, {"id"}))
                return id;
    }
    return std::nullopt;
}

QCoro::Task<LinearClient::Result<bool>> LinearClient::stop(QString issueID) const {
    // Stopping takes two requests, since the state to move to depends on the issue's team. If this
    // read fails, nothing has been changed yet.
    Result<JSONValue> closing = co_await request(kClosingQuery, idVariables(issueID));
    if (!closing)
        co_return std::unexpected(closing.error());
    const std::optional<QString> state = closingState(*closing);
    Variables input;
    // The null has to be sent explicitly: it clears the delegate, whereas a member left out of the
    // input leaves its field alone. For that reason stateId is added only when a state was found.
    input.emplace_back(QStringLiteral("delegateId"), JSONValue::null());
    if (state)
        input.emplace_back(QStringLiteral("stateId"), JSONValue::string(*state));
    Variables variables = idVariables(issueID);
    variables.emplace_back(QStringLiteral("input"), JSONValue::object(std::move(input)));
    Result<JSONValue> answer = co_await request(kStopMutation, std::move(variables));
    if (!answer)
        co_return std::unexpected(answer.error());
    const std::optional<JSONValue> success = linearMemberAt(*answer, {"data", "issueUpdate", "success"});
    // An answer without errors can still say success: false, so only an explicit true is accepted.
    if (!success || success->asBool() != std::optional<bool>(true))
        co_return linearFailure<bool>(linearBadResponse("Linear didn't take the agent off it"));
    // False is still a success: the agent is off the issue, but no closing state was found and the
    // issue stays in the state it had.
    co_return state.has_value();
}

QCoro::Task<LinearClient::Result<void>> LinearClient::trash(LinearIssueRef issue) const {
    Result<JSONValue> answer = co_await request(kTrashMutation, idVariables(issue.id));
    if (!answer)
        co_return std::unexpected(answer.error());
    const std::optional<JSONValue> success = linearMemberAt(*answer, {"data", "issueDelete", "success"});
    // Linear is given the issue's id; the identifier is used only to name the issue in this
    // message.
    if (!success || success->asBool() != std::optional<bool>(true))
        co_return linearFailure<void>(APIError::of(APIError::Kind::badResponse,
                                            QStringLiteral("Linear didn't take ") + issue.identifier +
                                                QStringLiteral(" back")));
    co_return {};
}

std::map<QString, QString> LinearClient::readStates(const JSONValue& answer) {
    std::map<QString, QString> states;
    for (const JSONValue& node : linearElementsAt(answer, {"data", "issues", "nodes"})) {
        const std::optional<QString> id = linearTextAt(node, {"id"});
        const std::optional<QString> type = linearTextAt(node, {"state", "type"});
        // Issues that Linear doesn't return, or returns without a state type, are absent from the
        // map, so callers must allow for an id they asked about having no entry.
        if (id && type)
            states[*id] = *type;
    }
    return states;
}

QCoro::Task<LinearClient::Result<std::map<QString, QString>>> LinearClient::states(std::vector<QString> ids) const {
    std::vector<JSONValue> list;
    // The ids are moved out of the coroutine's own copy of the list, which leaves the caller's
    // strings untouched.
    for (QString& id : ids)
        list.push_back(JSONValue::string(std::move(id)));
    Variables variables;
    variables.emplace_back(QStringLiteral("ids"), JSONValue::array(std::move(list)));
    Result<JSONValue> answer = co_await request(kStatesQuery, std::move(variables));
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return readStates(*answer);
}

std::expected<LinearIssueRef, APIError> LinearClient::readCreatedIssue(const JSONValue& answer) {
    const std::optional<JSONValue> success = linearMemberAt(answer, {"data", "issueCreate", "success"});
    const std::optional<QString> id = linearTextAt(answer, {"data", "issueCreate", "issue", "id"});
    const std::optional<QString> identifier = linearTextAt(answer, {"data", "issueCreate", "issue", "identifier"});
    const std::optional<Url> url = linearUrlOf(linearTextAt(answer, {"data", "issueCreate", "issue", "url"}));
    // All four parts are required, because the reference has to be complete to be kept. This
    // failure doesn't prove that nothing was made: success: true with an unusable url ends here
    // too.
    if (!success || success->asBool() != std::optional<bool>(true) || !id || !identifier || !url)
        return std::unexpected(linearBadResponse("Linear didn't add the issue"));
    return LinearIssueRef{*id, *identifier, *url};
}

QCoro::Task<LinearClient::Result<LinearIssueRef>> LinearClient::createIssue(Variables input) const {
    Variables variables;
    variables.emplace_back(QStringLiteral("input"), JSONValue::object(std::move(input)));
    // Sent once, with no retry. After an error the issue may or may not exist, so a caller should
    // look for it before asking again.
    Result<JSONValue> answer = co_await request(kCreateIssueMutation, std::move(variables));
    if (!answer)
        co_return std::unexpected(answer.error());
    std::expected<LinearIssueRef, APIError> issue = readCreatedIssue(*answer);
    if (!issue)
        co_return linearFailure<LinearIssueRef>(issue.error());
    co_return std::move(*issue);
}

} // namespace brx
