// Linear's GraphQL client against a fake Linear: what every request carries,
// which answers fail and with what, the documents as sent, and the readers
// of the inbox, the due and delegated issues, states, attachments and the
// closing state.

#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "trackers/LinearClient.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace brx::linearclient {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kKey = QStringLiteral("lin_api_secret123");
// The client adds /graphql to the base address it is given. Queries and mutations both go to this
// one path, so a test that needs different answers must tell them apart by the document in the
// body.
const QString kPath = QStringLiteral("/linear/graphql");

struct Linear {
    FakeHttpServer server;
    HttpClient http;
    LinearClient client{http, server.url(QStringLiteral("/linear")), kKey};

    // A later call replaces the earlier answer, which lets one test go through several; until then
    // the same answer serves request after request.
    void answer(int status, const QByteArray& body) { server.on("POST", kPath, Reply::json(status, body)); }
    QJsonObject sent(size_t i) const { return server.requests().at(i).json(); }
};

JSONValue parsed(const QByteArray& json) { return *JSONValue::parse(json); }

const APIError* apiError(const RequestError& error) { return std::get_if<APIError>(&error); }

TEST(LinearClient, RequestCarriesTheRawKeyAndAlwaysAnObjectOfVariables) {
    Linear l;
    l.answer(200, R"({"data":{"viewer":{"name":"Ana","email":"ana@x.com"}}})");
    EXPECT_EQ(test::finish(l.client.viewer()).value(), QStringLiteral("ana@x.com"));
    ASSERT_EQ(l.server.requests().size(), 1u);
    const FakeHttpServer::Request& r = l.server.requests().front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, kPath);
    EXPECT_EQ(r.header("authorization"), kKey.toUtf8());
    EXPECT_EQ(r.header("content-type"), "application/json");
    EXPECT_EQ(r.json().value("query").toString(), LinearClient::kViewerQuery);
    // Checked before the emptiness, since toObject() gives an empty object for a missing value as
    // well. A query without variables sends {}.
    ASSERT_TRUE(r.json().value("variables").isObject());
    EXPECT_TRUE(r.json().value("variables").toObject().isEmpty());
}

// Which answers succeed, and what a failure carries: the first GraphQL
// error's message wins at any status; else the status and the whole body. A
// 2xx that is not JSON is a bad response, never Linear's own refusal: what it
// answers may have been done.
TEST(LinearClient, ErrorsAndStatusesDecideAsTheyShould) {
    struct Case {
        int status;
        QByteArray body;
        bool succeeds;
        QString failureBody;
        APIError::Kind kind = APIError::Kind::http;
    };
    // An errors list counts by its first message: an empty list or a message that is not text does
    // not fail a 200. With the 400, whose message is null, the status still fails it and the whole
    // body is kept in place of a message.
    const std::vector<Case> cases = {
        {200, R"({"data":{"viewer":{}},"errors":[{"message":"Bad thing"},{"message":"Other"}]})", false, "Bad thing"},
        {200, R"({"data":{"viewer":{}},"errors":[]})", true, {}},
        {200, R"({"data":{},"errors":[{"message":3}]})", true, {}},
        {400, R"({"errors":[{"message":null}]})", false, R"({"errors":[{"message":null}]})"},
        {401, R"({"errors":[{"message":"Authentication required"}]})", false, "Authentication required"},
        {502, "<html>Bad gateway</html>", false, "<html>Bad gateway</html>"},
        {200, "not json", false, {}, APIError::Kind::badResponse},
        {201, "<html>Created</html>", false, {}, APIError::Kind::badResponse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        Linear l;
        l.answer(c.status, c.body);
        auto answer = test::finish(l.client.request(QStringLiteral("query { x }")));
        ASSERT_EQ(answer.has_value(), c.succeeds);
        if (c.succeeds) {
            EXPECT_EQ(*answer, parsed(c.body));
            continue;
        }
        const APIError* error = apiError(answer.error());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, c.kind);
        if (c.kind != APIError::Kind::http)
            continue;
        EXPECT_EQ(error->service, QStringLiteral("Linear"));
        EXPECT_EQ(error->status, c.status);
        EXPECT_EQ(error->body, c.failureBody);
    }
}

