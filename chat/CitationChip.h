#pragma once

// A cited item under an answer: its icon, the kind of item, the help of its
// chip, and the label (the title once known, else the kind), cut to 34
// user-perceived characters.

#include <QString>

namespace brx::chat {

struct CitationKind {
    QString logo;   // a source logo, or
    QString symbol; // a symbol of the kit
    bool ink = false;
    QString label;
    QString help;
    friend bool operator==(const CitationKind&, const CitationKind&) = default;
};

// By the key's source, read without regard to case; "Source" for others.
CitationKind citationKind(QStringView key);

// `name` when it has at most 34 grapheme clusters, else its first 34,
// trimmed, and "…".
QString citationLabel(const QString& name);
// What the chip says for a while after its key was copied.
QString citationCopiedText();
// The chip's spoken name: "Source: " and the title, else the kind.
QString citationAccessibleName(const QString& name);

} // namespace brx::chat
