#pragma once

// A send whose outcome is open: the message may have left the mailbox. The
// next attempt on the same card looks in Sent first, so that one message is
// not sent twice. Kept in the send-reports file for seven days
// (sending/AppModelMayHaveGone.cpp records, finds and clears them).

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/EmailAddress.h"
#include "model/records/ClaimName.h"

#include <optional>
#include <vector>

namespace brx {

struct MayHaveGone {
    // A Slack post that may have gone: where it went and its text as it was
    // posted. The look reads that conversation for that text, so an edit
    // made before the next press cannot hide the post that went.
    struct Post {
#define BRX_MAYHAVEGONE_POST_FIELDS(F)                                                                   \
    F(QString, channel)                                                                                  \
    F(std::optional<QString>, thread)                                                                    \
    F(QString, text)
        BRX_FIELDS(BRX_MAYHAVEGONE_POST_FIELDS)
    };

    // `post` and `to` are absent in records written before they were kept
    // (and in those of sends that have neither): the look then goes by the
    // card as it is. `account` is the service account signed in when the
    // record was made: the send report of its claim (`name`) goes to that
    // account; the record itself is found whoever is signed in.
#define BRX_MAYHAVEGONE_FIELDS(F)                                                                        \
    F(QString, card)                                                                                     \
    F(std::optional<QString>, op)                                                                        \
    F(std::optional<ClaimName>, name)                                                                    \
    F(std::optional<QString>, account)                                                                   \
    F(std::optional<QString>, rfcMessageId)                                                              \
    F(Timestamp, since)                                                                                  \
    F(std::optional<QString>, what)                                                                      \
    F(std::optional<MayHaveGone::Post>, post)                                                            \
    F(std::optional<std::vector<EmailAddress>>, to)
    BRX_FIELDS(BRX_MAYHAVEGONE_FIELDS)
};
BRX_RECORD(MayHaveGone::Post)
BRX_RECORD(MayHaveGone)

} // namespace brx
