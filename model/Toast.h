#pragma once

// A short message shown at the foot of the window.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// Still missing: what a toast can undo and the offers it makes come with the
// toasts themselves; a toast here only says something.
struct Toast {
#define BRX_TOAST_FIELDS(F)                                                                              \
    F(QString, id)                                                                                      \
    F(QString, text)                                                                                    \
    F(Timestamp, at)
    BRX_FIELDS(BRX_TOAST_FIELDS)
};
BRX_RECORD(Toast)

} // namespace brx
