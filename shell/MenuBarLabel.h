#pragma once

// The pill in the tray: what the tray icon shows of `AppModel.pill`, and the
// texts beside it.
//
// A tray icon carries no text of its own, so the icon is drawn here: the mark
// or the pill's symbol, a dot when something new came since the user last
// looked, and the count when the pill's text is one (at most two digits). The
// pill's whole text goes in the tool tip and in the first line of the tray
// menu. Everything is worked out from the pill alone, without a window.

#include "model/Pill.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace brx::shell {

// The pill's text as the label shows it: the text, followed by " •" when
// something is new; empty when the pill has no text.
QString pillLabelText(const Pill& pill);
// The tray icon's tool tip: the label text, or "Brenvix" for the mark alone.
// A text that Qt would read as markup is escaped, so a meeting's title shows
// as it stands.
QString pillToolTip(const Pill& pill);
// The first line of the tray menu: the tool tip's text, with an ampersand
// doubled so that it shows (a single one would mark a shortcut key).
QString pillMenuLine(const Pill& pill);

// What the tray icon draws for a pill.
struct PillPicture {
    // "brenvix.mark", or a symbol the tray draws: "video", "terminal" or
    // "moon". Any other symbol draws the mark.
    QString symbol;
    // The dot of something new.
    bool newDot = false;
    // The count in the badge: one or two digits, "99+" past 99, or empty for
    // no badge. Only a text that is a count gives one; a meeting's text never.
    QString digits;
    friend bool operator==(const PillPicture&, const PillPicture&) = default;
};
PillPicture pillPicture(const Pill& pill);

// Where the parts go in a square icon of side `size`: the symbol fills the
// square, the dot sits at the top-right corner and the badge at the
// bottom-right one, wider for more digits (an empty rectangle: no part).
struct PillLayout {
    QRectF symbol;
    QRectF dot;
    QRectF badge;
    friend bool operator==(const PillLayout&, const PillLayout&) = default;
};
PillLayout pillLayout(const PillPicture& picture, int size);

// The colours: the symbol in white with a dark rim, so it shows on a light
// panel and a dark one alike; the dot and the badge in the sun's colour with
// dark digits.
QColor pillInk();
QColor pillRim();
QColor pillDigitInk();

// The icon of side `size`, and the icon in the sizes trays ask for.
QImage renderPill(const PillPicture& picture, int size);
QIcon pillIcon(const PillPicture& picture);

// The outline of a symbol the tray draws, on the mark's 24-unit grid centred
// in `rect`; the mark's outline for any other name.
QPainterPath pillSymbolPath(const QString& symbol, const QRectF& rect);

} // namespace brx::shell
