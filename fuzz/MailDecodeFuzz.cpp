// Feeds arbitrary bytes to the mail decoder, as Gmail's JSON resource and as
// a message written on the wire: it must never crash or hang, and what it
// makes keeps its promises (no invisible characters in the subject and body,
// every attachment named).
#include "foundation/HtmlMailText.h"
#include "foundation/TextCharacters.h"
#include "google/MessageDecoding.h"
#include "google/RawMessage.h"

#include <cstdlib>

namespace {

void check(const brx::EmailMessage& m) {
    if (brx::strippingInvisibles(m.subject) != m.subject || brx::strippingInvisibles(m.body) != m.body)
        std::abort();
    for (const brx::EmailAttachment& a : m.attachments)
        if (a.name.isEmpty() || a.mimeType != a.mimeType.toLower())
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto resource = decodeGmailMessage(bytes))
        check(emailMessage(*resource));
    check(emailMessage(rawMessageResource(bytes)));
    const QString text = QString::fromUtf8(bytes);
    // Text only ever shrinks or keeps its length, but for "• " bullets and
    // Markdown's escapes and link brackets.
    const HtmlMailText html = htmlToText(text);
    if (html.plain.size() > text.size() * 3 + 16)
        std::abort();
    (void)GmailAuthentication::parse(text);
    (void)stripQuotedReply(text);
    return 0;
}
