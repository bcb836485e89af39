#pragma once

// The symbols the views name ("checkmark.circle.fill", "ellipsis", ...) as
// characters of the installed fonts: the desktop has no symbol library of
// the names the app uses, so each name maps to a glyph that reads the same.
// A name without a glyph of its own shows a small dot.
//   Text { text: Symbols.glyph("ellipsis") }

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brx {

QString symbolGlyph(const QString& name);

class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;
    Q_INVOKABLE static QString glyph(const QString& name) { return symbolGlyph(name); }
};

} // namespace brx
