#pragma once

// The paths of Google's services on a fake server, as Endpoints::under lays
// them out below its address.

#include <QString>

namespace brx::test {

inline const QString kGmailSendPath = QStringLiteral("/gmail/v1/users/me/messages/send");
inline const QString kGmailListPath = QStringLiteral("/gmail/v1/users/me/messages");
inline const QString kGmailProfilePath = QStringLiteral("/gmail/v1/users/me/profile");
inline const QString kGoogleTokenPath = QStringLiteral("/google/oauth2/token");
inline const QString kCalendarEventsPath = QStringLiteral("/calendar/v3/calendars/primary/events");
inline const QString kGoogleRevokePath = QStringLiteral("/google/oauth2/revoke");

} // namespace brx::test
