/*
 * Takes the user's full name from the password entry of the real user id, unless a source function
 * has been set, which then answers instead.
 */
#include "platform/AccountName.h"

#include <pwd.h>
#include <unistd.h>

namespace brx {

QString fullNameOfGecos(const QString& gecos) { return gecos.section(QLatin1Char(','), 0, 0).trimmed(); }

namespace {
std::function<QString()>& accountNameSource() {
    static std::function<QString()> source;
    return source;
}
} // namespace

void setAccountNameSource(std::function<QString()> source) { accountNameSource() = std::move(source); }

QString accountFullName() {
    // An empty function counts as unset and brings the database back.
    if (const auto& source = accountNameSource())
        return source();
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_gecos)
        return {};
    return fullNameOfGecos(QString::fromLocal8Bit(entry->pw_gecos));
}

} // namespace brx
