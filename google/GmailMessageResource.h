#pragma once

// A Gmail message resource in the "full" format, as Gmail's API gives it: the
// message's ids, labels, preview and MIME part tree. Unknown keys are
// ignored; decoding fails only on a missing id, thread id, header name or
// header value, or a value of the wrong JSON type.

#include "foundation/Codec.h"

#include <optional>
#include <vector>

namespace brx {

struct GmailMessageResource {
    struct Header {
#define BRX_GMAILMESSAGERESOURCE_HEADER_FIELDS(F) F(QString, name) F(QString, value)
        BRX_FIELDS(BRX_GMAILMESSAGERESOURCE_HEADER_FIELDS)
    };
    // `data`: the content in base64url (transfer encoding already undone,
    // the bytes in the part's declared character set); `size`: its size in
    // bytes.
    struct Body {
#define BRX_GMAILMESSAGERESOURCE_BODY_FIELDS(F) F(std::optional<QString>, data) F(std::optional<qint64>, size)
        BRX_FIELDS(BRX_GMAILMESSAGERESOURCE_BODY_FIELDS)
    };
    using Headers = std::vector<Header>;
    struct Part;
    using Parts = std::vector<Part>;
    struct Part {
#define BRX_GMAILMESSAGERESOURCE_PART_FIELDS(F)                                                              \
    F(std::optional<QString>, mimeType)                                                                      \
    F(std::optional<QString>, filename)                                                                      \
    F(std::optional<std::vector<GmailMessageResource::Header>>, headers)                                                                       \
    F(std::optional<GmailMessageResource::Body>, body)                                                                     \
    F(std::optional<std::vector<GmailMessageResource::Part>>, parts)
        BRX_FIELDS(BRX_GMAILMESSAGERESOURCE_PART_FIELDS)
    };

#define BRX_GMAILMESSAGERESOURCE_FIELDS(F)                                                                   \
    F(QString, id)                                                                                           \
    F(QString, threadId)                                                                                     \
    F(std::optional<TextList>, labelIds)                                                                     \
    F(std::optional<QString>, snippet)                                                                       \
    F(std::optional<QString>, internalDate)                                                                  \
    F(std::optional<GmailMessageResource::Part>, payload)
    BRX_FIELDS(BRX_GMAILMESSAGERESOURCE_FIELDS)
};
BRX_RECORD(GmailMessageResource::Header)
BRX_RECORD(GmailMessageResource::Body)
BRX_RECORD(GmailMessageResource::Part)
BRX_RECORD(GmailMessageResource)

} // namespace brx
