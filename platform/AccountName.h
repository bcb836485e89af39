#pragma once

// The full name of the account the app runs as, from the password database.

#include <QString>
#include <functional>

namespace brx {

// The account's full name: the comment field of its password entry up to the
// first comma (adduser writes "Full Name,room,phone,…", often "Dana,,,");
// empty when the entry has none.
QString accountFullName();

// Where accountFullName reads from: the password database unless set (for
// tests, so that no test sees the name of the account it runs as).
void setAccountNameSource(std::function<QString()> source);

// The name part of a password entry's comment field: the text before the
// first comma, trimmed.
QString fullNameOfGecos(const QString& gecos);

} // namespace brx
