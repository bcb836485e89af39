#pragma once

// The deck walk in the panel's main area: the card in front of the user,
// open, with the keys that answer it; the cards being sent; the cards up
// next; and, once no card is left, how the run went. Return, S, L and
// Escape are the panel's keys (shell/PanelKeys.h); the view's own button
// goes back to the list.
//   DeckView { deck: <DeckViewModel> }   // panel/qml/DeckView.qml

#include "model/Loop.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

Q_MOC_INCLUDE("card/CardView.h")

namespace brx {

class AppModel;
class LoopCardView;

namespace list {

// One line of a card the deck is not showing open: who, and what.
struct DeckLine {
    QString id;
    QString name;
    QString title;
    friend bool operator==(const DeckLine&, const DeckLine&) = default;
};

// What the deck view shows, read afresh from the model.
struct DeckShown {
    std::optional<QString> current; // the card in front, none once all are gone
    bool lookFirst = false;         // the card in front needs a look first
    std::vector<DeckLine> sending;
    std::vector<DeckLine> upNext;
    qsizetype done = 0;
    qsizetype skipped = 0;
    qint64 minutes = 0; // whole minutes since the deck started
    friend bool operator==(const DeckShown&, const DeckShown&) = default;
};
DeckShown deckShown(AppModel& model);

// The keys of the card in front: Return does it, or Ctrl+Return when the
// card needs a look first.
QString deckKeysHint(bool lookFirst);
// How the run went: "3 done and 1 skipped, in 12 minutes"; "Nothing done";
// "in under a minute" when less than one went by.
QString deckSummary(qsizetype done, qsizetype skipped, qint64 minutes);
// "and N more" under the first lines of a list cut short; empty otherwise.
QString deckMoreLine(qsizetype total, qsizetype shown);

} // namespace list

class DeckViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel while a deck runs")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString backText READ backText CONSTANT)
    Q_PROPERTY(QString backHelp READ backHelp CONSTANT)
    // A card is in front (else the run is over and the summary shows).
    Q_PROPERTY(bool running READ running NOTIFY changed)
    // The card in front: its view and what its head shows at once.
    Q_PROPERTY(LoopCardView* card READ card NOTIFY changed)
    Q_PROPERTY(QString cardId READ cardId NOTIFY changed)
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY changed)
    Q_PROPERTY(QString cardCounterpart READ cardCounterpart NOTIFY changed)
    Q_PROPERTY(QString keysHint READ keysHint NOTIFY changed)
    // Each line: {id, name, title}.
    Q_PROPERTY(QString sendingTitle READ sendingTitle CONSTANT)
    Q_PROPERTY(QString sendingWord READ sendingWord CONSTANT)
    Q_PROPERTY(QVariantList sending READ sending NOTIFY changed)
    Q_PROPERTY(QString upNextTitle READ upNextTitle CONSTANT)
    Q_PROPERTY(QString upNextCount READ upNextCount NOTIFY changed)
    Q_PROPERTY(QVariantList upNext READ upNext NOTIFY changed)
    Q_PROPERTY(QString upNextMore READ upNextMore NOTIFY changed)
    Q_PROPERTY(QString summaryTitle READ summaryTitle CONSTANT)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString finishedHint READ finishedHint CONSTANT)
    // Layout.
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(double nameWidth READ nameWidth CONSTANT)
    Q_PROPERTY(double titleSize READ titleSize CONSTANT)
    Q_PROPERTY(double summaryTitleSize READ summaryTitleSize CONSTANT)
    // The tallest the view grows where it is not given the panel's height.
    Q_PROPERTY(double maxHeight READ maxHeight CONSTANT)

  public:
    // How many cards up next show a line; the rest are counted.
    static constexpr qsizetype kUpNextLines = 4;

    DeckViewModel(AppModel& model, QObject* parent = nullptr);

    QString title() const { return QStringLiteral("One at a time"); }
    QString backText() const { return QStringLiteral("Back to the list (esc)"); }
    QString backHelp() const { return QStringLiteral("Stop going through them; the cards stay on your list"); }
    bool running() const { return shown_.current.has_value(); }
    LoopCardView* card() const;
    QString cardId() const { return shown_.current.value_or(QString()); }
    QString cardTitle() const;
    QString cardCounterpart() const;
    QString keysHint() const { return list::deckKeysHint(shown_.lookFirst); }
    QString sendingTitle() const { return QStringLiteral("Being sent"); }
    QString sendingWord() const { return QStringLiteral("Sending…"); }
    QVariantList sending() const;
    QString upNextTitle() const { return QStringLiteral("Up next"); }
    QString upNextCount() const;
    QVariantList upNext() const;
    QString upNextMore() const;
    QString summaryTitle() const { return QStringLiteral("That's all of them"); }
    QString summary() const { return list::deckSummary(shown_.done, shown_.skipped, shown_.minutes); }
    QString finishedHint() const { return QStringLiteral("↩ back to the list"); }
    double padding() const { return 12; }
    double spacing() const { return 12; }
    double lineSpacing() const { return 4; }
    double nameWidth() const { return 110; }
    double titleSize() const { return 15; }
    double summaryTitleSize() const { return 17; }
    double maxHeight() const { return 640; }

    const list::DeckShown& shown() const { return shown_; }

    // Ends the deck: back to the list, the cards left where they are.
    Q_INVOKABLE void back();

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    list::DeckShown shown_;
    QPointer<LoopCardView> card_;
};

} // namespace brx
