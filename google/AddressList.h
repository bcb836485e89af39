#pragma once

// A plain comma list of bare mail addresses, such as text the user typed or a
// list kept as one text.

#include "foundation/Codec.h"

#include <QStringView>
#include <optional>

namespace brx {

// The entries of the list (split at every ",", each trimmed of header space,
// empty ones dropped), in order and as written; none when no entry remains or
// any entry is not a well-formed bare address.
std::optional<TextList> splitAddressList(QStringView text);

} // namespace brx
