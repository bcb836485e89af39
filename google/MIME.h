#pragma once

// Outgoing plain-text mail (a new mail or a reply) as the "raw" value Gmail's
// send takes: the RFC 5322 text, UTF-8, in base64url without padding. Any
// address that is not exactly one plain address, and any identifier header
// with a line break or a hidden control character in it, is refused, so that
// a header can never carry a second recipient or an extra header line.

#include "foundation/Codec.h"

#include <QString>
#include <expected>
#include <optional>

namespace brx::MIME {

// A refused header ("From", "To", "Cc", "Bcc", "In-Reply-To", "References"
// or "Message-ID").
struct UnsafeHeader {
    QString header;
    // The sentence shown to the user; it says that nothing was sent.
    QString description() const;
    friend bool operator==(const UnsafeHeader&, const UnsafeHeader&) = default;
};

template <class T> using Checked = std::expected<T, UnsafeHeader>;

// A new Message-ID, angle brackets included, in the domain of `address`.
QString messageID(const QString& address);

Checked<QString> newMessage(const QString& from, const TextList& to, const QString& subject,
                            const std::optional<QString>& messageID, const QString& body);

Checked<QString> replyMessage(const QString& from, const TextList& to, const TextList& cc, const TextList& bcc,
                              const QString& subject, const std::optional<QString>& inReplyTo,
                              const std::optional<QString>& references, const std::optional<QString>& messageID,
                              const QString& body);

// One entry of an address header as written: a bare address, or a display
// name (atoms, a quoted string or encoded words) and the address in angle
// brackets.
Checked<QString> address(const QString& text, const QString& header);
Checked<TextList> addresses(const TextList& texts, const QString& header);
// The phrase of a display name: unchanged when it is atoms, a quoted string
// when it is other ASCII, encoded words otherwise (also for text holding
// "=?" and for a word too long to fold onto a header line).
QString displayName(const QString& name);
// Each run of line separators and control characters as one space.
QString singleLine(const QString& text);
// An identifier header's value unfolded and checked; refused when a line
// break or control character other than tab remains.
Checked<QString> headerValue(const QString& value, const QString& header);
// One header field, its words moved onto continuation lines before a line
// would pass 998 octets.
QString foldedHeader(const QString& header, const QString& value);

// The longest header line these builders write, in octets. Every header is
// folded at its spaces; an id too long for any line is left out of
// In-Reply-To and References.
inline constexpr qsizetype kMaxLineLength = 998;

} // namespace brx::MIME
