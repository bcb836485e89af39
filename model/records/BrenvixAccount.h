#pragma once

// The user's account at the system's own service, as the service reports it:
// today's AI use and allowance, the identities that sign in, the devices, and
// the connections kept in the account.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/ServiceDate.h"

#include <optional>
#include <vector>

namespace brx {

// The answer of "api/me": its dates are internet date-time texts, and it is
// read strictly (one bad element fails the whole account; a missing or null
// optional member stays absent, no default put in its place).
//
// The accounts page's service account row shows its address and use.
struct BrenvixAccount {
    // AI sortings of new messages and AI drafts.
    struct Counts {
#define BRX_BRENVIXACCOUNT_COUNTS_FIELDS(F) F(qint64, sort) F(qint64, draft)
        BRX_FIELDS(BRX_BRENVIXACCOUNT_COUNTS_FIELDS)
    };
    // An identity that signs in to the account (`provider` e.g. "google").
    struct SignIn {
#define BRX_BRENVIXACCOUNT_SIGNIN_FIELDS(F) F(QString, provider) F(QString, email)
        BRX_FIELDS(BRX_BRENVIXACCOUNT_SIGNIN_FIELDS)
    };
    // One device registered to the account; `current` marks the computer that
    // asked.
    struct Device {
#define BRX_BRENVIXACCOUNT_DEVICE_FIELDS(F)                                                                  \
    F(QString, id)                                                                                           \
    F(QString, name)                                                                                         \
    F(QString, platform)                                                                                     \
    F(std::optional<QString>, appVersion)                                                                    \
    F(ServiceDate, lastSeenAt)                                                                                 \
    F(bool, signedIn)                                                                                        \
    F(bool, current)
        BRX_FIELDS(BRX_BRENVIXACCOUNT_DEVICE_FIELDS)
    };
    // A connection kept in the account, with the device that reported it.
    struct Connection {
#define BRX_BRENVIXACCOUNT_CONNECTION_FIELDS(F)                                                              \
    F(QString, provider) F(QString, externalId) F(QString, label) F(QString, deviceId)
        BRX_FIELDS(BRX_BRENVIXACCOUNT_CONNECTION_FIELDS)
    };

#define BRX_BRENVIXACCOUNT_FIELDS(F)                                                                         \
    F(std::optional<QString>, id)                                                                            \
    F(QString, email)                                                                                        \
    F(std::optional<QString>, name)                                                                          \
    F(BrenvixAccount::Counts, usage)                                                                         \
    F(BrenvixAccount::Counts, limits)                                                                        \
    F(std::optional<ServiceDate>, resetsAt)                                                                    \
    F(std::optional<std::vector<BrenvixAccount::SignIn>>, signIns)                                           \
    F(std::optional<std::vector<BrenvixAccount::Device>>, devices)                                           \
    F(std::optional<std::vector<BrenvixAccount::Connection>>, connections)                                   \
    F(std::optional<TextList>, serverGmail)                                                                  \
    F(std::optional<bool>, serverReads)
    BRX_FIELDS(BRX_BRENVIXACCOUNT_FIELDS)

    // Today's use in one line: "12 of 200 sorts · 3 of 50 drafts today".
    QString usageLine() const;
};
BRX_RECORD(BrenvixAccount::Counts)
BRX_RECORD(BrenvixAccount::SignIn)
BRX_RECORD(BrenvixAccount::Device)
BRX_RECORD(BrenvixAccount::Connection)
BRX_RECORD(BrenvixAccount)

} // namespace brx
