// Feeds arbitrary bytes, as the service's graph answers, to the push-answer
// and page readers: none may crash. A push answer is never an error and its
// lists hold only whole entries; a page that reads writes back as a push
// body whose facts read again as the same facts.
#include "service/BrenvixServer.h"
#include "FuzzCheck.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QByteArrayView body(reinterpret_cast<const char*>(data), qsizetype(size));
    const GraphPushAnswer answer = BrenvixServer::readPushAnswer(body);
    for (const GraphPushAnswer::Stale& stale : answer.staleFacts)
        fuzz::check(std::isfinite(stale.kept.seconds));
    if (answer.now)
        fuzz::check(std::isfinite(answer.now->seconds));

    const auto page = BrenvixServer::readGraphPage(body);
    if (!page)
        return 0;
    const auto pushed = BrenvixServer::graphPushBody(page->facts);
    if (!pushed)
        return 0;
    // Push bodies carry no cursor: read them back as a page with one.
    QByteArray asPage = *pushed;
    asPage.chop(1);
    asPage += ",\"next\":0,\"more\":false}";
    const auto again = BrenvixServer::readGraphPage(asPage);
    fuzz::check(again.has_value());
    fuzz::check(again->facts.size() == page->facts.size());
    for (std::size_t i = 0; i < page->facts.size(); ++i) {
        fuzz::check(again->facts[i].kind == page->facts[i].kind && again->facts[i].id == page->facts[i].id);
        fuzz::check(again->facts[i].deleted == page->facts[i].deleted);
    }
    return 0;
}
