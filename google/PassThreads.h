#pragma once

// The threads one sync pass of an account has read in full, by thread id.
// The inbox read reads a thread once however many of its messages it takes
// up, takes those messages from it, and the recheck of the open cards that
// follows moments later works on what the read saw instead of asking Gmail
// again. Only successful reads are kept: a thread whose read failed is read
// again when it is next needed.

#include "foundation/Codec.h"
#include "model/records/EmailMessage.h"

#include <vector>

namespace brx::google {

struct PassThreads {
    TextMap<std::vector<EmailMessage>> full;
};

} // namespace brx::google
