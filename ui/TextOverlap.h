#pragma once

// Whether the texts a window shows stand clear of each other and inside the
// window: a text whose glyphs run into another text's, or that the window's
// edge cuts, is a fault of its view (a row too narrow for its words, a page
// larger than its window). Used by the view gallery on each picture it makes.
//
// A text counts where it is drawn: its painted extent (wider than its item
// when it is neither elided nor wrapped), cut by the items that clip it and
// by the scroll views around it. Texts that are hidden, see-through, fully
// clipped or covered by something drawn over them count nowhere: the window
// is pictured with each text in question taken away, and only the pixels
// that change belong to it. At most 80 texts of one picture are pictured
// so; pairs beyond them are not measured.

#include <QString>
#include <vector>

class QImage;
class QQuickWindow;

namespace brx {

struct TextOverlap {
    // The text that is cut or runs into `other`.
    QString text;
    // The text it runs into; empty when it is the window's edge.
    QString other;
    // For the window's edge: "left", "right", "top" or "bottom".
    QString edge;
};

// The overlaps in `picture`, the window as grabbed (shown texts taken away
// for a moment, and shown again): for the gallery, which checks every view
// it draws, and tests.
std::vector<TextOverlap> textOverlaps(QQuickWindow& window, const QImage& picture);

} // namespace brx
