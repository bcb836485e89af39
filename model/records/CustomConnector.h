/*
 * Declares a record whose fields are written once, as a macro list that both the struct and its
 * .cpp file expand.
 */
#pragma once

// An app the user added by the address of its MCP server.

#include "foundation/Codec.h"
#include "foundation/Url.h"

#include <optional>

namespace brx {

struct CustomConnector {
// The macro is not scoped to the struct, which lets the .cpp file pass it on again. A field type
// with a comma outside parentheses would split into two arguments of F, so it needs an alias
// first.
#define BRX_CUSTOMCONNECTOR_FIELDS(F)                                                                        \
    F(QString, id)                                                                                           \
    F(QString, name)                                                                                         \
    F(Url, server)                                                                                           \
    F(std::optional<QString>, tool)                                                                          \
    F(std::optional<QString>, parameter)                                                                     \
    F(std::optional<qint64>, picker)
    BRX_FIELDS(BRX_CUSTOMCONNECTOR_FIELDS)
};
BRX_RECORD(CustomConnector)

} // namespace brx
