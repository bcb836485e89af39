#pragma once

// Pull requests as GitHub's search lists them, for the fake GitHub.

#include <QByteArray>
#include <QtGlobal>

namespace brx::test {

// One search item of the pull request `number` of acme/app, opened by "me"
// and last updated at `updated` (an ISO 8601 time).
QByteArray gitHubSearchItem(qint64 id, qint64 number, const char* updated, bool draft = false);

} // namespace brx::test
