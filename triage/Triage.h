#pragma once

// How much a new mail or Slack message needs the user: rules that need no
// network (always at hand), then structured questions to the decisions
// client, whose answers become the scores of a `Judgment` by fixed formulas.
// The sorting never reads the user's needs-reply bar and never touches a
// card: the reader compares the scores with the sender's bar. It reports the
// AI's health through the model's four callbacks.

#include "ai/AIPause.h"
#include "ai/DecisionsClient.h"
#include "foundation/APIError.h"
#include "model/records/EmailMessage.h"
#include "model/records/Meeting.h"
#include "model/AgentRefs.h"
#include "connectors/GranolaNotes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class HttpClient;

struct Triage {
    // Sorting failed for message after message: the error that pauses it.
    struct SortingDown {
        static QString description() { return ai::sortingDownText(); }
        // The failure handed to `unavailable`: its sentence is the
        // description.
        static RequestError error();
    };
    using Answers = TextMap<DecisionsClient::Answer>;

    // None: the sorting asks no AI.
    std::optional<DecisionsClient> decisions;
    // The service answered that the session is signed out.
    std::function<void()> brenvixSignedOut;
    // The service or the model is out.
    std::function<void(const RequestError&)> unavailable;
    // The model gave a good answer.
    std::function<void()> answered;
    // Sorting the message with this key failed; true when that started a
    // pause (the message then gets the rules' judgment).
    std::function<bool(const QString&)> failed;
    std::optional<QString> about;
    bool todoMode = false;

    // ---- The questions, built once.
    static const std::vector<DecisionsClient::Question>& mailQuestions();
    static const DecisionsClient::Question& todoQuestion();
    static const DecisionsClient::Question& stepQuestion();
    static const DecisionsClient::Question& sameTaskQuestion();

    // ---- The judges. A failure reaches the caller only when the request
    // failed for a reason other than an outage and `failed` did not start a
    // pause: the message is then left unjudged. Each keeps its own copy of
    // this value, so a temporary engine may start them.

    // A new mail, judged with its thread (in thread order), the account's
    // address, the user's other addresses and the user's first name.
    QCoro::Task<std::expected<Judgment, RequestError>> sortEmail(HttpClient& http, EmailMessage message,
                                                                 std::vector<EmailMessage> thread, QString address,
                                                                 TextList aliases, QString userName) const;
    // A Slack message: its text, the sender's name, where it was posted and
    // the user's first name.
    QCoro::Task<std::expected<Judgment, RequestError>> sortSlack(HttpClient& http, QString text, QString sender,
                                                                 QString place, QString userName) const;
    // The probability that a next step from meeting notes is the user's own
    // and still open; none without an answer. Never fails.
    QCoro::Task<std::optional<double>> userOwnsStep(HttpClient& http, GranolaNotes::FoundPromise step,
                                                    Meeting meeting, QString address, QString userName) const;

    // The probability that the two items `input` describes are one task;
    // none without a decisions client or an answer. Never fails: a refusal
    // by the system's own service signs out, an outage is reported.
    QCoro::Task<std::optional<double>> sameTask(HttpClient& http, QString input) const;

    // ---- Rules and tests, pure.

    // The body, or the snippet when the body is empty.
    static const QString& promptBody(const EmailMessage& message);
    // A To recipient is the address or an alias (Cc does not count).
    static bool sentToUser(const EmailMessage& message, const QString& address, const TextList& aliases);
    // No reply or forward, with a bulk-mail phrase in its last 600 characters.
    static bool looksLikeBulkMail(const EmailMessage& message);
    // A digest by its sender's name, its subject or its first line
    // ("3 new comments").
    static bool looksLikeDigest(const EmailMessage& message);
    // The text's only ask-like words are a courtesy offer to answer
    // questions.
    static bool onlyOffersHelp(const QString& text);
    // Sent to the user, no digest, not an answer to a question of the user,
    // and no commitment of the sender ("I'll …").
    static bool waitsOnUser(const EmailMessage& message, const std::vector<EmailMessage>& thread,
                            const QString& address, const TextList& aliases);
    static Judgment ruleJudgment(const EmailMessage& message, const QString& address, const TextList& aliases);
    static Judgment slackRuleJudgment(const QString& text);
    // The two corrections of every mail judgment: a courtesy offer caps
    // `needsReply` at 0.2; a report waiting on the user lifts it to 0.7.
    static Judgment adjust(Judgment judgment, const EmailMessage& message, const std::vector<EmailMessage>& thread,
                           const QString& address, const TextList& aliases);

    // ---- Prompts.
    static QStringList aboutLines(const std::optional<QString>& about);
    static QString emailPrompt(const EmailMessage& message, const std::vector<EmailMessage>& thread,
                               const QString& address, const TextList& aliases, const QString& userName,
                               const std::optional<QString>& about);
    static QString slackPrompt(const QString& text, const QString& sender, const QString& place,
                               const QString& userName, const std::optional<QString>& about);
    static QString stepPrompt(const GranolaNotes::FoundPromise& step, const Meeting& meeting, const QString& address,
                              const QString& userName, const std::optional<QString>& about);

    // ---- Answers into scores. A probability or score that is not finite
    // counts as not given; probabilities are held to [0, 1], urgency to
    // [0, 3] and effort to [0, 2], so no outside number can break a rank.
    static Judgment judgment(const Answers& answers);
    static std::optional<double> todoScore(const Answers& answers);
    // The rules' judgment with the answered fields taken from the answers;
    // `needsReply` and `byRules` stay the rules'.
    static Judgment merge(Judgment rules, const Answers& answers);

    // ---- The card's why line: "Asked you directly · Ana is waiting on this".
    static QString whyLine(const Judgment& judgment, const EmailMessage& message, const QString& address,
                           const TextList& aliases);
    static QStringList whyParts(const Judgment& judgment, const QString& senderFirstName);

    // The failure means the AI service is out rather than the answer bad.
    static bool isServiceUnavailable(const RequestError& error);

private:
    // The mail questions, with the to-do question in to-do mode.
    std::vector<DecisionsClient::Question> questions() const;
    // The judgment of a good answer (the rules' merged with the answers when
    // `needs_reply` has no usable probability); none when it held nothing.
    std::optional<Judgment> answeredJudgment(const DecisionsClient::Outcome& outcome, const Judgment& rules) const;
    // What a failed request of a judge gives: `rules`, or the failure.
    std::expected<Judgment, RequestError> afterFailure(const RequestError& error, const Judgment& rules,
                                                       const QString& key) const;
};

} // namespace brx
