#pragma once

// A row of the tables that check a fresh model's fields: the field's name and
// whether the model holds its first value.

#include <functional>

namespace brx {
class AppModel;
}

namespace brx::test {

struct FirstValue {
    const char* field;
    std::function<bool(const AppModel&)> holds;
};

} // namespace brx::test
