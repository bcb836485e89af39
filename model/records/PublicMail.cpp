#include "model/records/PublicMail.h"

#include <QString>
#include <algorithm>
#include <array>

namespace brx {

namespace {

using namespace std::string_view_literals;

constexpr std::array kDomains{
    "aol.com"sv,         "att.net"sv,          "bellsouth.net"sv,   "btinternet.com"sv,  "charter.net"sv,
    "comcast.net"sv,     "cox.net"sv,          "earthlink.net"sv,   "fastmail.com"sv,    "fastmail.fm"sv,
    "free.fr"sv,         "freenet.de"sv,       "gmail.com"sv,       "gmx.at"sv,          "gmx.ch"sv,
    "gmx.com"sv,         "gmx.de"sv,           "gmx.net"sv,         "googlemail.com"sv,  "hey.com"sv,
    "hotmail.co.uk"sv,   "hotmail.com"sv,      "hotmail.de"sv,      "hotmail.es"sv,      "hotmail.fr"sv,
    "hotmail.it"sv,      "hushmail.com"sv,     "icloud.com"sv,      "inbox.com"sv,       "laposte.net"sv,
    "libero.it"sv,       "live.ca"sv,          "live.co.uk"sv,      "live.com"sv,        "live.de"sv,
    "live.fr"sv,         "live.nl"sv,          "mac.com"sv,         "mail.com"sv,        "mail.ru"sv,
    "me.com"sv,          "msn.com"sv,          "naver.com"sv,       "orange.fr"sv,       "outlook.com"sv,
    "outlook.de"sv,      "outlook.es"sv,       "outlook.fr"sv,      "pm.me"sv,           "proton.me"sv,
    "protonmail.ch"sv,   "protonmail.com"sv,   "qq.com"sv,          "rambler.ru"sv,      "rocketmail.com"sv,
    "rogers.com"sv,      "sbcglobal.net"sv,    "sfr.fr"sv,          "shaw.ca"sv,         "sky.com"sv,
    "t-online.de"sv,     "tuta.io"sv,          "tutanota.com"sv,    "verizon.net"sv,     "virginmedia.com"sv,
    "wanadoo.fr"sv,      "web.de"sv,           "yahoo.ca"sv,        "yahoo.co.in"sv,     "yahoo.co.jp"sv,
    "yahoo.co.uk"sv,     "yahoo.com"sv,        "yahoo.com.au"sv,    "yahoo.com.br"sv,    "yahoo.de"sv,
    "yahoo.es"sv,        "yahoo.fr"sv,         "yahoo.it"sv,        "yandex.com"sv,      "yandex.ru"sv,
    "ymail.com"sv,       "zoho.com"sv,
};
static_assert(kDomains.size() == 82);
static_assert(std::ranges::is_sorted(kDomains));

constexpr std::array kProviders{
    "aol"sv,     "fastmail"sv, "gmail"sv, "gmx"sv,     "googlemail"sv, "hotmail"sv, "icloud"sv,
    "live"sv,    "msn"sv,      "outlook"sv, "protonmail"sv, "yahoo"sv,  "yandex"sv,
};
static_assert(kProviders.size() == 13);
static_assert(std::ranges::is_sorted(kProviders));

// Every entry is ASCII, so text with anything else is not among them.
bool isAmongSorted(std::span<const std::string_view> sorted, QStringView text) {
    const QByteArray latin = text.toString().toLatin1();
    if (QString::fromLatin1(latin) != text)
        return false;
    return std::ranges::binary_search(sorted, std::string_view(latin.constData(), size_t(latin.size())));
}

} // namespace

std::span<const std::string_view> people::publicMailDomains() { return kDomains; }
std::span<const std::string_view> people::publicMailProviders() { return kProviders; }

bool people::isPublicMailDomain(QStringView domain) { return isAmongSorted(kDomains, domain); }
bool people::isPublicMailProvider(QStringView label) { return isAmongSorted(kProviders, label); }

bool people::isCompanyDomain(QStringView domain) {
    const qsizetype dot = domain.indexOf(u'.');
    return !isPublicMailDomain(domain) && !isPublicMailProvider(dot < 0 ? domain : domain.first(dot));
}

} // namespace brx
