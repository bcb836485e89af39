#pragma once

// The hold preview or the move preview of one card, for its view: the rows
// of the model's preview or offer while it names the card (and the last of
// them once it no longer does, for a view that fades them out), and the
// presses of its buttons. QML: HoldPreviewView and MovePreviewView (day/qml).

#include "day/PreviewRows.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;

class CalendarPreviewView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the card or the item panel that shows it")

  public:
    enum Kind { Hold, Move };
    Q_ENUM(Kind)

  private:
    // The model's preview (or offer) is this card's.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // A symbol name, "" without one.
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString when READ when NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool coral READ coral NOTIFY changed)
    // One map per button: title, tooltip, soft, sea, action.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    // What a screen reader gets of the whole preview.
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)

    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double buttonSpacing READ buttonSpacing CONSTANT)
    Q_PROPERTY(double busySpacing READ busySpacing CONSTANT)
    Q_PROPERTY(double titleSpacing READ titleSpacing CONSTANT)
    Q_PROPERTY(double labelSpacing READ labelSpacing CONSTANT)
    Q_PROPERTY(double insetX READ insetX CONSTANT)
    Q_PROPERTY(double insetY READ insetY CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double spinnerSize READ spinnerSize CONSTANT)

  public:
    CalendarPreviewView(AppModel& model, Kind kind, QString loopId, QObject* parent = nullptr);

    // The card whose preview this is; the rows of the one before go.
    void setLoopId(const QString& id);

    bool shown() const { return shown_; }
    bool busy() const { return rows_.busy; }
    QString symbol() const { return rows_.symbol.value_or(QString()); }
    QString when() const { return rows_.when; }
    QString detail() const { return rows_.detail; }
    QString message() const { return rows_.message; }
    bool coral() const { return rows_.coral; }
    QVariantList buttons() const;
    QString spoken() const;
    const day::PreviewRows& rows() const { return rows_; }

    static double rowSpacing() { return day::PreviewLayout::rowSpacing; }
    static double buttonSpacing() { return day::PreviewLayout::buttonSpacing; }
    static double busySpacing() { return day::PreviewLayout::busySpacing; }
    static double titleSpacing() { return day::PreviewLayout::titleSpacing; }
    static double labelSpacing() { return day::PreviewLayout::labelSpacing; }
    static double insetX() { return day::PreviewLayout::insetX; }
    static double insetY() { return day::PreviewLayout::insetY; }
    static double radius() { return day::PreviewLayout::radius; }
    static double spinnerSize() { return day::PreviewLayout::spinnerSize; }

    // A press of the button whose map says `action`.
    Q_INVOKABLE void press(int action);
    void press(day::PreviewAction action);

  signals:
    void changed();

  private:
    // `forgetLast`: the last rows go too (the view shows another card).
    void refresh(bool forgetLast = false);

    AppModel& model_;
    Kind kind_;
    QString loopId_;
    bool shown_ = false;
    day::PreviewRows rows_;
};

} // namespace brx
