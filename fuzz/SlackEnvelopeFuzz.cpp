// Feeds arbitrary bytes to the Socket Mode frame decoder: it must never
// crash, an envelope always carries its id, and a message event it reads
// keeps the members every reader relies on.
#include "model/records/SlackMessageEvent.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SocketMessage m = SocketMessage::parse(bytes);
    if (m.kind != SocketMessage::Case::event && (!m.envelopeId.isEmpty() || m.message))
        std::abort();
    if (m.message) {
        // A message always names its conversation and its time stamp; its
        // thread root is a time stamp it carries.
        const SlackMessageEvent& e = *m.message;
        if (e.channelType.isEmpty())
            std::abort();
        if (const std::optional<QString> root = e.threadRoot(); root && *root != e.ts && root != e.threadTs)
            std::abort();
        (void)slackTimeValue(e.ts);
    }
    return 0;
}
