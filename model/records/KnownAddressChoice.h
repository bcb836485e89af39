#pragma once

// One recipient of an agent's e-mail draft for which the user already writes
// to the same person under another address: the address the agent wrote, the
// known one, and which of the two the draft goes to now.

#include "foundation/Codec.h"

namespace brx {

// `index`: the recipient's position in the draft's `to` list; `newAddress`:
// the address the agent wrote; `name`: the known person's name;
// `knownAddress`: the address the user writes to that person with, lowercased;
// `knownChosen`: true while the draft goes to `knownAddress`.
//
// The choices of a card come from triage/KnownAddress.h; the item panel shows
// them beside the draft's recipients and offers each choice's other address.
struct KnownAddressChoice {
#define BRX_KNOWNADDRESSCHOICE_FIELDS(F)                                                                     \
    F(qint64, index) F(QString, newAddress) F(QString, name) F(QString, knownAddress) F(bool, knownChosen)
    BRX_FIELDS(BRX_KNOWNADDRESSCHOICE_FIELDS)
};
BRX_RECORD(KnownAddressChoice)

} // namespace brx