TEST(LinearClient, KeyTestNamesWhoTheKeyBelongsTo) {
    // The email is preferred, then the name, and last the service's own name, so an answer without
    // a viewer still succeeds.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {R"({"data":{"viewer":{"name":"Ana","email":"ana@x.com"}}})", "ana@x.com"},
        {R"({"data":{"viewer":{"name":"Ana","email":null}}})", "Ana"},
        {R"({"data":{}})", "Linear"},
    };
    for (const auto& [body, expected] : cases) {
        Linear l;
        l.answer(200, body);
        EXPECT_EQ(test::finish(l.client.viewer()).value(), expected);
    }
}

TEST(LinearClient, DocumentsAreSentExactly) {
    EXPECT_EQ(LinearClient::kTeamsQuery, QStringLiteral("query { viewer { id teams(first: 50) { nodes { id name key } } } }"));
    EXPECT_EQ(LinearClient::kCreateIssueMutation,
              QStringLiteral("mutation Add($input: IssueCreateInput!) {\n  issueCreate(input: $input) { success issue "
                             "{ id identifier url } }\n}"));
    EXPECT_EQ(LinearClient::kTrashMutation, QStringLiteral("mutation Trash($id: String!) { issueDelete(id: $id) { success } }"));
    EXPECT_EQ(LinearClient::kStatesQuery,
              QStringLiteral("query States($ids: [ID!]) { issues(first: 50, filter: { id: { in: $ids } }) { nodes { id "
                             "state { type } } } }"));
    EXPECT_EQ(LinearClient::kStopMutation,
              QStringLiteral("mutation Stop($id: String!, $input: IssueUpdateInput!) { issueUpdate(id: $id, input: "
                             "$input) { success } }"));
    // The long document is pinned by its start, its end and its 17 line breaks, so a line added or
    // dropped in the middle shows while other edits there do not.
    const QString inbox = LinearClient::kInboxQuery;
    EXPECT_TRUE(inbox.startsWith(QStringLiteral("query Inbox($after: String) {\n  notifications(first: 50, after: "
                                                "$after, filter: { type: { in: [\"issueMention\", "
                                                "\"issueCommentMention\", \"issueAssignedToYou\"] } }) {\n")));
    EXPECT_TRUE(inbox.endsWith(QStringLiteral("    pageInfo { hasNextPage endCursor }\n  }\n}")));
    EXPECT_EQ(inbox.count(QLatin1Char('\n')), 17);
    EXPECT_EQ(LinearClient::dueIssuesQuery("2026-01-01", "2026-01-31").value(),
              QStringLiteral("query { viewer { assignedIssues(first: 20, orderBy: updatedAt, filter: { dueDate: { gte: "
                             "\"2026-01-01\", lte: \"2026-01-31\" }, state: { type: { nin: [\"completed\", "
                             "\"canceled\"] } } }) {\n  nodes { identifier title url dueDate } } } }"));
    // The end day is outside the range here, lt, where the due query above includes it with lte.
    // The assignee must be someone other than the key's owner, so issues with no assignee and the
    // owner's own are left out.
    EXPECT_EQ(LinearClient::delegatedIssuesQuery("2026-01-01", "2026-01-31").value(),
              QStringLiteral("query { viewer { createdIssues(first: 20, orderBy: updatedAt, filter: { assignee: { "
                             "null: false, isMe: { eq: false } }, dueDate: { gte: \"2026-01-01\", lt: \"2026-01-31\" "
                             "}, state: { type: { nin: [\"completed\", \"canceled\"] } } }) {\n  nodes { id "
                             "identifier title url dueDate assignee { name displayName email } } } } }"));
}

