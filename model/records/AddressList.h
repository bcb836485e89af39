#pragma once

// Reading the addresses of mail headers: a lenient reader that always yields
// addresses, a strict reader that yields well-formed addresses or hands the
// text back untouched, the plain comma list of bare addresses, and where a
// reply goes.

#include "foundation/Codec.h"
#include "model/EmailAddress.h"

#include <QStringView>
#include <optional>
#include <variant>
#include <vector>

namespace brx {

// The lenient reader: entries split at commas outside quotes and angle
// brackets, each read by parseAddress; never refuses anything.
std::vector<EmailAddress> parseAddressList(QStringView text);
// One entry: "Name <address>" when the brackets hold a well-formed address
// (the name trimmed and stripped of double quotes at both ends), else the
// whole trimmed entry as the address; none for a blank entry.
std::optional<EmailAddress> parseAddress(QStringView entry);

// What the strict reader made of a header: well-formed addresses (at least
// one), or the header text (trimmed of header space) to be used unchanged.
struct AddressHeaderParse {
    std::variant<std::vector<EmailAddress>, QString> value;
    const std::vector<EmailAddress>* list() const { return std::get_if<std::vector<EmailAddress>>(&value); }
    const QString* raw() const { return std::get_if<QString>(&value); }
};

// The strict reader; none when the text is blank.
std::optional<AddressHeaderParse> parseAddressHeader(QStringView text);
// One pair of angle brackets around a comma list of at least two bare
// addresses ("<a@x.com, b@y.com>").
std::optional<std::vector<EmailAddress>> parseBracketedAddressList(QStringView text);
// The entries between commas outside quotes and angle brackets, trimmed,
// empty ones dropped.
TextList splitTopLevelCommas(QStringView text);
// A bare address, or "Name <address>" whose name is free of address specials
// or a valid quoted string; none otherwise.
std::optional<EmailAddress> parseStrictAddress(QStringView entry);
// The text of a quoted display name: the quotes removed and each backslash
// escape resolved; none when it is not one quoted string.
std::optional<QString> unquoteDisplayName(QStringView quoted);

// Any of " < > , ; : @ ( ) [ ] and backslash.
bool hasAddressSpecials(QStringView text);
// A display name that must not be shown as it stands: it holds an "@", or an
// invisible character (controls, format characters, separators other than
// the plain space, combining marks).
bool isUnusableDisplayName(QStringView text);

// The entries of the list (split at every ",", each trimmed of header space,
// empty ones dropped), in order and as written; none when no entry remains or
// any entry is not a well-formed bare address.
std::optional<TextList> splitAddressList(QStringView text);

// Where a reply goes: the addresses of the Reply-To header (`header`, none
// when the message has none) other than `excluded` (any case), lowercased and
// joined with ", ", with their usable display names when any has one; the
// fallback when there is no usable header; the header text as it stands when
// it cannot be read strictly.
struct ReplyTargets {
    QString text;
    std::optional<TextList> names;
    friend bool operator==(const ReplyTargets&, const ReplyTargets&) = default;
};
ReplyTargets replyTargets(const std::optional<QString>& header, const QString& fallback, const TextSet& excluded);

} // namespace brx
