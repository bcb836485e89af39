#pragma once

// Whether what a window shows can be read: every text against what lies
// under it, and every switch against its surface, by WCAG AA: 4.5:1 for
// text, 3:1 for large text (24 px, or 18.67 px bold), for symbols and for
// controls. The texts of disabled controls are exempt, as WCAG exempts
// inactive components; other texts turned off must read at 3:1. While a
// popup dims the window, only the popups are read. And whether any text
// was cut too short to read. Used by the view gallery on
// each picture it makes.

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

class QImage;
class QQuickWindow;

namespace brx {

struct ContrastShortfall {
    // The text, or "switch" and the switch's text.
    QString what;
    // What is drawn (a text's colour with its opacity, laid over the ground)
    // and what lies under it.
    QColor ink;
    QColor ground;
    double ratio = 1;
    double needed = 4.5;
};

// The gallery's reading checks of every view it draws (for the gallery and
// tests).
// Takes `picture`, the window as grabbed, pictures it once more with its
// texts see-through, and measures each shown text's colour against the
// picture under its glyphs (the weakest tenth of them) and each switch's
// knob, track and surface. The texts are shown again afterwards.
std::vector<ContrastShortfall> contrastShortfalls(QQuickWindow& window, const QImage& picture);

// The shown texts that eliding cut to a stub (a line's height to three of
// width left, as a label cut to "Ho…"): a few letters that cannot be read
// as the word they start. A text given no room at all is left out. For the
// gallery and tests.
QStringList stubTexts(QQuickWindow& window);

// Every text the window shows: the texts of its visible labels, fields and
// editors, whatever their contrast or place (for the gallery).
QStringList shownTexts(QQuickWindow& window);

} // namespace brx