// A day other than four, two and two ASCII digits sends nothing.
TEST(LinearClient, DueReadsSendNothingForABadDay) {
    Linear l;
    // This would read as an empty list for dueIssues too, so an empty result proves little there;
    // the check that no request arrived is what counts.
    l.answer(200, R"({"data":{"viewer":{"assignedIssues":{"nodes":[]}}}})");
    // A one-digit month, a time after the day, Arabic-Indic digits and slashes. The third matters
    // because QChar::isDigit and the like accept digits of other scripts.
    for (const QString& bad : {QStringLiteral("2026-1-05"), QStringLiteral("2026-01-05T10:00"),
                               QStringLiteral("٢٠٢٦-٠١-٠٥"), QStringLiteral("2026/01/05")}) {
        EXPECT_TRUE(test::finish(l.client.dueIssues(bad, "2026-01-01")).value().empty());
        EXPECT_TRUE(test::finish(l.client.delegatedIssues("2026-01-05", bad)).value().empty());
    }
    EXPECT_TRUE(l.server.requests().empty());
}

TEST(LinearClient, DueAndDelegatedIssuesAreReadSortedAndNeedTheirList) {
    Linear l;
    // A-2 comes before A-1 in the answer and after it in the result, which is sorted by due day.
    // A-3 has no day and 7 is no object, so both are dropped without failing the rest. The fake
    // answers whatever days are asked for.
    l.answer(200, R"({"data":{"viewer":{"assignedIssues":{"nodes":[
        {"identifier":"A-2","title":"Two","url":"https://linear.app/a/2","dueDate":"2026-01-09"},
        {"identifier":"A-1","title":"One","url":"https://linear.app/a/1","dueDate":"2026-01-02"},
        {"identifier":"A-3","title":"No date","url":"https://linear.app/a/3"},
        7]}}}})");
    auto due = test::finish(l.client.dueIssues("2026-01-31", "2026-01-01")).value();
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].identifier, QStringLiteral("A-1"));
    EXPECT_EQ(due[1].dueDate, QStringLiteral("2026-01-09"));

    // Sorted by day again: B-2 on the 1st goes before B-1 on the 3rd. The display name is taken
    // before the name, so Cy gives cy, and B-3 is dropped because its assignee has neither.
    l.answer(200, R"({"data":{"viewer":{"createdIssues":{"nodes":[
        {"id":"i1","identifier":"B-1","title":"T","url":"https://linear.app/b/1","dueDate":"2026-01-03","assignee":{"name":"Bo","email":"bo@x.com"}},
        {"id":"i2","identifier":"B-2","title":"T","url":"https://linear.app/b/2","dueDate":"2026-01-01","assignee":{"name":"Cy","displayName":"cy"}},
        {"id":"i3","identifier":"B-3","title":"T","url":"https://linear.app/b/3","dueDate":"2026-01-01","assignee":{}}]}}}})");
    auto delegated = test::finish(l.client.delegatedIssues("2026-01-31", "2026-01-01")).value();
    ASSERT_EQ(delegated.size(), 2u);
    EXPECT_EQ(delegated[0].assignee, QStringLiteral("cy"));
    EXPECT_EQ(delegated[1].assignee, QStringLiteral("Bo"));
    EXPECT_EQ(delegated[1].assigneeEmail, std::optional<QString>("bo@x.com"));

    // Without their list the answer says nothing: a failure, not an empty list.
    for (const QByteArray& empty : {QByteArray(R"({"data":{}})"), QByteArray(R"({"data":{"viewer":null}})")}) {
        l.answer(200, empty);
        auto failedDue = test::finish(l.client.dueIssues("2026-01-31", "2026-01-01"));
        ASSERT_FALSE(failedDue);
        EXPECT_EQ(apiError(failedDue.error())->kind, APIError::Kind::badResponse);
        EXPECT_FALSE(test::finish(l.client.delegatedIssues("2026-01-31", "2026-01-01")));
    }
}

// A fixed now, so that the snooze times in the next test fall on a known side of it: 13:00 is
// still ahead, 11:00 is past.
const Timestamp kNow = *parseISO8601Date(u"2026-03-01T12:00:00Z");

