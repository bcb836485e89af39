#include "agents/HandoffRequest.h"

#include "foundation/CodecImpl.h"
#include "model/PanelTouch.h"

namespace brx {

BRX_RECORD_IMPL(HandoffRequest::Step, BRX_HANDOFFREQUEST_STEP_FIELDS)
BRX_RECORD_IMPL(HandoffRequest, BRX_HANDOFFREQUEST_FIELDS)

std::optional<Url> HandoffRequest::Step::linkURL() const {
    if (!link)
        return std::nullopt;
    const QString text = link->trimmed();
    if (!isWebLinkWithHost(text))
        return std::nullopt;
    return Url(text);
}

} // namespace brx
