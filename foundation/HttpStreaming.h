#pragma once

// Reading an answer's body as it arrives, through the one HTTP client: for
// event streams and long JSON answers whose reader knows when it has what it
// wanted.

#include "foundation/HttpClient.h"

#include <QByteArrayView>
#include <functional>

namespace brx {

// Takes each piece of the final answer's body (redirects are followed
// first) with the answer's status and headers; true ends the exchange.
using HttpBodyReader = std::function<bool(const HttpResponse& head, QByteArrayView piece)>;

// Sends `request` as HttpClient::send does, except that the body of the
// answer goes to `reader` piece by piece instead of into the response. When
// the reader returns true the exchange ends at once (the connection is
// closed) and the result is the answer's status and headers: a stream left
// open after what the caller wanted costs nothing.
QCoro::Task<HttpResult> sendReadingBody(HttpClient& client, HttpRequest request, HttpBodyReader reader,
                                        CancelToken cancel = CancelToken());

} // namespace brx
