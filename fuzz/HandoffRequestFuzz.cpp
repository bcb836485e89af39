// Feeds arbitrary bodies to the hand-off request decoder and its checks:
// nothing may crash; a request that passes has a title, 1 to 12 steps each
// with a title, and links that are web pages; its card id is well formed.
#include "agents/HandoffRequest.h"
#include "foundation/Text.h"

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const std::optional<HandoffRequest> request =
        decodeHandoffRequest(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!request)
        return 0;
    const QString id = handoffLoopID(request->id, LoopSource::codex);
    fuzz::check(id.startsWith(QLatin1String("handoff:codex:")) && id.size() > 14);
    if (request->problem())
        return 0;
    fuzz::check(!trimmedText(request->title).isEmpty());
    fuzz::check(!request->steps.empty() && request->steps.size() <= 12);
    for (const HandoffRequest::Step& step : request->steps) {
        fuzz::check(!trimmedText(step.title).isEmpty());
        if (const std::optional<Url> link = step.linkURL())
            fuzz::check(link->text.startsWith(QLatin1String("http"), Qt::CaseInsensitive));
    }
    return 0;
}
