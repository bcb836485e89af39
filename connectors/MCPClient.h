#pragma once

// A client of one Model Context Protocol server (a built-in connector or one
// the user added). It serialises its own calls; the model awaits them.

namespace brx {

// Still missing: the connection to the server with its OAuth sign-in, the
// tool list and the tool calls.
class MCPClient {
public:
    MCPClient() = default;
    MCPClient(const MCPClient&) = delete;
    MCPClient& operator=(const MCPClient&) = delete;
};

} // namespace brx
