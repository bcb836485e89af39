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

// Reads `answers` (in thread order) against the wait of `card`.
QCoro::Task<WaitCheck> checkWaitEnded(AppModel& model, Loop card, std::vector<EmailMessage> answers,
                                      GmailClient client);

} // namespace brx::triage
