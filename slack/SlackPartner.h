#pragma once

#include "slack/SlackClient.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// ---- The other person of a Slack direct message (slack/SlackPartner.cpp)
// What is known of the other person of a direct-message channel.
struct SlackDMPartner {
    std::optional<QString> name;
    // Lowercased.
    std::optional<QString> email;
    friend bool operator==(const SlackDMPartner&, const SlackDMPartner&) = default;
};
// The other person of the direct-message channel `channel`, from the Slack
// caches (slackDMPartners, slackNames, slackEmails), asking Slack with the
// user's token for what they miss. Never fails: a failed call stores nothing
// (it is tried again next time) and gives what the caches hold. Nothing
// without the Slack user token, or when the model is gone before the end.
QCoro::Task<SlackDMPartner> slackDMPartner(AppModel& model, QString channel);

// The time zone of the Slack user `userID`, from `slackZones`, reading the
// profile with the user's token (and keeping it in the caches) when the id is
// not there yet. None without an id, without a token, when the read fails,
// when the profile names no zone or one this system does not know; a failed
// read is tried again on the next ask.
QCoro::Task<std::optional<QTimeZone>> slackTimeZone(AppModel& model, std::optional<QString> userID);

// ---- The Slack people directory (slackNames, slackEmails, slackZones,
// slackPhotos by user id).
// Keeps what a profile read gave for `id`: the name always; e-mail, zone and
// photo when the profile has them, else their entries go.
void rememberSlackPerson(AppModel& model, const QString& id, const SlackClient::Person& person);
// The zone the directory names for `id`; none without an entry or when this
// system knows no such zone.
std::optional<QTimeZone> knownSlackTimeZone(const AppModel& model, const QString& id);

} // namespace brx::slack
