#pragma once

// The views' way to the marked texts: a message with its questions
// highlighted, and a sentence with its bold phrases. QML: MarkedText.

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brx {

class MarkedText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;

    // Rich text (Text.RichText): the message cleaned to one paragraph, every
    // character escaped, its questions on `highlight` in `ink`.
    Q_INVOKABLE static QString questions(const QString& message, const QColor& highlight, const QColor& ink);
    // Styled text of phrases given as maps with "text" and "strong".
    Q_INVOKABLE static QString sentence(const QVariantList& phrases);
};

} // namespace brx
