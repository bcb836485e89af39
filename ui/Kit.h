#pragma once

// Small texts of the shared controls for QML, as the singleton Kit.
//   Text { text: Kit.glyph("ellipsis") }

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brx {

class Kit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;

    // A symbol's glyph (Symbols.h).
    Q_INVOKABLE static QString glyph(const QString& symbol);
    // What an avatar writes for a name: its initials, or "?" without any.
    Q_INVOKABLE static QString avatarText(const QString& name);
    // What a change of a line's words changed: the words the two share at
    // the start ("head") and at the end ("tail"), and between them what was
    // ("was") and what is now ("now"). A character made of two code units
    // is never cut, and the head never ends in a space.
    Q_INVOKABLE static QVariantMap changedPart(const QString& before, const QString& after);
    // One text that wraps as a whole and begins with `lead` in its own ink
    // (a label, a source): both escaped, as styled text, so that a second
    // line starts under the lead rather than under the rest. Runs of spaces
    // in the lead keep their width.
    Q_INVOKABLE static QString ledText(const QString& lead, const QColor& leadInk, const QString& rest);

    // The app's mark for a shape of `width` by `height` (shared/BrandMark.h:
    // centred, sized by the shorter side), as SVG path text: the whole
    // outline, or the dome or the two bars alone; the logo's two colours;
    // and the name it is read out as.
    Q_INVOKABLE static QString markPath(double width, double height);
    Q_INVOKABLE static QString markDomePath(double width, double height);
    Q_INVOKABLE static QString markBarsPath(double width, double height);
    Q_INVOKABLE static QColor markSun();
    Q_INVOKABLE static QColor markWater();
    Q_INVOKABLE static QString markName();
};

} // namespace brx
