#pragma once

// Small texts of the shared controls for QML, as the singleton Kit.
//   Text { text: Kit.glyph("ellipsis") }

#include <QObject>
#include <QString>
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
};

} // namespace brx
