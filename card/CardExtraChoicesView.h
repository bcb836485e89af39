#pragma once

// What a card's Later menu, waits row and extras show, for the views, and
// the presses that come back from them. Made by the card (LoopCardView) for
// its item; everything is read afresh from the model when asked.

#include "list/CardExtraChoices.h"
#include "card/LaterMenu.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

namespace brx {

class AppModel;

class LoopCardChoices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the card")

    Q_PROPERTY(QString laterLabel READ laterLabel CONSTANT)
    Q_PROPERTY(QString laterHelp READ laterHelp CONSTANT)
    Q_PROPERTY(QVariantList extras READ extras NOTIFY changed)
    Q_PROPERTY(QVariantList waitsButtons READ waitsButtons NOTIFY changed)
    Q_PROPERTY(QVariantList waitsExtras READ waitsExtras NOTIFY changed)
    // Set while the promise row is shown: its Linear teams task runs.
    Q_PROPERTY(bool promiseRowShown READ promiseRowShown WRITE setPromiseRowShown NOTIFY changed)

  public:
    // `motion` chooses the card's motion before an animated action.
    LoopCardChoices(AppModel& model, QString loopId, std::function<void()> motion, QObject* parent = nullptr);

    QString laterLabel() const { return list::laterLabel(); }
    QString laterHelp() const { return list::laterHelp(); }
    QVariantList extras() const;
    QVariantList waitsButtons() const;
    QVariantList waitsExtras() const;
    bool promiseRowShown() const { return promiseRowShown_; }
    void setPromiseRowShown(bool shown);

    // The Later entries as the menu opens (maps with "title" and
    // "subtitle"); a choice refers to them by index.
    Q_INVOKABLE QVariantList openLaterMenu();
    Q_INVOKABLE void chooseLater(int index);
    // An extra of the card's row, or one of its choices.
    Q_INVOKABLE void runExtra(const QString& title, const QString& choice = {});
    Q_INVOKABLE void pressWaitsButton(const QString& buttonId);
    Q_INVOKABLE void runWaitsExtra(const QString& title, const QString& choice = {});

  signals:
    void changed();

  private:
    void modelChanged();
    void runAmong(std::vector<CardExtra> (*extras)(AppModel&, const Loop&), const QString& title,
                  const QString& choice);

    AppModel& model_;
    QString loopId_;
    std::function<void()> motion_;
    std::vector<list::LaterEntry> laterShown_;
    bool promiseRowShown_ = false;
    bool couldAddToLinear_ = false;
    QVariantList told_;
};

} // namespace brx
