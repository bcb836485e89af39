#pragma once

// The block under a card's reply area that tells what else stands between
// the user and the card's person: the next meeting with them, up to four of
// their other open items, how quickly each side usually answers, and the
// button to everything with them. The texts and choices are worked out
// here for the view PersonContextView; it is made for one card and follows
// the model's items, meetings, reply statistics and clock.

#include "model/Loop.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Calendar;
} // namespace brx

namespace brx::people {

struct PersonLedger;

// The most other items the block lists.
inline constexpr qsizetype kContextItems = 4;

// One line of the block: its symbol, its text, and the item it opens
// (empty for a line that opens nothing).
struct ContextLine {
    QString symbol;
    QString text;
    QString opens;
    bool operator==(const ContextLine&) const = default;
};

// What the block shows for the card `loop`, worked out from its person's
// ledger: nothing (empty) when the card has no person, or when there is no
// next meeting, no other item and no reply phrase.
struct PersonContextLines {
    QString firstName;
    std::optional<ContextLine> meeting;
    std::vector<ContextLine> items;
    QStringList phrases;
    bool shown() const { return meeting || !items.empty() || !phrases.isEmpty(); }
};
PersonContextLines personContextLines(const AppModel& model, const Loop& loop, const Calendar& calendar);

// Of the ledger's open items (owe, promised, waitingOn, then toRaise, each
// in its own order), those other than `excluding`, at most `limit`.
std::vector<const Loop*> otherOpenItems(const PersonLedger& ledger, const QString& excluding, qsizetype limit);

// The symbol of an item's line, by its kind.
QString contextSymbol(Loop::Kind kind);

class PersonContextModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the model for one card")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // {symbol, text, opens}: the meeting line (opens nothing), the item
    // lines, then the reply phrases (opens nothing).
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(QString everythingText READ everythingText NOTIFY changed)
    Q_PROPERTY(QString everythingHelp READ everythingHelp NOTIFY changed)
    Q_PROPERTY(QString openHelp READ openHelp CONSTANT)

    // Layout, in points.
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double symbolWidth READ symbolWidth CONSTANT)
    Q_PROPERTY(double buttonLead READ buttonLead CONSTANT)

  public:
    PersonContextModel(AppModel& model, QString loopId, QObject* parent = nullptr);

    bool shown() const { return lines_.shown(); }
    QString title() const;
    QVariantList lines() const;
    QString everythingText() const;
    QString everythingHelp() const;
    static QString openHelp() { return QStringLiteral("Open it"); }

    static double spacing() { return 8; }
    static double symbolWidth() { return 16; }
    // The button reaches 9 points further to the leading side than the
    // column.
    static double buttonLead() { return -9; }

    // Opens the item of a line: a reminder whose moment has not come is
    // brought back first. A line that opens nothing does nothing.
    Q_INVOKABLE void open(const QString& id);
    // Opens the page of everything with the card's person.
    Q_INVOKABLE void openEverything();

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    QString loopId_;
    PersonContextLines lines_;
};

} // namespace brx::people
