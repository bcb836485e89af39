#pragma once

// Taking a marker line ("Stance:", "Gist:", "To-do:") out of a model's
// answer: every line whose form trimmed of spaces and tabs starts with the
// marker, in any letter case, is dropped, and the last one's value is kept.

#include <QString>
#include <optional>

namespace brx {

struct MarkerSplit {
    // The other lines as they were, joined by line feeds and trimmed of white
    // space and line breaks at both ends.
    QString text;
    // What follows the marker on the last marker line, trimmed of spaces and
    // tabs; none when no line has the marker.
    std::optional<QString> value;
};

MarkerSplit splitMarkerLine(QStringView answer, QStringView marker);

} // namespace brx
