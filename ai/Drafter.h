#pragma once

// What a draft is written with: the model, the user's writing rules for
// e-mail and for Slack, the sentence about the user's work, a note, and the
// way to the user's current about-me note. Built afresh for every use by the
// app model (ai::drafter). Every request ends in one call, generate, which
// puts the about-me note after the instructions and asks the model once.
//
// The prompt builders are pure functions of their arguments: the moment, the
// time zone and the locale a prompt is written for come in a PromptSetting.
// Texts from outside are clipped in user-perceived characters (cutText).

#include "model/records/Stance.h"
#include "ai/TextModel.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

struct MeetingRecord;
struct MeetingRecapStep;

// The moment a prompt is written at, and the user's time zone and locale,
// which the dates and lists of the prompt follow.
struct PromptSetting {
    Timestamp now;
    QTimeZone timeZone;
    QLocale locale;
};

// A reply draft read from the model's answer: the reply, what the sender
// needs (gist), what the reply commits the user to (stance), and the user's
// own to-do line when one was asked for.
struct Drafted {
    QString text;
    std::optional<QString> gist;
    std::optional<Stance> stance;
    std::optional<QString> todoTitle;

    friend bool operator==(const Drafted&, const Drafted&) = default;

    // The answer's "To-do:" (only when wanted), "Stance:", "Gist:" and
    // "If yes:" parts taken out, in that order; the rest is the reply.
    static Drafted parse(QStringView answer, const QString& senderFirstName, bool wantTodo);
};

struct Drafter {
    std::shared_ptr<const TextModel> model;
    TextList emailRules;
    TextList slackRules;
    std::optional<QString> about;
    std::optional<QString> note;
    // The user's about-me note as it stands when a draft is written; none
    // once the app model is gone. When present, `note` is never used.
    std::function<QCoro::Task<std::optional<QString>>()> currentNote;

    // A time the latest message proposes: when, in the message's own words,
    // and whether the user's calendar is free then.
    struct ProposedTime {
        Timestamp at;
        QString words;
        bool free = false;
    };

    // The follow-up to a mail thread the user wrote last in (oldest message
    // first).
    struct MailNudge {
        std::vector<EmailMessage> thread;
        QString userEmail;
        TextList aliases;
        QString userName;
        TextList samples; // recent mails the user sent, as plain text
        std::optional<QString> context;
    };

    // The reply to a mail thread: the nudge's facts and the reply's own.
    struct MailReply : MailNudge {
        TextList openTimes; // ready-made lines
        std::optional<QString> introducer;
        TextList introduced;
        std::optional<ProposedTime> proposedTime;
        bool moveIntroducerToBcc = false;
        bool neverWritten = false;
        bool wantTodo = false;
    };

    // The reply to one Slack message; `place` is where it came (a channel or
    // a direct message).
    struct SlackReply {
        QString text;
        QString sender;
        QString place;
        QString userName;
        std::optional<QString> context;
        TextList openTimes;
        std::optional<ProposedTime> proposedTime;
        bool wantTodo = false;
    };

    // What goes to the model: the system instructions and the input.
    struct Prompt {
        QString instructions;
        QString input;
    };

    using TextResult = std::expected<QString, RequestError>;

    // ---- The one model call, and the about-me note.

    // The instructions with the about block after them, then one model call
    // with `input` and `feature` unchanged; fails as the model fails.
    QCoro::Task<TextResult> generate(HttpClient& http, QString instructions, QString input, AIFeature feature) const;
    // The role sentence when there is no about-me text; else none.
    QCoro::Task<std::optional<QString>> fallbackAbout() const;
    // The about-me text now: currentNote when present, else note.
    QCoro::Task<std::optional<QString>> aboutText() const;
    // The system instructions generate sends: the instructions, and the about
    // block after two line feeds when there is one.
    static QString withAbout(const QString& instructions, const std::optional<QString>& aboutMe);

    // ---- Reply drafts and nudges.

    QCoro::Task<std::expected<Drafted, RequestError>> draftReply(HttpClient& http, MailReply reply,
                                                                 PromptSetting setting) const;
    QCoro::Task<std::expected<Drafted, RequestError>> draftSlackReply(HttpClient& http, SlackReply reply,
                                                                      PromptSetting setting) const;
    QCoro::Task<TextResult> draftNudge(HttpClient& http, MailNudge nudge, PromptSetting setting) const;
    // `channel`: the channel of the thread; none for a direct message.
    QCoro::Task<TextResult> draftSlackNudge(HttpClient& http, QString message, QString recipient, QString userName,
                                            std::optional<QString> channel) const;

