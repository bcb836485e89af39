#pragma once

// The left-out line of the list views: one quiet line saying what was read
// and kept off the list in the day window ("Left out since last night: 3
// that didn't need a reply · 1 bulk"), which opens into the entries grouped
// by reason, each with a button to open it where it came from and "Bring
// in". The texts and choices are worked out here; the views only draw them.

#include "model/records/LeftOut.h"
#include "foundation/SoonOnce.h"
#include "ui/FollowingRows.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::triage {

// The summary of entries: per reason, in the order didn't need a reply,
// bulk, automated, muted, the count and the reason's word, joined by " · ";
// reasons without entries left out; empty for no entries.
QString leftOutSummary(const std::vector<LeftOut>& items);
// The heading of a line with a lead: the lead, " · ", the count and
// " left out".
QString leftOutLeadHeading(const QString& lead, qsizetype count);

// What one row draws.
struct LeftOutRowTexts {
    QString id;
    // The sender (the address when there is no name) and the subject (or
    // "(no subject)").
    QString sender;
    QString subject;
    // The detail with a capital first letter; empty when there is none.
    QString detail;
    bool slack = false;
    // The heading of the reason's group when the row starts it, else empty;
    // `headingGap`: space above that heading (not for the first group).
    QString heading;
    bool headingGap = false;
    QString openHelp;
    QString bringInHelp;
    bool operator==(const LeftOutRowTexts&) const = default;
};

// What the whole line draws for `items` (in display order), the window's
// words, its lead (if any) and the view's two states.
struct LeftOutLineTexts {
    // Anything is drawn at all: entries, or a lead to say nothing was left out.
    bool shown = false;
    // Only the label "<lead> · nothing left out" with its check mark.
    bool nothingLeftOut = false;
    QString emptyText;
    QString symbol;
    QString heading;
    QString tooltip;
    QString spoken;
    QString spokenHint;
    // The rows the open line shows: the first 8, or all.
    std::vector<LeftOutRowTexts> rows;
    // From 9 entries on, the button that shows all of them or the first 8.
    bool offersShowAll = false;
    QString showAllTitle;
    QString showAllHelp;
};
LeftOutLineTexts leftOutLineTexts(const std::vector<LeftOut>& items, const QString& words,
                                  const std::optional<QString>& lead, bool open, bool showingAll);

// The rows of the open line as a list model; it follows changes with row
// inserts, removals, moves and changes, never a reset.
class LeftOutRowList : public FollowingRows<LeftOutRowTexts> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the left-out line")

  public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SenderRole,
        SubjectRole,
        DetailRole,
        SlackRole,
        HeadingRole,
        HeadingGapRole,
        OpenHelpRole,
        BringInHelpRole,
    };

    using FollowingRows::FollowingRows;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The line of one list view, following the app model. `lead`: the text in
// front of the line (the clear list's "Checked …"), empty for none.
class LeftOutLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the app model")
    Q_PROPERTY(QString lead READ lead WRITE setLead NOTIFY changed)
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(bool showingAll READ showingAll NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool nothingLeftOut READ nothingLeftOut NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)
    Q_PROPERTY(QString spokenHint READ spokenHint NOTIFY changed)
    Q_PROPERTY(bool offersShowAll READ offersShowAll NOTIFY changed)
    Q_PROPERTY(QString showAllTitle READ showAllTitle NOTIFY changed)
    Q_PROPERTY(QString showAllHelp READ showAllHelp NOTIFY changed)
    Q_PROPERTY(brx::triage::LeftOutRowList* rows READ rows CONSTANT)
    Q_PROPERTY(QString bringInTitle READ bringInTitle CONSTANT)
    Q_PROPERTY(QString slackLabel READ slackLabel CONSTANT)

  public:
    explicit LeftOutLineModel(AppModel& model, QObject* parent = nullptr);

    QString lead() const { return lead_; }
    void setLead(const QString& lead);
    bool isOpen() const { return open_; }
    bool showingAll() const { return showingAll_; }
    bool shown() const { return texts_.shown; }
    bool nothingLeftOut() const { return texts_.nothingLeftOut; }
    QString emptyText() const { return texts_.emptyText; }
    QString symbol() const { return texts_.symbol; }
    QString heading() const { return texts_.heading; }
    QString tooltip() const { return texts_.tooltip; }
    QString spoken() const { return texts_.spoken; }
    QString spokenHint() const { return texts_.spokenHint; }
    bool offersShowAll() const { return texts_.offersShowAll; }
    QString showAllTitle() const { return texts_.showAllTitle; }
    QString showAllHelp() const { return texts_.showAllHelp; }
    LeftOutRowList* rows() const { return rows_; }
    static QString bringInTitle() { return QStringLiteral("Bring in"); }
    static QString slackLabel() { return QStringLiteral("Slack"); }

    // Opens or closes the entries; closing also goes back to the first 8.
    Q_INVOKABLE void toggle();
    // Shows every entry or the first 8 again, while the entries are open.
    Q_INVOKABLE void toggleShowAll();
    // The entry `id` of the line: brought back onto the list, or opened
    // where it came from. Nothing for an id the line does not show.
    Q_INVOKABLE void bringIn(const QString& id);
    Q_INVOKABLE void openOriginal(const QString& id);

    // Reads the app model again now (the view does so on the next turn of
    // the event loop after a change).
    void refresh();

  signals:
    void changed();

  private:
    std::optional<LeftOut> entry(const QString& id) const;

    AppModel& model_;
    LeftOutRowList* rows_;
    QString lead_;
    bool open_ = false;
    bool showingAll_ = false;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    std::shared_ptr<ChangeHandler> tracking_;
    std::vector<LeftOut> items_;
    LeftOutLineTexts texts_;
};

} // namespace brx::triage
