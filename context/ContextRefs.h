#pragma once

// How a source finds one of its items again: the reference an item carries
// in its `ref`, its text form, the reference an item key implies, and the
// short stable hash sources put into keys.

#include "foundation/Codec.h"

#include <QString>
#include <optional>

namespace brx {

// Fifteen optional texts; a source sets only those it needs.
struct ContextRef {
#define BRX_CONTEXTREF_FIELDS(F)                                                                         \
    F(std::optional<QString>, account)                                                                   \
    F(std::optional<QString>, thread)                                                                    \
    F(std::optional<QString>, event)                                                                     \
    F(std::optional<QString>, record)                                                                    \
    F(std::optional<QString>, loop)                                                                      \
    F(std::optional<QString>, team)                                                                      \
    F(std::optional<QString>, channel)                                                                   \
    F(std::optional<QString>, ts)                                                                        \
    F(std::optional<QString>, channelName)                                                               \
    F(std::optional<QString>, note)                                                                      \
    F(std::optional<QString>, link)                                                                      \
    F(std::optional<QString>, question)                                                                  \
    F(std::optional<QString>, file)                                                                      \
    F(std::optional<QString>, connector)                                                                 \
    F(std::optional<QString>, query)
    BRX_FIELDS(BRX_CONTEXTREF_FIELDS)

    // The ref text: the present fields as one compact JSON object, keys
    // sorted, slashes plain; "{}" when it cannot be written.
    QString json() const;
    // The reference a ref text encodes (either form of the slash; null is
    // absent, unknown names are ignored); none when the text is not a JSON
    // object or a known name holds anything but a text.
    static std::optional<ContextRef> fromText(QStringView text);
    // The reference an item key implies ("gmail:account:thread",
    // "cal:account:event", "meeting:record", "card:loop",
    // "slack:team:channel:ts", "granola:note"); none for any other key.
    static std::optional<ContextRef> fromKey(QStringView key);
};
BRX_RECORD(ContextRef)

namespace context {

// The most UTF-8 bytes of a ref the index keeps; an item with a longer ref
// is not written.
inline constexpr qsizetype kMaxRefBytes = 4096;
bool refFitsIndex(const QString& ref);

// The 64-bit FNV-1a hash of the lower-cased text's UTF-8, in base 36.
QString stableHash(QStringView text);

} // namespace context
} // namespace brx
