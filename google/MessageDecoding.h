#pragma once

// A Gmail message resource made into an EmailMessage: the header map, the
// addresses, the body picked from the part tree and read in its declared
// character set (HTML read as text), the quoted earlier mail cut off, the
// preview, calendar data, attachments, and what Gmail's own checks say of the
// sender.

#include "model/records/EmailMessage.h"
#include "google/GmailMessageResource.h"

#include <QByteArrayView>
#include <expected>
#include <optional>

namespace brx {

// A resource's JSON, decoded strictly (for tests, the fuzzer and the
// benchmarks: the client decodes what it reads as it reads it).
std::expected<GmailMessageResource, DecodeError> decodeGmailMessage(QByteArrayView json);

// The message a resource holds. Never fails: missing values take their
// defaults, content that is not base64url counts as absent, invalid text is
// repaired.
EmailMessage emailMessage(const GmailMessageResource& resource);

// The decoded text of the first part of type `mimeType` (compared exactly),
// searched depth first from `part`; the bytes are read in the part's declared
// charset.
std::optional<QString> partText(QStringView mimeType, const GmailMessageResource::Part& part);
// The plain text of a message: its text/plain part, unless that is really
// HTML, else its HTML part read as text.
QString plainBodyText(const GmailMessageResource::Part* payload);
// The light-Markdown text of a message: its HTML part read as Markdown, else
// its text/plain part escaped.
QString richBodyText(const GmailMessageResource::Part* payload);
// What the sender wrote, without the mail they answered (quoted lines, an
// "On … wrote:" attribution, a forwarded header block), trimmed.
QString stripQuotedReply(QStringView text);
// Whether some part, to any depth, has one of `types` (lowercased).
bool containsCalendarPart(const GmailMessageResource::Part* part, const TextSet& types);
// The attachments a person would call attachments, in part order: named
// parts that are not inline images, calendar data or signatures.
EmailAttachments attachmentsOfPart(const GmailMessageResource::Part* part);

// The calendar types: "text/calendar" and "application/ics".
const TextSet& calendarTypes();

namespace GmailAuthentication {

struct Method {
    QString method;
    QString result;
    TextMap<QString> properties;
    friend bool operator==(const Method&, const Method&) = default;
};
struct Results {
    std::optional<QString> authservId;
    std::vector<Method> methods;
};

// One Authentication-Results value; none for one that holds a quoted string,
// a backslash, unbalanced comments or a property named twice in a statement.
std::optional<Results> parse(QStringView value);

// The authserv-id Google's inbound mail servers write.
inline constexpr char16_t kGoogleAuthservId[] = u"mx.google.com";

} // namespace GmailAuthentication

// Whether Gmail's own checks vouch for the domain of `sender`: a DMARC pass
// for that domain, or (with no DMARC verdict, or "none") a DKIM pass by that
// domain or a parent of it.
bool isSenderAuthenticated(QStringView sender, const TextList& authenticationResults);

} // namespace brx