// The inbox's rules per notification, in their order.
TEST(LinearClient, InboxSortsEachNotification) {
    // n1, an assignment whose issue is a duplicate, goes under done and not under read, though it
    // has a readAt. n2, a mention, stays an item although its issue is completed. n3 is archived
    // and goes under read, n4 is snoozed until an hour after kNow, and n5's snooze ended an hour
    // before it, so n5 is an item. n6 has a type the inbox query does not ask for, n7's issue has
    // no url, and the last two lack an id or are no object, so they appear nowhere.
    const JSONValue answer = parsed(R"({"data":{"notifications":{"pageInfo":{"hasNextPage":false},"nodes":[
      {"id":"n1","type":"issueAssignedToYou","readAt":"2026-02-01T00:00:00Z","issue":{"identifier":"A-1","title":"T","url":"https://linear.app/1","state":{"type":"duplicate"}}},
      {"id":"n2","type":"issueMention","readAt":null,"archivedAt":null,"createdAt":"2026-02-28T12:00:00Z","actor":{"name":"Ana","email":"Ana@x.com"},"issue":{"identifier":"A-2","title":"Two","url":"https://linear.app/2","state":{"type":"completed"}},"comment":{"body":"hi"}},
      {"id":"n3","type":"issueCommentMention","archivedAt":"2026-02-01T00:00:00Z","issue":{"identifier":"A-3","title":"T","url":"https://linear.app/3"}},
      {"id":"n4","type":"issueMention","snoozedUntilAt":"2026-03-01T13:00:00Z","issue":{"identifier":"A-4","title":"T","url":"https://linear.app/4"}},
      {"id":"n5","type":"issueMention","snoozedUntilAt":"2026-03-01T11:00:00Z","createdAt":"nonsense","issue":{"identifier":"A-5","title":"T","url":"https://linear.app/5"}},
      {"id":"n6","type":"issueStatusChanged","issue":{"identifier":"A-6","title":"T","url":"https://linear.app/6"}},
      {"id":"n7","type":"issueMention","issue":{"identifier":"A-7","title":"T"}},
      {"type":"issueMention"}, "text"]}}})");
    auto page = LinearClient::inboxPage(answer, kNow);
    ASSERT_TRUE(page);
    const LinearClient::Inbox& inbox = page->inbox;
    EXPECT_EQ(inbox.doneIDs, (std::set<QString>{"n1"}));
    EXPECT_EQ(inbox.readIDs, (std::set<QString>{"n3"}));
    ASSERT_EQ(inbox.snoozedUntil.size(), 1u);
    EXPECT_EQ(inbox.snoozedUntil.at("n4"), *parseISO8601Date(u"2026-03-01T13:00:00Z"));
    ASSERT_EQ(inbox.items.size(), 2u);
    const LinearItem& mention = inbox.items[0];
    EXPECT_EQ(mention.id, QStringLiteral("n2"));
    EXPECT_EQ(mention.kind, LinearItem::Kind::mention);
    EXPECT_EQ(mention.actor, QStringLiteral("Ana"));
    EXPECT_EQ(mention.actorEmail, std::optional<QString>("Ana@x.com"));
    EXPECT_EQ(mention.comment, std::optional<QString>("hi"));
    EXPECT_EQ(mention.createdAt, *parseISO8601Date(u"2026-02-28T12:00:00Z"));
    EXPECT_EQ(inbox.items[1].id, QStringLiteral("n5"));
    // No actor in the answer gives Someone, and a createdAt that does not parse gives
    // kDistantPast; neither drops the item.
    EXPECT_EQ(inbox.items[1].actor, QStringLiteral("Someone"));
    EXPECT_EQ(inbox.items[1].createdAt, kDistantPast);
    EXPECT_TRUE(page->last);
}

// Without the list and its page facts an answer is no inbox at all.
TEST(LinearClient, InboxWithoutItsListFails) {
    // The third body has its nodes but no pageInfo, and the fourth has an object where the list
    // belongs. These go through client.inbox, so the failure of a single page is shown to reach
    // the caller.
    for (const QByteArray& body :
         {QByteArray(R"({"data":{}})"), QByteArray(R"({"data":{"notifications":null}})"),
          QByteArray(R"({"data":{"notifications":{"nodes":[]}}})"),
          QByteArray(R"({"data":{"notifications":{"nodes":{},"pageInfo":{}}}})")}) {
        SCOPED_TRACE(body.toStdString());
        Linear l;
        l.answer(200, body);
        auto inbox = test::finish(l.client.inbox(kNow, 4));
        ASSERT_FALSE(inbox);
        EXPECT_EQ(apiError(inbox.error())->kind, APIError::Kind::badResponse);
    }
}