    // The prompts of those drafts, before the about-me note; `fallback` is
    // what fallbackAbout gave.
    Prompt replyPrompt(const MailReply& reply, const std::optional<QString>& fallback,
                       const PromptSetting& setting) const;
    Prompt slackReplyPrompt(const SlackReply& reply, const std::optional<QString>& fallback,
                            const PromptSetting& setting) const;
    Prompt nudgePrompt(const MailNudge& nudge, const std::optional<QString>& fallback,
                       const PromptSetting& setting) const;
    Prompt slackNudgePrompt(const QString& message, const QString& recipient, const QString& userName,
                            const std::optional<QString>& channel) const;

    static const QString& emailReplyRules();
    static const QString& slackReplyRules();

    // ---- Building blocks of the prompts.

    static std::optional<QString> aboutBlock(const std::optional<QString>& aboutMe);
    static std::optional<QString> rulesBlock(const TextList& rules);
    static std::optional<QString> openTimesBlock(const TextList& times, bool introduction);
    static QString replyTask(const std::vector<EmailMessage>& thread, const QString& userEmail,
                             const TextList& aliases, Timestamp now);
    static QString introductionLine(const QString& introducer, const TextList& introduced, bool moveToBcc,
                                    bool hasOpenTimes, const QLocale& locale);

    // ---- Inputs for promise, meeting, fix and update drafts (the caller
    // passes its own instructions to generate).

    static QString introductionPrompt(const QString& promise, const QString& promisedTo, const QString& contact,
                                      const std::optional<QString>& meetingTitle, const QString& userName,
                                      const TextList& samples, const std::optional<QString>& context,
                                      const TextList& rules, const std::optional<QString>& answer);
    struct IntroductionAnswer {
        QString text;
        bool declined = true;
    };
    static IntroductionAnswer parseIntroductionAnswer(QStringView answer);
    static QString invitationPrompt(const QString& meetingTitle, const QString& invitee, const QString& userName,
                                    const TextList& samples, const TextList& rules);
    static QString askAboutPrompt(const QString& promise, const QString& person,
                                  const std::optional<QString>& meetingTitle, const std::optional<QString>& due,
                                  const QString& userName, const TextList& samples, const TextList& rules);
    static QString meetingRecapPrompt(const QString& meetingTitle, const TextList& attendees,
                                      const std::vector<MeetingRecapStep>& steps, const QString& userName,
                                      const TextList& samples, const TextList& rules, const QLocale& locale);
    static QString fixOnSlackPrompt(const QString& reporter, bool isFeatureRequest, const QString& message, bool done,
                                    const QString& userName, const TextList& rules);
    static QString investorUpdatePrompt(const QString& lastUpdate, const TextList& events,
                                        const QString& founderName);

    // ---- Inputs for reading, planning and suggestion requests.

    static QString recapEmailPrompt(const EmailMessage& recap, const QString& userEmail, const QString& userName);
    static QString callPrompt(const MeetingRecord& record, const QString& userEmail, const QString& userName);
    static QString meetingToldLine(const QString& meetingTitle, const std::optional<QString>& person);
    static QString promisePlanPrompt(const QString& promise, const std::optional<QString>& person,
                                     const std::optional<QString>& meetingTitle, const std::optional<QString>& due,
                                     const std::optional<QString>& notes);
    static std::optional<QString> parsePlan(QStringView answer);
    // Up to three prompts a developer may send next to a coding agent; asks
    // the model directly, without the about-me note.
    QCoro::Task<std::expected<TextList, RequestError>> suggestNextPrompts(HttpClient& http, QString message,
                                                                          QString agent, QString place) const;
    static QString nextPromptsInput(const QString& message, const QString& agent, const QString& place);
    static const QString& nextPromptRules();
    static TextList parseNextPrompts(QStringView answer);
};

// None without a proposed time; else "They proposed <words>" and what the
// user's calendar says of it.
std::optional<QString> proposedTimeLine(const std::optional<Drafter::ProposedTime>& time);

} // namespace brx
