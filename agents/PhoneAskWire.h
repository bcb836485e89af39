#pragma once

// A waiting agent card as the user's phone sees it, the phone's answer, and
// how both travel to and from the system's own service (the calls themselves
// are BrenvixServer's putAsk, takeAnswers and settleAsk, in
// agents/PhoneAskWire.cpp). Optional members are left out when they have no
// value, never written as null; dates are internet date-times in UTC with
// whole seconds ("2025-03-04T09:15:30Z").

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QByteArrayView>
#include <QString>
#include <expected>
#include <optional>
#include <vector>

namespace brx {

struct PhoneAsk {
    struct Question {
        struct Option {
#define BRX_PHONEASK_OPTION_FIELDS(F) F(QString, label) F(std::optional<QString>, description)
            BRX_FIELDS(BRX_PHONEASK_OPTION_FIELDS)
        };
        using OptionList = std::vector<Option>;
        // `multiSelect` is present, and true, only when several options may
        // be chosen.
#define BRX_PHONEASK_QUESTION_FIELDS(F)                                                                      \
    F(QString, question)                                                                                     \
    F(std::optional<QString>, header) F(PhoneAsk::Question::OptionList, options) F(std::optional<bool>, multiSelect)
        BRX_FIELDS(BRX_PHONEASK_QUESTION_FIELDS)
    };
    using QuestionList = std::vector<Question>;

    // What the agent did in the session's turn.
    struct Work {
#define BRX_PHONEASK_WORK_FIELDS(F)                                                                          \
    F(TextList, files)                                                                                       \
    F(qint64, commands)                                                                                      \
    F(qint64, failed)                                                                                        \
    F(std::optional<bool>, tests) F(std::optional<qint64>, testsPassed) F(std::optional<qint64>, testsFailed)
        BRX_FIELDS(BRX_PHONEASK_WORK_FIELDS)
    };

    // `kind` is "approval" or "question"; `source` the agent's source text
    // ("claudeCode", "codex", "cursor"); `askedAt` a date text; `macOnly` is
    // present, and true, only when the request can be allowed only at this
    // computer.
#define BRX_PHONEASK_FIELDS(F)                                                                               \
    F(QString, id)                                                                                           \
    F(QString, source)                                                                                       \
    F(QString, kind)                                                                                         \
    F(QString, title)                                                                                        \
    F(QString, project)                                                                                      \
    F(std::optional<QString>, tool)                                                                          \
    F(std::optional<QString>, detail)                                                                        \
    F(std::optional<PhoneAsk::QuestionList>, questions)                                                      \
    F(std::optional<PhoneAsk::Work>, work)                                                                   \
    F(std::optional<bool>, macOnly)                                                                          \
    F(QString, askedAt)
    BRX_FIELDS(BRX_PHONEASK_FIELDS)
};
BRX_RECORD(PhoneAsk::Question::Option)
BRX_RECORD(PhoneAsk::Question)
BRX_RECORD(PhoneAsk::Work)
BRX_RECORD(PhoneAsk)

// What the phone answered: "allow", "deny" or "allowAlways" for an
// approval, "answers" for a question (any other text is read, and refused
// when applied); `answers` maps each question's text to the answer given.
struct PhoneAnswer {
#define BRX_PHONEANSWER_FIELDS(F) F(QString, kind) F(std::optional<TextMap<QString>>, answers)
    BRX_FIELDS(BRX_PHONEANSWER_FIELDS)
};
BRX_RECORD(PhoneAnswer)

// One answer the service holds: the card's id and the phone's answer.
struct TakenPhoneAnswer {
#define BRX_TAKENPHONEANSWER_FIELDS(F) F(QString, id) F(PhoneAnswer, answer)
    BRX_FIELDS(BRX_TAKENPHONEANSWER_FIELDS)
};
BRX_RECORD(TakenPhoneAnswer)

// The answers in a body of the answers call ({"answers": [{"id", "answer":
// {"kind", "answers"?}}, …]}), in their order. An entry that is not a whole
// answer (no "id", no "answer", an answer without "kind", a mistyped member)
// is left out and counted in `skipped`, so that one bad entry cannot hold
// back the others; a body that is not such an object at all gives the
// decoder's complaint.
struct TakenPhoneAnswers {
    std::vector<TakenPhoneAnswer> answers;
    qsizetype skipped = 0;
};
std::expected<TakenPhoneAnswers, QString> readTakenPhoneAnswers(QByteArrayView body);

// The body of the ask call: {"ask", "expiresAt", "atMac"?}.
std::expected<QByteArray, QString> phoneAskPutBody(const PhoneAsk& ask, Timestamp expiresAt,
                                                   std::optional<bool> atMac);

// `t` as "YYYY-MM-DDTHH:MM:SSZ" in UTC, the fraction of a second dropped;
// empty when `t` is not a finite time.
QString phoneDateText(Timestamp t);

} // namespace brx