// One page of count mentions, numbered from first. hasNext is text so that it can have three
// states: true, false, or empty to leave the field out. An empty cursor leaves endCursor out as
// well.
QByteArray inboxPageBody(int first, int count, const QString& hasNext, const QString& cursor) {
    QJsonArray nodes;
    for (int i = first; i < first + count; ++i)
        nodes.append(QJsonObject{{"id", QStringLiteral("n%1").arg(i)},
                                 {"type", "issueMention"},
                                 {"issue", QJsonObject{{"identifier", "A-1"}, {"title", "T"},
                                                       {"url", "https://linear.app/1"}}}});
    QJsonObject pageInfo;
    if (!hasNext.isEmpty())
        pageInfo.insert("hasNextPage", hasNext == u"true");
    if (!cursor.isEmpty())
        pageInfo.insert("endCursor", cursor);
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"notifications",
                                                           QJsonObject{{"nodes", nodes}, {"pageInfo", pageInfo}}}}}})
        .toJson(QJsonDocument::Compact);
}

// Pages follow their cursors up to the limit; the read is complete only
// when a page says it is the last.
TEST(LinearClient, InboxPagesFollowCursorsUpToTheLimit) {
    struct Case {
        int total;
        bool cursorGiven;
        bool hasNextMissing;
        int requests;
        size_t items;
        bool complete;
    };
    // 230 items need five pages of 50, so a limit of 4 ends at 200 and incomplete. 120 come as 50,
    // 50 and 20, and the third page says it is the last. With no cursor to follow, the read ends
    // after one page, incomplete because that page said more follow. A page without hasNextPage is
    // taken as the last, so its 50 items count as complete.
    for (const Case& c : std::vector<Case>{{230, true, false, 4, 200, false},
                                           {120, true, false, 3, 120, true},
                                           {230, false, false, 1, 50, false},
                                           {230, true, true, 1, 50, true}}) {
        SCOPED_TRACE(c.total);
        Linear l;
        // Acts as a paging server whose cursor is the index of the next item: an after of "100"
        // with 120 in total gives a count of 20 and no more pages. A null after starts at 0.
        l.server.on("POST", kPath, [&](const FakeHttpServer::Request& r) {
            const QJsonValue after = r.json().value("variables").toObject().value("after");
            const int first = after.isString() ? after.toString().toInt() : 0;
            const int count = std::min(50, c.total - first);
            const bool more = first + count < c.total;
            return Reply::json(200, inboxPageBody(first, count, c.hasNextMissing ? QString() : more ? "true" : "false",
                                                  more && c.cursorGiven ? QString::number(first + count) : QString()));
        });
        auto inbox = test::finish(l.client.inbox(kNow, 4));
        ASSERT_TRUE(inbox);
        EXPECT_EQ(int(l.server.requests().size()), c.requests);
        EXPECT_EQ(inbox->items.size(), c.items);
        EXPECT_EQ(inbox->isComplete, c.complete);
        // after is sent on the first page as well, as null, and the second request carries the
        // cursor 50 that the first page gave.
        EXPECT_TRUE(l.sent(0).value("variables").toObject().contains("after"));
        EXPECT_TRUE(l.sent(0).value("variables").toObject().value("after").isNull());
        if (c.requests > 1) {
            EXPECT_EQ(l.sent(1).value("variables").toObject().value("after").toString(), QStringLiteral("50"));
        }
    }
    // A limit of 0 pages is no failure: nothing is sent, and the empty inbox is marked incomplete
    // so that it is not taken for one with nothing in it.
    Linear none;
    auto empty = test::finish(none.client.inbox(kNow, 0));
    EXPECT_FALSE(empty->isComplete);
    EXPECT_TRUE(none.server.requests().empty());
}

