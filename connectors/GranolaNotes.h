#pragma once

// The meeting-notes connector: the questions the model asks the
// meeting-notes service about meetings and people, and the reading of the
// answers back into records.

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class MCPClient;

class GranolaNotes {
  public:
    // A next step found in meeting notes: whom it is for, what it is, when
    // it is due and the words in the notes (at most 240 characters).
    struct FoundPromise {
        QString person;
        QString what;
        std::optional<QString> due;
        std::optional<QString> said;
        friend bool operator==(const FoundPromise&, const FoundPromise&) = default;
    };

    // One thing a meeting settled: whom it involved and the answer or
    // decision in one sentence.
    struct Settled {
        QString person;
        QString what;
        friend bool operator==(const Settled&, const Settled&) = default;
    };

    // What the user promised in a meeting (at most 5) and whether the
    // service has notes of it at all.
    struct Promises {
        std::vector<FoundPromise> found;
        bool notesExist = true;
    };

    // One question to the service's "query_granola_meetings" tool: the
    // usable answer (`usableAnswer`), nothing for "NONE" or an empty answer,
    // or the failure of the call.
    using Query = std::function<QCoro::Task<std::expected<std::optional<QString>, RequestError>>(QString question)>;

    // The connector over the service's MCP client.
    explicit GranolaNotes(std::shared_ptr<MCPClient> client = {});
    // A connector that asks through `query` (tests give a fake).
    explicit GranolaNotes(Query query);
    GranolaNotes(const GranolaNotes&) = delete;
    GranolaNotes& operator=(const GranolaNotes&) = delete;

    // The MCP client asked (none for a connector over a `Query`); its auth
    // holds the service's sign-in.
    const std::shared_ptr<MCPClient>& client() const { return client_; }

    // The service's MCP endpoint: its own host over TLS, path "/mcp".
    static const QString& endpoint();

    // Sends one question; `cancel`, when given, aborts its request.
    QCoro::Task<std::expected<std::optional<QString>, RequestError>>
    ask(QString question, std::optional<CancelToken> cancel = std::nullopt) const;

    // Asks the PROMISE question of the meeting.
    QCoro::Task<std::expected<Promises, RequestError>> promises(Meeting meeting) const;

    static QString promiseQuestion(const QString& title, Timestamp start, const Meeting::AttendeeList& attendees);
    static QString owedQuestion(const QString& title, Timestamp start, const Meeting::AttendeeList& attendees);
    static QString settledQuestion(const QString& title, Timestamp start, const Meeting::AttendeeList& attendees);
    static QString discussedQuestion(const QString& name, const std::optional<QString>& email);
    static QString pastMeetingsQuestion(const QString& title, const Meeting::AttendeeList& attendees);

    // The fields after `tag` in one answer line, trimmed and without field
    // labels; none when the tag is not in the line.
    static std::optional<std::vector<QString>> taggedFields(const QString& line, const QString& tag);
    // One PROMISE or OWED line.
    static std::optional<FoundPromise> parsePromiseLine(const QString& line, const QString& tag);
    // The PROMISE or OWED lines of an answer, at most 5.
    static std::vector<FoundPromise> parseFoundPromises(const QString& answer, const QString& tag);
    static std::optional<Settled> parseSettledLine(const QString& line);
    // The SETTLED lines of an answer, at most 10.
    static std::vector<Settled> parseSettled(const QString& answer);

    // The answer without markup and trimmed; none when empty or when it
    // begins with "NONE" in any case.
    static std::optional<QString> usableAnswer(const QString& raw);
    static QString stripMarkup(const QString& text);
    static std::optional<QString> firstEmail(const QString& text);

  private:
    std::shared_ptr<MCPClient> client_;
    Query query_;
};

namespace triage {
// The meeting-notes connector the state holds from its start
// (triage/FirstGranola.cpp).
std::shared_ptr<GranolaNotes> firstGranola(AppModel& model);
} // namespace triage

} // namespace brx
