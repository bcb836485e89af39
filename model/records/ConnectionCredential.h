#pragma once

// The secret of one connection as the account's vault keeps it.

#include <QString>

namespace brx {

// `provider` and `externalId` name the connection, `label` is the name shown
// for it, `credential` the secret itself, opaque here (the connection sync
// puts the JSON of the provider's secret in it).
struct ConnectionCredential {
    QString provider;
    QString externalId;
    QString label;
    QString credential;

    friend bool operator==(const ConnectionCredential&, const ConnectionCredential&) = default;
};

} // namespace brx