TEST(LinearClient, StopChoosesTheLowestCanceledStateElseCompleted) {
    struct Case {
        QByteArray states;
        std::optional<QString> chosen;
    };
    // A canceled state wins over a completed one even at a higher position: c1 at 1 beats d0 at 0,
    // and also c3 at 3. Among completed states d1, without a position, goes before d2 at 2. A
    // canceled state without an id can't be used, so the third row falls to d. With just a started
    // state there is nothing to choose.
    for (const Case& c : std::vector<Case>{
             {R"([{"id":"c3","type":"canceled","position":3},{"id":"c1","type":"canceled","position":1},{"id":"d0","type":"completed","position":0}])", "c1"},
             {R"([{"id":"d2","type":"completed","position":2},{"id":"d1","type":"completed"}])", "d1"},
             {R"([{"type":"canceled","position":0},{"id":"d","type":"completed"}])", "d"},
             {R"([{"id":"s","type":"started"}])", std::nullopt}}) {
        SCOPED_TRACE(c.states.toStdString());
        Linear l;
        // stop asks for the team's states and then sends the update, both to kPath, so the handler
        // answers by the document.
        l.server.on("POST", kPath, [&](const FakeHttpServer::Request& r) {
            if (r.json().value("query").toString() == LinearClient::kClosingQuery)
                return Reply::json(200, R"({"data":{"issue":{"team":{"states":{"nodes":)" + c.states + "}}}}}");
            return Reply::json(200, R"({"data":{"issueUpdate":{"success":true}}})");
        });
        auto stopped = test::finish(l.client.stop("issue-1"));
        ASSERT_TRUE(stopped);
        // The value says whether the issue was also closed; taking the agent off without closing
        // is false, not an error.
        EXPECT_EQ(*stopped, c.chosen.has_value());
        ASSERT_EQ(l.server.requests().size(), 2u);
        const QJsonObject variables = l.sent(1).value("variables").toObject();
        EXPECT_EQ(variables.value("id").toString(), QStringLiteral("issue-1"));
        const QJsonObject input = variables.value("input").toObject();
        // delegateId has to be there as null: a field left out of an update asks for no change,
        // and the agent would stay on the issue.
        EXPECT_TRUE(input.contains("delegateId") && input.value("delegateId").isNull());
        EXPECT_EQ(input.contains("stateId"), c.chosen.has_value());
        if (c.chosen) {
            EXPECT_EQ(input.value("stateId").toString(), *c.chosen);
        }
    }
    // The same answer serves whatever stop sends, and a missing issueUpdate counts like success
    // false: a failure, not a false result.
    for (const QByteArray& refused :
         {QByteArray(R"({"data":{"issueUpdate":{"success":false}}})"), QByteArray(R"({"data":{}})")}) {
        Linear l;
        l.answer(200, refused);
        auto stopped = test::finish(l.client.stop("issue-1"));
        ASSERT_FALSE(stopped);
        EXPECT_EQ(apiError(stopped.error())->text, QStringLiteral("Linear didn't take the agent off it"));
    }
}

TEST(LinearClient, TrashStatesAndAttachedReadTheirAnswers) {
    Linear l;
    // i1 goes into the mutation and ENG-4 into the error's text, so a mix-up of the two shows.
    const LinearIssueRef issue{"i1", "ENG-4", Url("https://linear.app/x/ENG-4")};
    l.answer(200, R"({"data":{"issueDelete":{"success":true}}})");
    EXPECT_TRUE(test::finish(l.client.trash(issue)));
    EXPECT_EQ(l.sent(0).value("variables").toObject().value("id").toString(), QStringLiteral("i1"));
    l.answer(200, R"({"data":{"issueDelete":{"success":false}}})");
    auto refused = test::finish(l.client.trash(issue));
    ASSERT_FALSE(refused);
    EXPECT_EQ(apiError(refused.error())->description(), APIError::of(APIError::Kind::badResponse,
                                                                     "Linear didn't take ENG-4 back").description());

    // Drops the two trash requests so that sent(0) below is the states query.
    l.server.clearRequests();
    // a appears twice and the later state is kept; b has no state and is left out of the map.
    l.answer(200, R"({"data":{"issues":{"nodes":[{"id":"a","state":{"type":"started"}},{"id":"a","state":{"type":"completed"}},{"id":"b"},{"id":"c","state":{"type":"canceled"}}]}}})");
    // An empty set of ids is still sent, as an empty list, and not answered locally.
    EXPECT_EQ(test::finish(l.client.states({})).value(),
              (std::map<QString, QString>{{"a", "completed"}, {"c", "canceled"}}));
    ASSERT_EQ(l.server.requests().size(), 1u);
    EXPECT_TRUE(l.sent(0).value("variables").toObject().value("ids").toArray().isEmpty());

    // Pulls 1 and 2 are both in the repository, whose name is matched without regard to case, and
    // the later one is taken. Pull 3 is in another repository and the last link is an issue.
    l.answer(200, R"({"data":{"issue":{"attachments":{"nodes":[
        {"url":"https://github.com/acme/app/pull/1"},{"url":"https://github.com/acme/app/pull/2"},
        {"url":"https://github.com/other/app/pull/3"},{"url":"https://github.com/acme/app/issues/4"}]}}}})");
    const auto pull = test::finish(l.client.attached("i1", "Acme/App")).value();
    ASSERT_TRUE(pull);
    EXPECT_EQ(pull->number, 2);
}

