#pragma once

// The page of one history entry (what happened, the message of its item,
// the entry's own text in a form chosen by its kind, and its bar of
// actions) and the face that leads a history row. Both read the entry and
// the model afresh whenever either changes.

#include "model/Activity.h"
#include "windows/SimpleHistory.h"

#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QQuickTextDocument;
Q_MOC_INCLUDE(<QQuickTextDocument>)

namespace brx {
class AppModel;
}

namespace brx::windows {

// The face of a history row: the counterpart's initials with the kind's
// symbol in a small badge for an entry about a person, else the kind's
// symbol in the face itself.
struct HistoryFace {
    QString name;
    QString symbol;
    QString badge;
    bool operator==(const HistoryFace&) const = default;
};
HistoryFace historyFace(const Activity& entry);

// The row of an entry in the simple look's history lists, as SimpleRow
// draws it. `withWho` puts the who word before the headline.
QVariantMap historyRowMap(const Activity& entry, bool withWho, Timestamp now);

// How the entry's text shows: none; framed in a serif for what was sent;
// monospaced for an allowed or denied command; "You chose “…”" for an
// answer; else as plain secondary text.
enum class HistoryTextForm { none, sent, code, answered, plain };

struct HistoryEntryContent {
    QString headline;
    // The entry's sentence, " · ", and its moment with weekday, month, day
    // and time.
    QString sentenceLine;
    // The message of the entry's item, with who it is from; none without.
    std::optional<QString> quote;
    QString quoteName;
    HistoryTextForm form = HistoryTextForm::none;
    QString text;
    HistoryEntryActions actions;
    // The bar shows when it has a button.
    bool showsBar() const { return actions.primary || actions.original || actions.hasMenuItems(); }
};
HistoryEntryContent historyEntryContent(const AppModel& model, const Activity& entry, const QTimeZone& zone);

// The entry page's view: the entry it shows (none: the page is empty) and
// its actions.
//   QML: HistoryEntry { entry: <HistoryEntryModel> }
class HistoryEntryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that shows it")
    Q_PROPERTY(bool hasEntry READ hasEntry NOTIFY changed)
    Q_PROPERTY(QString entryId READ entryId NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString sentenceLine READ sentenceLine NOTIFY changed)
    Q_PROPERTY(bool hasQuote READ hasQuote NOTIFY changed)
    Q_PROPERTY(QString quoteName READ quoteName NOTIFY changed)
    Q_PROPERTY(QString quote READ quote NOTIFY changed)
    // "", "sent", "code", "answered" or "plain".
    Q_PROPERTY(QString textForm READ textForm NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // Points added between the lines of the entry's text and of the quote.
    Q_PROPERTY(double textLineSpacing READ textLineSpacing NOTIFY changed)
    Q_PROPERTY(double quoteLineSpacing READ quoteLineSpacing CONSTANT)
    Q_PROPERTY(QString primary READ primary NOTIFY changed)
    Q_PROPERTY(QString original READ original NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool showsBar READ showsBar NOTIFY changed)
    Q_PROPERTY(QString moreHelp READ moreHelp CONSTANT)
    Q_PROPERTY(double maxWidth READ maxWidth CONSTANT)
    Q_PROPERTY(double barHeight READ barHeight CONSTANT)

  public:
    explicit HistoryEntryModel(AppModel& model, QObject* parent = nullptr);

    // The entry to show; the page follows the model while it shows one.
    void setEntry(const std::optional<Activity>& entry);
    const std::optional<Activity>& entry() const { return entry_; }

    bool hasEntry() const { return bool(entry_); }
    QString entryId() const { return entry_ ? entry_->id : QString(); }
    QString headline() const { return content_.headline; }
    QString sentenceLine() const { return content_.sentenceLine; }
    bool hasQuote() const { return bool(content_.quote); }
    QString quoteName() const { return content_.quoteName; }
    QString quote() const { return content_.quote.value_or(QString()); }
    QString textForm() const;
    QString text() const { return content_.text; }
    double textLineSpacing() const;
    static double quoteLineSpacing() { return 3; }
    QString primary() const { return content_.actions.primary.value_or(QString()); }
    QString original() const { return content_.actions.original.value_or(QString()); }
    bool hasMore() const { return entry_ && content_.actions.hasMenuItems(); }
    bool showsBar() const { return entry_ && content_.showsBar(); }
    static QString moreHelp() { return QStringLiteral("More"); }
    static double maxWidth() { return 732; }
    static double barHeight() { return 36; }

    // Spaces the lines of a text view's `document` by `spacing` for as long
    // as the view lives.
    Q_INVOKABLE void spaceLines(QQuickTextDocument* document, double spacing);

    // "Open" or "Bring back".
    Q_INVOKABLE void openEntry();
    // "Open in Slack" or "Open in Gmail".
    Q_INVOKABLE void openOriginal();
    // The more menu, built afresh at each click: maps with "title", in the
    // menu's order. Its items act on what they held as it was built.
    Q_INVOKABLE QVariantList buildMenu();
    // The entry at `index` of the menu last built for the entry `entryId`; a
    // menu left open while the page moved to another entry does nothing.
    Q_INVOKABLE void pick(const QString& entryId, int index);

    // Where "Copy what was sent" puts its text; the default is the
    // clipboard. Tests look.
    std::function<void(const QString&)> copyText;
    // Where "Open in Slack" and "Open in Gmail" go; the default opens the
    // conversation. Tests count.
    std::function<void(const Activity&)> openInOriginal;

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    std::optional<Activity> entry_;
    HistoryEntryContent content_;
    struct BuiltMenu {
        Activity entry;
        HistoryEntryActions actions;
    };
    std::optional<BuiltMenu> builtMenu_;
};

} // namespace brx::windows
