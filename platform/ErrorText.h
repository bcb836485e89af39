#pragma once

// The error text a platform call hands back when its caller asks for one (by
// passing where to put it).

#include <QString>

#include <utility>

namespace brx {

// Puts `text` where `error` points, when it points anywhere.
inline void setError(QString* error, QString text) {
    if (error)
        *error = std::move(text);
}

} // namespace brx
