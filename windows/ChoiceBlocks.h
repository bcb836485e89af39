#pragma once

// The words of the first run's choice controls: the numbered tiles, their
// digit keys, the rows of pills and the shore's label. The views draw them
// (ChoiceTile, NumberKey, PillRow); the texts and the digit rule live here.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx::windows {

// The digit that presses a numbered tile: "1" to "9"; empty for no number
// (0), a negative one or 10 and more, which get no key.
QString numberKeySequence(int number);
// A tile's tool tip: the title, and " (2)" after it when it has a number.
QString choiceTileToolTip(const QString& title, int number);
// A tile's spoken name: the title, and ", " and the detail when it has one.
QString choiceTileSpokenName(const QString& title, const QString& detail);
// A pill's tool tip and spoken name: "Tone: Warm".
QString pillLabel(const QString& rowLabel, const QString& optionTitle);

// For the views, as the singleton ChoiceBlocks.
class ChoiceBlocks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;

    Q_INVOKABLE static QString numberKey(int number) { return numberKeySequence(number); }
    Q_INVOKABLE static QString tileToolTip(const QString& title, int number) {
        return choiceTileToolTip(title, number);
    }
    Q_INVOKABLE static QString tileSpokenName(const QString& title, const QString& detail) {
        return choiceTileSpokenName(title, detail);
    }
    Q_INVOKABLE static QString pill(const QString& rowLabel, const QString& optionTitle) {
        return pillLabel(rowLabel, optionTitle);
    }
};

} // namespace brx::windows
