#pragma once

// The Meeting notes page (MeetingsPage.qml): one column of the coming-up
// meetings of one day at a time, the meeting being recorded or written up,
// today's ended meetings and the recordings of earlier days, with search,
// day steps and keyboard walking. Its state starts afresh each time the
// page is made.
//
// The records come from the meeting store's worker, which alone reads the
// meeting files; the page keeps the answer and draws from it, so no file is
// opened on the main thread, however often the page is drawn.

#include "foundation/SoonOnce.h"
#include "windows/pages/MeetingsList.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brx {
class ChangeHandler;
namespace meetings {
class MeetingStore;
} // namespace meetings
} // namespace brx

namespace brx::windows {

class PageLookView;
Q_MOC_INCLUDE("windows/pages/PageBlocks.h")

class MeetingsPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page frame for the Meeting notes home")
    Q_PROPERTY(brx::windows::PageLookView* look READ look CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(bool searchShown READ searchShown NOTIFY changed)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder CONSTANT)
    // The coming-up header: "Today · 2 left", the day steps, or the line
    // saying nothing is coming up.
    Q_PROPERTY(QString comingUpHeader READ comingUpHeader NOTIFY changed)
    Q_PROPERTY(QString nothingComingUp READ nothingComingUp NOTIFY changed)
    Q_PROPERTY(bool canStepEarlier READ canStepEarlier NOTIFY changed)
    Q_PROPERTY(bool canStepLater READ canStepLater NOTIFY changed)
    Q_PROPERTY(QString earlierDayLabel READ earlierDayLabel CONSTANT)
    Q_PROPERTY(QString laterDayLabel READ laterDayLabel CONSTANT)
    // The coming-up rows of the shown day (ComingUpRowView objects).
    Q_PROPERTY(QVariantList comingUpRows READ comingUpRows NOTIFY changed)
    // The day sections as one list, for a list view that makes only what
    // shows: each entry a heading {heading} or a row {id, title, trailing,
    // secondLine, recording, selected}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QStringList order READ order NOTIFY changed)
    Q_PROPERTY(QString picked READ picked WRITE setPicked NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString backWord READ backWord CONSTANT)
    // What the detail pane shows, until it is built: the opened row's title.
    Q_PROPERTY(QString detailTitle READ detailTitle NOTIFY changed)
    Q_PROPERTY(QString detailNote READ detailNote CONSTANT)
    Q_PROPERTY(double columnWidth READ columnWidth CONSTANT)

  public:
    MeetingsPageState(AppModel& model, meetings::MeetingStore& store, MeetingRecorder& recorder,
                      PageLookView* look, QObject* parent = nullptr);
    ~MeetingsPageState() override;

    PageLookView* look() const { return look_; }
    static QString title() { return QStringLiteral("Meeting notes"); }
    const QString& search() const { return search_; }
    void setSearch(const QString& search);
    bool searchShown() const { return records_.size() >= 9; }
    static QString searchPlaceholder() { return QStringLiteral("Search"); }
    QString comingUpHeader() const;
    QString nothingComingUp() const;
    bool canStepEarlier() const { return earlierDay().has_value(); }
    bool canStepLater() const { return laterDay().has_value(); }
    static QString earlierDayLabel() { return QStringLiteral("Earlier day"); }
    static QString laterDayLabel() { return QStringLiteral("Later day"); }
    QVariantList comingUpRows() const;
    QVariantList sections() const;
    QStringList order() const { return rows_.order; }
    QString picked() const { return picked_.value_or(QString()); }
    void setPicked(const QString& picked);
    static QString hint() { return QStringLiteral("Click any meeting to open it"); }
    static QString backWord() { return QStringLiteral("back"); }
    QString detailTitle() const;
    static QString detailNote() {
        // Still missing: the detail pane of an opened meeting and its notes controls.
        return QStringLiteral("The meeting's notes show here in a later version.");
    }
    static double columnWidth() { return 300; }

    const std::vector<MeetingRecord>& records() const { return records_; }
    const std::optional<QString>& openID() const { return openID_; }
    const std::optional<QString>& upcomingID() const { return upcomingID_; }
    const MeetingListRows& rows() const { return rows_; }
    // True once the store's first answer came.
    bool loaded() const { return loaded_; }

    // The page came on screen: records loaded, the requests of the rest of
    // the app taken.
    void shown();
    // Asks the store for the records; the selection is repaired when they come.
    void loadRecords();
    // A row identifier: "up:<id>" opens a coming-up meeting, anything else a row.
    Q_INVOKABLE void open(const QString& id);
    Q_INVOKABLE void stepEarlier();
    Q_INVOKABLE void stepLater();
    // Escape: back to the Today home.
    Q_INVOKABLE void back();

  signals:
    void changed();

  private:
    void recompute();
    void takeRecords(std::vector<MeetingRecord> records);
    void takeRequests();
    void recorderMoved();
    std::optional<Timestamp> earlierDay() const;
    std::optional<Timestamp> laterDay() const;
    void pickSelection();

    AppModel& model_;
    meetings::MeetingStore& store_;
    MeetingRecorder& recorder_;
    PageLookView* look_;
    std::vector<MeetingRecord> records_;
    bool loaded_ = false;
    QString search_;
    std::optional<QString> openID_;
    std::optional<QString> upcomingID_;
    std::optional<Timestamp> comingUpDay_;
    std::optional<QString> picked_;
    std::optional<QString> selectionKey_;
    MeetingRecorder::State lastState_;
    MeetingListRows rows_;
    std::vector<Meeting> allComingUp_;
    std::vector<ComingUpRowView*> comingUpViews_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brx::windows
