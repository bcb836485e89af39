#pragma once

// The link that opens a new message in Gmail's web application with its
// recipient, subject, body and account filled in.

#include "foundation/Url.h"

#include <QString>
#include <optional>

namespace brx {

// https://mail.google.com/mail/? and the items "authuser=" (only with an
// account), "view=cm", "fs=1", "to=", "su=" and "body=" (only with a body),
// joined by "&". Every value is percent-encoded (UTF-8) but for Unicode
// letters, marks and numbers and "-._~", so accented letters stay as they
// are. None when the text makes no valid link.
// A value of the link as gmailComposeURL writes it: every character but
// those it keeps as %XX of its UTF-8 bytes; none for text that is not valid
// Unicode (a lone surrogate).
std::optional<QString> composeLinkValue(const QString& value);

std::optional<Url> gmailComposeURL(const QString& to, const QString& subject, const QString& body,
                                   const std::optional<QString>& account);

} // namespace brx
