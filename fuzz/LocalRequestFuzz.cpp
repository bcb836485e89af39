// Feeds arbitrary bytes to the reader of local HTTP requests, whole and in
// pieces, as a socket hands them over (never more than the reader wants): it
// must never crash, the pieces must end as the whole does, and a whole
// request holds no more body than its cap.
// The bodies of hook requests have a target of their own (HookInputFuzz.cpp).
#include "platform/LocalListener.h"

#include <cstdlib>

namespace {

struct Outcome {
    brx::LocalRequest::Verdict verdict;
    brx::HTTPRequest request;
};

Outcome read(QByteArrayView bytes, const brx::ListenerLimits& limits, qsizetype piece) {
    brx::LocalRequest reader(limits, 47321);
    brx::LocalRequest::Verdict verdict = brx::LocalRequest::Verdict::more;
    qsizetype at = 0;
    while (verdict == brx::LocalRequest::Verdict::more && at < bytes.size()) {
        const qint64 wanted = reader.wanted();
        if (wanted <= 0) std::abort();
        const qsizetype n = std::min<qsizetype>({qsizetype(wanted), piece, bytes.size() - at});
        verdict = reader.take(bytes.sliced(at, n).toByteArray());
        at += n;
    }
    // A verdict, once given, holds, and what follows a whole request is never
    // more of it ("more" is no verdict: the bytes still to come may end the
    // request).
    const brx::HTTPRequest request = reader.request();
    if (verdict != brx::LocalRequest::Verdict::more &&
        (reader.take("more") != verdict || reader.request().body != request.body))
        std::abort();
    return {verdict, request};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    brx::ListenerLimits small;
    small.headBytes = 256;
    small.bodyBytes = 64;
    for (const brx::ListenerLimits& limits : {brx::ListenerLimits{}, small}) {
        const Outcome whole = read(bytes, limits, bytes.size() + 1);
        for (const qsizetype piece : {qsizetype(1), qsizetype(7)}) {
            const Outcome pieces = read(bytes, limits, piece);
            if (pieces.verdict != whole.verdict || pieces.request.method != whole.request.method ||
                pieces.request.path != whole.request.path || pieces.request.query != whole.request.query ||
                pieces.request.headers != whole.request.headers || pieces.request.body != whole.request.body)
                std::abort();
        }
        if (whole.verdict == brx::LocalRequest::Verdict::whole &&
            (whole.request.body.size() > limits.bodyBytes || whole.request.method.isEmpty()))
            std::abort();
    }
    return 0;
}
