#pragma once

// The numbers and words of the small controls the glass look shares: the
// frame of a page beside the glass view (a header straight on the sky over
// a glass pane), the sky pill (a capsule button washed in the sky's
// waterline colour), a section heading, the search field and the fill
// behind flat rows. QML reads them as the singleton GlassKit.
//   SkyPill { text: "Edit"; pill: page.pill }
//   GlassSearchField { prompt: "Search"; text: column.query }

#include "ui/Theme.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx {

// The fill's opacity of a sky pill: 0.7 pressed, 0.9 hovered, else 1.
double skyPillFillOpacity(bool pressed, bool hovered);
// The whole pill's opacity: 1 enabled, 0.6 disabled (an off pill still
// reads at 3:1, as every off control does).
double skyPillOpacity(bool enabled);
// The fill behind a flat row: the soft ink at 0.12 when selected, 0.06 when
// hovered, else clear.
QColor flatRowFill(const QColor& inkSoft, bool selected, bool hovering);
// A line's height from its font's ascent, descent (positive, below the
// baseline) and leading.
double lineHeight(double ascent, double descent, double leading);
// The top inset of a header that grows down: 96 − ⌈h13⌉ − 3 − ⌈h22⌉, with
// hN the line height of the system font at N points.
double growingHeaderTop(double h13, double h22);
// The same for the system font as it is here.
double growingHeaderTop();

class GlassKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The beside page: the header's band (or least height when it grows
    // down), its trailing and bottom space, and the pane's gaps.
    Q_PROPERTY(double headerBand READ headerBand CONSTANT)
    Q_PROPERTY(double headerTrailing READ headerTrailing CONSTANT)
    Q_PROPERTY(double headerBelow READ headerBelow CONSTANT)
    Q_PROPERTY(double growsDownTop READ growsDownTop CONSTANT)
    Q_PROPERTY(double paneAbove READ paneAbove CONSTANT)
    Q_PROPERTY(double paneLeading READ paneLeading CONSTANT)
    Q_PROPERTY(double paneBelow READ paneBelow CONSTANT)
    Q_PROPERTY(double paneTrailing READ paneTrailing CONSTANT)
    // The sky pill.
    Q_PROPERTY(double pillPadX READ pillPadX CONSTANT)
    Q_PROPERTY(double pillPadY READ pillPadY CONSTANT)
    Q_PROPERTY(int pillType READ pillType CONSTANT)
    // The section heading.
    Q_PROPERTY(int headingType READ headingType CONSTANT)
    // The search field.
    Q_PROPERTY(double searchHeight READ searchHeight CONSTANT)
    Q_PROPERTY(double searchRadius READ searchRadius CONSTANT)
    Q_PROPERTY(double searchPadX READ searchPadX CONSTANT)
    Q_PROPERTY(double searchSpacing READ searchSpacing CONSTANT)
    Q_PROPERTY(int searchGlyphType READ searchGlyphType CONSTANT)
    Q_PROPERTY(int searchType READ searchType CONSTANT)
    Q_PROPERTY(double clearSize READ clearSize CONSTANT)
    Q_PROPERTY(QString clearHelp READ clearHelp CONSTANT)
    // Flat rows.
    Q_PROPERTY(double rowRadius READ rowRadius CONSTANT)

  public:
    explicit GlassKit(QObject* parent = nullptr) : QObject(parent) {}

    static double headerBand() { return 108; }
    static double headerTrailing() { return 36; }
    static double headerBelow() { return 8; }
    static double growsDownTop() { return growingHeaderTop(); }
    static double paneAbove() { return 10; }
    static double paneLeading() { return 4; }
    static double paneBelow() { return 10; }
    static double paneTrailing() { return 8; }
    static double pillPadX() { return 14; }
    static double pillPadY() { return 7; }
    static int pillType() { return int(GlassType::callout); }
    static int headingType() { return int(GlassType::footnote); }
    static double searchHeight() { return 34; }
    static double searchRadius() { return 12; }
    static double searchPadX() { return 12; }
    static double searchSpacing() { return 8; }
    static int searchGlyphType() { return int(GlassType::row); }
    static int searchType() { return int(GlassType::body); }
    static double clearSize() { return 24; }
    static QString clearHelp() { return QStringLiteral("Clear the search"); }
    static double rowRadius() { return 12; }

    Q_INVOKABLE static double pillFillOpacity(bool pressed, bool hovered) {
        return skyPillFillOpacity(pressed, hovered);
    }
    Q_INVOKABLE static double pillOpacity(bool enabled) { return skyPillOpacity(enabled); }
    Q_INVOKABLE static QColor rowFill(const QColor& inkSoft, bool selected, bool hovering) {
        return flatRowFill(inkSoft, selected, hovering);
    }
};

} // namespace brx
