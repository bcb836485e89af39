#pragma once

// Reading an answer's body as it arrives, through the one HTTP client: for
// event streams and long JSON answers whose reader knows when it has what it
// wanted.

#include "foundation/HttpClient.h"

namespace brx {

// Sends `request` as HttpClient::send does, except that the body of the
// answer goes to `reader` piece by piece instead of into the response. When
// the reader returns true the exchange ends at once (the connection is
// closed) and the result is the answer's status and headers: a stream left
// open after what the caller wanted costs nothing.
QCoro::Task<HttpResult> sendReadingBody(HttpClient& client, HttpRequest request, HttpBodyReader reader,
                                        CancelToken cancel = CancelToken());

} // namespace brx
