#pragma once

// The citation markers an answer carries ("[[gmail:18c2f0a]]" right after a
// fact): taken out of the text shown, their keys kept.

#include <QString>
#include <QStringList>

namespace brx::chat {

struct CitedAnswer {
    QString text;
    QStringList keys; // each once, in the order first cited
    friend bool operator==(const CitedAnswer&, const CitedAnswer&) = default;
};

// Removes well-formed markers and tidies the spaces they leave; a marker
// still being written at the end of the text is hidden.
CitedAnswer stripCitations(QStringView text);

} // namespace brx::chat
