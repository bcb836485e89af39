#pragma once

// Whether what the user waits on ended: the answers that came in since are
// read against the card that stands for the wait.

#include "model/records/EmailMessage.h"
#include "google/GmailClient.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The reading of a wait: answered (with the message that settles it), still
// waiting (the answers do not settle it), or unsure.
struct WaitCheck {
    enum class Result { answered, waiting, unsure };
    Result result = Result::unsure;
    std::optional<EmailMessage> message;

    static WaitCheck answered(EmailMessage message) { return {Result::answered, std::move(message)}; }
    static WaitCheck waiting() { return {Result::waiting, std::nullopt}; }
    static WaitCheck unsure() { return {Result::unsure, std::nullopt}; }
};

// Reads `answers` (the replies since the card's message that are not the
// user's, oldest first) against the wait of `card`.
//
// With the user's consent to share data and a decisions client, each reply
// not judged for this card yet is put to the model, newest first, as
// "answers_you": a yes of 0.5 settles it for a reply from the card's person,
// 0.8 for anyone else. A reply of the person's that is neither short nor a
// question settles it without asking. Judged replies are remembered per card
// (`answerMailChecked`); a reply without text is read in full through
// `client`. Unsure when a reply cannot be read or the model gives no
// answers: nothing is remembered for it, and a later check starts over.
//
// Without the AI any reply ends the wait: the latest of the person's, else
// the latest.
QCoro::Task<WaitCheck> checkWait(AppModel& model, Loop card, std::vector<EmailMessage> answers,
                                 std::optional<GmailClient> client);

} // namespace brx::triage
