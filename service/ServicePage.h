#pragma once

// Addresses of the service's own web pages.

#include "foundation/Url.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace brx::windows {

// A page of the service's web site ("terms", "privacy"): the configured
// service address without the "api." of its host, the page's name after its
// path. None when the address can't take one.
std::optional<QUrl> servicePage(const Url& serviceAddress, const QString& page);

} // namespace brx::windows
