/*
 * Answers whether a mail domain, or the first label of one, belongs to a public mail service. Both
 * questions go through one binary search over a table fixed at compile time, so the tables must
 * stay sorted. The search does not fold case, so callers pass lowercased text.
 */
#include "model/records/PublicMail.h"

#include "model/records/Person.h"

#include <QString>
#include <algorithm>
#include <array>

namespace brx {

namespace {

using namespace std::string_view_literals;

// Sorted by byte value, where "." and "-" come before letters: "mail.ru" stands before
// "mailbox.org". A new domain has to go in at its sorted place.
constexpr std::array kDomains{
    "126.com"sv, "163.com"sv, "aol.com"sv, "att.net"sv, "bellsouth.net"sv, "bigpond.com"sv,
    "bk.ru"sv, "btinternet.com"sv, "charter.net"sv, "comcast.net"sv, "cox.net"sv, "daum.net"sv,
    "duck.com"sv, "earthlink.net"sv, "fastmail.com"sv, "fastmail.fm"sv, "free.fr"sv, "freenet.de"sv,
    "gmail.com"sv, "gmx.de"sv, "gmx.net"sv, "googlemail.com"sv, "hanmail.net"sv, "hey.com"sv,
    "hotmail.com"sv, "hushmail.com"sv, "icloud.com"sv, "inbox.ru"sv, "interia.pl"sv, "laposte.net"sv,
    "libero.it"sv, "list.ru"sv, "live.com"sv, "mac.com"sv, "mail.com"sv, "mail.ru"sv,
    "mailbox.org"sv, "me.com"sv, "msn.com"sv, "naver.com"sv, "ntlworld.com"sv, "o2.pl"sv,
    "onet.pl"sv, "optonline.net"sv, "optusnet.com.au"sv, "orange.fr"sv, "outlook.com"sv, "pm.me"sv,
    "posteo.de"sv, "posteo.net"sv, "proton.me"sv, "protonmail.ch"sv, "protonmail.com"sv, "qq.com"sv,
    "rambler.ru"sv, "rediffmail.com"sv, "rocketmail.com"sv, "rogers.com"sv, "sbcglobal.net"sv, "seznam.cz"sv,
    "sfr.fr"sv, "shaw.ca"sv, "sina.com"sv, "sky.com"sv, "sympatico.ca"sv, "t-online.de"sv,
    "tuta.io"sv, "tutanota.com"sv, "tutanota.de"sv, "verizon.net"sv, "virgilio.it"sv, "virginmedia.com"sv,
    "wanadoo.fr"sv, "web.de"sv, "wp.pl"sv, "ya.ru"sv, "yahoo.com"sv, "yandex.com"sv,
    "yandex.ru"sv, "ymail.com"sv, "zoho.com"sv, "zohomail.com"sv,
};
// Adding or removing a domain means changing this count, and the one given in the header, as well.
static_assert(kDomains.size() == 82);
// Binary search can miss entries in an unsorted table, so a misplaced one stops the build.
static_assert(std::ranges::is_sorted(kDomains));

constexpr std::array kProviders{
    "aol"sv, "gmail"sv, "gmx"sv, "googlemail"sv, "hotmail"sv, "icloud"sv, "live"sv,
    "msn"sv, "outlook"sv, "protonmail"sv, "yahoo"sv, "yandex"sv, "ymail"sv,
};
static_assert(kProviders.size() == 13);
static_assert(std::ranges::is_sorted(kProviders));

// Every entry is ASCII, so text with anything else is not among them.
bool isAmongSorted(std::span<const std::string_view> sorted, QStringView text) {
    const QByteArray latin = text.toString().toLatin1();
    // Characters outside Latin-1 are replaced in the conversion, so the round trip differs and the
    // text is refused before its altered form could match an entry.
    if (QString::fromLatin1(latin) != text)
        return false;
    // The view borrows the bytes of `latin`, which lives until the search has returned.
    return std::ranges::binary_search(sorted, std::string_view(latin.constData(), size_t(latin.size())));
}

} // namespace

std::span<const std::string_view> people::publicMailDomains() { return kDomains; }
std::span<const std::string_view> people::publicMailProviders() { return kProviders; }

bool people::isPublicMailDomain(QStringView domain) { return isAmongSorted(kDomains, domain); }
bool people::isPublicMailProvider(QStringView label) { return isAmongSorted(kProviders, label); }

// The exact opposite of isConsumerMailDomain, so a change to that rule changes this answer too.
bool people::isCompanyDomain(QStringView domain) { return !isConsumerMailDomain(domain); }

} // namespace brx