TEST(LinearClient, TeamsAndAgentsAreReadLeniently) {
    // t2 has no key and is kept with an empty one; t3 has no name and 5 is no object, so both are
    // dropped.
    auto workspace = LinearClient::workspace(parsed(R"({"data":{"viewer":{"id":"v1","teams":{"nodes":[
        {"id":"t1","name":"Eng","key":"ENG"},{"id":"t2","name":"Ops"},{"id":"t3"},5]}}}})"));
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->viewerID, QStringLiteral("v1"));
    ASSERT_EQ(workspace->teams.size(), 2u);
    EXPECT_EQ(workspace->teams[1].key, QString());
    // A missing viewer id fails the read even though the team list is there.
    auto noViewer = LinearClient::workspace(parsed(R"({"data":{"viewer":{"teams":{"nodes":[]}}}})"));
    ASSERT_FALSE(noViewer);
    EXPECT_EQ(noViewer.error().text, QStringLiteral("Linear didn't say who this key belongs to"));

    // Agents are the users with app true. User 1 has no active field and is kept, while 3 is
    // dropped for active false, 4 for app false and 5 for having no name to show. User 2 has just
    // a displayName, which serves as its name. zed is first in the answer and last in the result,
    // which is sorted by name.
    const auto agents = LinearClient::agents(parsed(R"({"data":{"users":{"nodes":[
        {"id":"1","name":"zed","app":true},{"id":"2","displayName":"Bot","app":true,"active":true},
        {"id":"3","name":"off","app":true,"active":false},{"id":"4","name":"human","app":false},
        {"id":"5","app":true},{"id":"6","name":"bot","app":true}]}}})"));
    ASSERT_EQ(agents.size(), 3u);
    EXPECT_EQ(agents[0].name, QStringLiteral("Bot"));
    EXPECT_EQ(agents[1].name, QStringLiteral("bot"));
    EXPECT_EQ(agents[2].name, QStringLiteral("zed"));
}

TEST(LinearClient, CreatedIssueNeedsSuccessAndAllItsFields) {
    // The second row has a complete issue but success false, and the third success true but no
    // url; either is enough to refuse the answer, and the three failures share one error text.
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {R"({"data":{"issueCreate":{"success":true,"issue":{"id":"i","identifier":"E-1","url":"https://linear.app/e/1"}}}})", true},
        {R"({"data":{"issueCreate":{"success":false,"issue":{"id":"i","identifier":"E-1","url":"https://linear.app/e/1"}}}})", false},
        {R"({"data":{"issueCreate":{"success":true,"issue":{"id":"i","identifier":"E-1"}}}})", false},
        {R"({"data":{}})", false},
    };
    for (const auto& [body, ok] : cases) {
        auto issue = LinearClient::readCreatedIssue(parsed(body));
        ASSERT_EQ(issue.has_value(), ok) << body.toStdString();
        if (!ok) {
            EXPECT_EQ(issue.error().text, QStringLiteral("Linear didn't add the issue"));
        }
    }
}

} // namespace
} // namespace brx::linearclient
