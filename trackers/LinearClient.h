#pragma once

// The one way the program talks to Linear: GraphQL documents posted to
// "<base>/graphql" under the user's personal API key, and the records its
// answers are read into. The client keeps nothing between calls and never
// sends a request twice; its callers decide what to show and when to retry.

#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CodeRefs.h"
#include "model/FixRecords.h"
#include "model/records/LinearDueIssue.h"
#include "model/records/LinearWorkspace.h"

#include <QString>
#include <QUrl>
#include <expected>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

class HttpClient;

// One notification of the user's Linear inbox: the notification's own id,
// what it is about, the issue, who caused it (`actor` "Someone" when Linear
// names nobody) and when (the distant past when unknown).
struct LinearItem {
    enum class Kind { mention, commentMention, assigned };
    QString id;
    Kind kind = Kind::mention;
    QString identifier;
    QString title;
    Url url;
    QString actor;
    std::optional<QString> actorEmail;
    std::optional<QString> comment;
    Timestamp createdAt = kDistantPast;
    friend bool operator==(const LinearItem&, const LinearItem&) = default;
};

// A workspace user that is an agent: Linear's id and the name shown.
struct LinearAgent {
    QString id;
    QString name;
    friend bool operator==(const LinearAgent&, const LinearAgent&) = default;
};

class LinearClient {
  public:
    // A Linear issue of the user that has a due date
    // (model/records/LinearDueIssue.h).
    using DueIssue = LinearDueIssue;
    // An open issue the user created and gave to someone else, with a due
    // date; `assignee` is the display name, else the name.
    struct DelegatedIssue {
        QString id;
        QString identifier;
        QString title;
        Url url;
        QString dueDate;
        QString assignee;
        std::optional<QString> assigneeEmail;
        friend bool operator==(const DelegatedIssue&, const DelegatedIssue&) = default;
    };
    // One read of the inbox: the notifications that need the user, the ones
    // read or archived, snoozed until a time to come, and assignments whose
    // issue is finished; complete when the read reached the inbox's end.
    struct Inbox {
        std::vector<LinearItem> items;
        std::set<QString> readIDs;
        std::map<QString, Timestamp> snoozedUntil;
        std::set<QString> doneIDs;
        bool isComplete = false;
    };
    // One page of the inbox: what it holds, whether it is the last one, and
    // the cursor of the next.
    struct InboxPage {
        Inbox inbox;
        bool last = true;
        std::optional<QString> cursor;
    };

    template <class T> using Result = std::expected<T, RequestError>;
    using Variables = std::vector<JSONValue::Member>;

    static constexpr double kTimeoutSeconds = 30;
    static constexpr int kInboxPageSize = 50;

    // The documents, exactly as sent.
    static const QString kViewerQuery;
    static const QString kTeamsQuery;
    static const QString kAgentsQuery;
    static const QString kInboxQuery;
    static const QString kAttachedQuery;
    static const QString kClosingQuery;
    static const QString kStopMutation;
    static const QString kTrashMutation;
    static const QString kStatesQuery;
    static const QString kCreateIssueMutation;
    // True for a day written as four, two and two ASCII digits joined by "-".
    static bool isDayText(const QString& day);
    // The due and delegated reads carry their days in the document; none when
    // a day is not such a text.
    static std::optional<QString> dueIssuesQuery(const QString& from, const QString& through);
    static std::optional<QString> delegatedIssuesQuery(const QString& from, const QString& before);

    // A client of Linear under `base` (the GraphQL endpoint is "/graphql" on
    // it) sending `apiKey` unchanged with every request.
    LinearClient(HttpClient& http, QUrl base, QString apiKey);

    // Posts `query` with `variables` (an empty object when there are none);
    // the whole answer. The first GraphQL error's message fails it at any
    // status; a 2xx that is not JSON fails as a bad response (what it
    // answers may have been done); any other status fails with its body.
    QCoro::Task<Result<JSONValue>> request(QString query, Variables variables = {}) const;

    // The key test: who the key belongs to (e-mail, else name, else "Linear").
    QCoro::Task<Result<QString>> viewer() const;
    QCoro::Task<Result<LinearWorkspace>> teams() const;
    QCoro::Task<Result<Inbox>> inbox(Timestamp now, int pages) const;
    QCoro::Task<Result<std::vector<DueIssue>>> dueIssues(QString through, QString from) const;
    QCoro::Task<Result<std::vector<DelegatedIssue>>> delegatedIssues(QString before, QString from) const;
    // The pull request of `repo` (any letter case) attached last to the issue.
    QCoro::Task<Result<std::optional<PullRequestRef>>> attached(QString issueID, QString repo) const;
    // Takes the agent off the issue and moves it to its team's canceled (else
    // completed) state; true when a state was chosen and set.
    QCoro::Task<Result<bool>> stop(QString issueID) const;
    QCoro::Task<Result<void>> trash(LinearIssueRef issue) const;
    // Issue id -> its workflow state's type.
    QCoro::Task<Result<std::map<QString, QString>>> states(std::vector<QString> ids) const;
    // Creates an issue from `input` (an IssueCreateInput object's members).
    QCoro::Task<Result<LinearIssueRef>> createIssue(Variables input) const;

    // The readers of answers (whole answers, "data" included).
    static std::expected<LinearWorkspace, APIError> workspace(const JSONValue& answer);
    static std::vector<LinearAgent> agents(const JSONValue& answer);
    static std::expected<InboxPage, APIError> inboxPage(const JSONValue& answer, Timestamp now);
    static std::expected<std::vector<DueIssue>, APIError> readDueIssues(const JSONValue& answer);
    static std::expected<std::vector<DelegatedIssue>, APIError> readDelegatedIssues(const JSONValue& answer);
    static std::optional<PullRequestRef> readAttached(const JSONValue& answer, const QString& repo);
    // The closing state's id chosen from the Closing read's answer.
    static std::optional<QString> closingState(const JSONValue& answer);
    static std::map<QString, QString> readStates(const JSONValue& answer);
    static std::expected<LinearIssueRef, APIError> readCreatedIssue(const JSONValue& answer);

  private:
    HttpClient* http_;
    QUrl endpoint_;
    QString apiKey_;
};

} // namespace brx
