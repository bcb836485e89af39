#pragma once

// The local HTTP server that the coding agents' hooks post to.

namespace brx {

// Still missing: listening on the hook port of 127.0.0.1 only, checking each
// request's hook token, and handing hook events to the model. The model holds
// one once the service start has started it.
class LocalHTTPServer {
  public:
    LocalHTTPServer() = default;
    LocalHTTPServer(const LocalHTTPServer&) = delete;
    LocalHTTPServer& operator=(const LocalHTTPServer&) = delete;
};

} // namespace brx
