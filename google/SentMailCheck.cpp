/*
 * The task finishes at once and leaves the model untouched.
 */
#include "google/SentMailCheck.h"

#include "model/AppModel.h"

namespace brx {

QCoro::Task<void> google::checkSentMail(AppModel&, GmailClient, QString, qint64, std::optional<double>) {
    co_return;
}

} // namespace brx
