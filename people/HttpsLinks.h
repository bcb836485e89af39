#pragma once

// Links that come from outside (a meeting's join link from an invitation, a
// Drive file's page from Drive's answer) and that a person's page opens in
// the browser: only web pages over HTTPS with a host are opened, any other
// link is refused and nothing is shown for it. Their help texts name the
// host the link goes to.

#include "foundation/Url.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace brx::people {

// The link as an absolute HTTPS address with a host; none otherwise
// ("file:", "zoommtg:", "http:", a relative or unparsable text).
std::optional<QUrl> httpsLink(const std::optional<Url>& link);
// `help` followed by " (" and the link's host and ")"; `help` alone for
// a link that would not open.
QString helpWithHost(const QString& help, const std::optional<Url>& link);
// Opens the link in the browser when it is one httpsLink keeps; false,
// with nothing opened, otherwise.
bool openHttpsLink(const std::optional<Url>& link);

} // namespace brx::people
