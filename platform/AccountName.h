#pragma once

// The full name of the account the app runs as, from the password database.

#include <QString>

namespace brx {

// The account's full name: the comment field of its password entry up to the
// first comma (adduser writes "Full Name,room,phone,…", often "Dana,,,");
// empty when the entry has none.
QString accountFullName();

// The name part of a password entry's comment field: the text before the
// first comma, trimmed.
QString fullNameOfGecos(const QString& gecos);

} // namespace brx
