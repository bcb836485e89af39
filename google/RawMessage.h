#pragma once

// Internet mail as written on the wire (RFC 5322 with MIME): the header
// words of RFC 2047, header parameters, the transfer encodings, and a whole
// message read into the resource form Gmail gives, so that one decoder reads
// both.

#include "google/GmailMessageResource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace brx {

// The value of a parameter of a structured header ("charset" of
// `text/plain; charset="utf-8"`), name matched without regard to case,
// quotes and backslash escapes removed; an RFC 2231 extended value
// (`name*=utf-8''%E2%82%AC`) is decoded too. None when it is absent.
std::optional<QString> mimeParameter(QStringView headerValue, QStringView name);

// The text with every RFC 2047 encoded word ("=?charset?B|Q?…?=") decoded
// in its character set; white space between two encoded words is dropped.
// In a `phrase` (an address header), decoded text that holds address
// specials is written as a quoted string, so that it cannot split an entry
// or make an address.
QString decodeEncodedWords(QStringView value, bool phrase = false);

// Quoted-printable content decoded; a "=" that starts no escape stays.
QByteArray decodeQuotedPrintable(QByteArrayView encoded);
// Base64 content decoded, characters outside the alphabet skipped, stopping
// at the first padding.
QByteArray decodeLenientBase64(QByteArrayView encoded);

// Base64url without padding, as Gmail writes part data and takes raw mail.
QString base64UrlText(QByteArrayView bytes);

// A whole message as Gmail's resource: the top part's headers (unfolded,
// encoded words decoded), each part's type (lowercased; text/plain when
// absent), file name and content (transfer encoding undone, base64url), and
// the parts of multiparts and attached messages. Parts nested deeper than
// kMaxPartDepth, and parts after the first kMaxParts, are left out. Never
// fails: anything unreadable becomes a part without content. For tests and
// the fuzzer: it reads back the messages the program writes.
GmailMessageResource rawMessageResource(QByteArrayView raw, const QString& id = {}, const QString& threadId = {});

inline constexpr int kMaxPartDepth = 100;
inline constexpr int kMaxParts = 10000;

} // namespace brx
