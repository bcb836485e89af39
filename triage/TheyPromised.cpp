#include "triage/TheyPromised.h"

#include "google/GmailClient.h"
#include "model/Loop.h"

namespace brx {

// Still missing: the owed cards and the follow-through checks.
std::vector<Loop> triage::owedLoopsFromMeeting(AppModel&, const std::vector<GranolaNotes::FoundPromise>&,
                                               const QString&, Timestamp, Timestamp, const Meeting::AttendeeList&,
                                               const QString&, LoopSource, const std::optional<QString>&) {
    return {};
}
std::optional<Person> triage::promisePerson(const AppModel&, const QString&, const Meeting::AttendeeList&) {
    return std::nullopt;
}
Person triage::personForAttendee(const AppModel&, const QString&, const QString&, const QString&) { return {}; }
void triage::addHeldOffAddress(AppModel&, const QString&) {}
QCoro::Task<void> triage::checkDelivery(AppModel&, Person, QString, QString, Timestamp, QString) { co_return; }
QCoro::Task<void> triage::checkOwedDelivery(AppModel&, std::vector<Loop>, GmailClient) { co_return; }
QString triage::deliveryPrompt(const Loop&, const QString&, const QString&) { return {}; }

} // namespace brx
