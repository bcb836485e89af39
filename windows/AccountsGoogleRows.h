#pragma once

// The "Email and calendar" group of the accounts page: the Gmail and Google
// Calendar row while no Google account is connected, else one row per
// account and the add line; under either the Google Drive row once an
// account's address is known.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "windows/AccountsRowRule.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::accounts {

// What the group reads of one connected Google account.
struct GoogleAccountFacts {
    std::optional<QString> email;
    std::optional<Timestamp> syncedAt;
    // The failure of reading this account (looked up by the address as stored).
    std::optional<QString> problem;
    // The other computer that reads it (looked up by the lowercased address).
    std::optional<QString> leaseHolder;
};

struct GoogleFacts {
    std::vector<GoogleAccountFacts> accounts;
    // Lowercased addresses whose Drive is connected.
    TextSet driveAccounts;
    std::optional<QString> signInProblem;
    std::optional<QString> driveProblem;
    bool hasSignInClient = false;
    bool canSignInToService = false;
};

struct AccountRowFacts {
    QString symbol;
    QString logo;
    bool logoInk = false;
    QString title;
    RowState state;
    std::vector<RowControl> trailing;
};

struct GoogleGroup {
    // The Gmail row, or one row per account.
    std::vector<AccountRowFacts> rows;
    // The add line, under the account rows: a sign-in problem's text (whole)
    // and its button.
    bool showsAddLine = false;
    QString addLineProblem;
    RowControl addAccount;
    std::optional<AccountRowFacts> drive;
};

// The connected accounts' addresses, lowercased, in order.
TextList driveAddresses(const GoogleFacts& facts);
GoogleGroup googleGroup(const GoogleFacts& facts);
// The facts as the model holds them now.
GoogleFacts googleFacts(const AppModel& model);

} // namespace brx::accounts
