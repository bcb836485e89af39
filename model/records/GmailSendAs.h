#pragma once

// One verified send-as identity of a Gmail account, as its send-as settings
// list it: the address (lowercased) and its signature as plain text (empty
// when it has none).

#include <QString>

namespace brx {

struct GmailSendAs {
    QString email;
    QString signature;
    friend bool operator==(const GmailSendAs&, const GmailSendAs&) = default;
};

} // namespace brx
