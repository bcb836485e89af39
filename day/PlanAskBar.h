#pragma once

// The bar under the day plan that invites the user to ask about the day or
// to hand something off. It looks like a text field but is a button: it
// opens the Ask palette, where the question is typed; it sends nothing
// itself.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Closes the history and a person's page, then opens the Ask palette; an
// open palette stays open.
void openAskPalette(AppModel& model);

// The key that opens the palette as the desktop writes it ("Ctrl+K").
QString askKeyName();

// The bar's sizes, spacings and opacities.
QVariantMap planAskBarLayout();

class PlanAskBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host with the app model")

    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString keyText READ keyText CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString spoken READ spoken CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit PlanAskBarModel(AppModel& model, QObject* parent = nullptr);

    static QString symbol() { return QStringLiteral("sparkle"); }
    static QString text() { return QStringLiteral("Ask about your day, or say what to hand off"); }
    static QString keyText() { return askKeyName(); }
    static QString help();
    static QString spoken() { return QStringLiteral("Ask Brenvix"); }
    static QVariantMap layout() { return planAskBarLayout(); }

    // A click on the bar: opens the palette.
    Q_INVOKABLE void askBarClicked();

  private:
    AppModel& model_;
};

} // namespace brx::day
