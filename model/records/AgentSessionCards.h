#pragma once

// What the open cards say of each coding-agent session, by session id: the
// model keeps it until the cards change, so that each card's agent work is
// read without going through every card.

#include <QString>
#include <unordered_map>

namespace brx {

struct AgentSessionCards {
    struct Session {
        // An open card of a coding agent puts a question or a request of
        // the session in front of the user.
        bool waitsOnUser = false;
        // An open waiting card of the session says its last test run failed.
        bool testsFailed = false;
    };
    std::unordered_map<QString, Session> sessions;
};

} // namespace brx
