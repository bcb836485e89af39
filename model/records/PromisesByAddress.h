#pragma once

// The user's open promises to other people, by the lower-case address of
// the person each is made to: places in the cards, in list order. The model
// keeps it until the cards change; places stay right through a write of an
// equal list, which pointers would not.

#include <QString>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace brx {

struct PromisesByAddress {
    std::unordered_map<QString, std::vector<std::size_t>> places;
};

} // namespace brx
