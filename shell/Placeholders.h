#pragma once

// The words of the views the main window embeds whose own subsystems are
// still to come: each stands in its place as a labelled area, with the
// properties the window passes to it.
//   ViewPlaceholder { view: "DayColumn" }   // Placeholders.title("DayColumn")

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx::shell {

// What the view `view` shows, in a few words; the view's name for a view
// not in the table.
QString placeholderTitle(const QString& view);

class Placeholders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    explicit Placeholders(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE static QString title(const QString& view) { return placeholderTitle(view); }
};

} // namespace brx::shell
