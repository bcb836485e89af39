#pragma once

// The public mail providers the people book knows: the domains of common
// free and consumer mail services, and the provider names that begin such
// domains. An address at one of them says nothing about where a person
// works.

#include <QStringView>
#include <span>
#include <string_view>

namespace brx::people {

// The tables, for tests (the program asks the tests below): 82 domains,
// lowercased and sorted, and 13 provider names (the first label of such
// domains), lowercased and sorted.
std::span<const std::string_view> publicMailDomains();
std::span<const std::string_view> publicMailProviders();

// Whether a lowercased domain, or a lowercased first label, is among them.
bool isPublicMailDomain(QStringView domain);
bool isPublicMailProvider(QStringView label);
// Whether a lowercased domain of the user's can stand for where they work:
// neither a public mail domain nor one whose first label (the text before
// its first ".") is a public provider's name.
bool isCompanyDomain(QStringView domain);

} // namespace brx::people
