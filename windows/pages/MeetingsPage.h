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
#include "windows/pages/MeetingNotesPane.h"
#include "windows/pages/MeetingsList.h"
#include "windows/pages/NotebookBrief.h"
#include "windows/pages/NotebookEnded.h"
#include "windows/pages/NotebookLive.h"
#include "windows/pages/NotebookWriting.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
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
class VoiceSetupView;
class Dictation;
Q_MOC_INCLUDE("windows/pages/PageBlocks.h")
Q_MOC_INCLUDE("windows/pages/VoiceSetup.h")


class MeetingsPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page frame for the Meeting notes home")
    Q_PROPERTY(brx::windows::PageLookView* look READ look CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The one-list look's sheet title.
    Q_PROPERTY(QString sheetTitle READ sheetTitle CONSTANT)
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
    // shows: each row a heading (isHeading, heading) or a meeting (rowId,
    // title, trailing, secondLine, recording, selected).
    Q_PROPERTY(brx::windows::MeetingSectionList* sections READ sections CONSTANT)
    Q_PROPERTY(QStringList order READ order NOTIFY changed)
    Q_PROPERTY(QString picked READ picked WRITE setPicked NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString backWord READ backWord CONSTANT)
    // The detail pane: which pane ("brief", "live", "writing", "notes",
    // "ended", "intro" or "nothing"), the title of the empty detail, its top
    // inset.
    Q_PROPERTY(QString detailKind READ detailKind NOTIFY changed)
    Q_PROPERTY(QString detailTitle READ detailTitle NOTIFY changed)
    Q_PROPERTY(double detailTop READ detailTop NOTIFY changed)
    Q_PROPERTY(QString introTitle READ introTitle CONSTANT)
    Q_PROPERTY(QString introLine READ introLine CONSTANT)
    Q_PROPERTY(bool introShowsSetup READ introShowsSetup NOTIFY changed)
    Q_PROPERTY(brx::windows::VoiceSetupView* setup READ setup CONSTANT)
    Q_PROPERTY(QString nothingComingUpWord READ nothingComingUpWord CONSTANT)
    Q_PROPERTY(double introWidth READ introWidth CONSTANT)
    // The notes controls of the header: "", "turnOn", "start", "recording"
    // or "writing", with the recording or write-up line.
    Q_PROPERTY(QString notesControl READ notesControl NOTIFY changed)
    Q_PROPERTY(QString notesLine READ notesLine NOTIFY changed)
    Q_PROPERTY(bool startNotesEnabled READ startNotesEnabled NOTIFY changed)
    Q_PROPERTY(QString startNotesHelp READ startNotesHelp NOTIFY changed)
    Q_PROPERTY(QString startNotesWord READ startNotesWord CONSTANT)
    Q_PROPERTY(QString turnOnNotesWord READ turnOnNotesWord CONSTANT)
    Q_PROPERTY(QString stopWord READ stopWord CONSTANT)
    Q_PROPERTY(double columnWidth READ columnWidth CONSTANT)
    // The notes pane of the opened record; none for every other detail.
    Q_PROPERTY(brx::windows::MeetingNotesPane* notesPane READ notesPane NOTIFY changed)
    // The brief of the opened meeting to come, and the ended pane of an
    // ended meeting without notes; none for every other detail.
    Q_PROPERTY(brx::windows::MeetingBriefPane* briefPane READ briefPane NOTIFY changed)
    Q_PROPERTY(brx::windows::MeetingEndedPane* endedPane READ endedPane NOTIFY changed)
    // The pane of the recording and of the write-up, while they show.
    Q_PROPERTY(brx::windows::NotebookLiveView* livePane READ livePane NOTIFY changed)
    Q_PROPERTY(brx::windows::NotebookWritingView* writingPane READ writingPane NOTIFY changed)
    // The chat corner over the page (chat/ChatHubPlaces.h), about the opened
    // meeting or the meetings in general.
    Q_PROPERTY(QObject* chatCorner READ chatCorner CONSTANT)

  public:
    // The speech setup comes from `dictation`, the process's own by default.
    MeetingsPageState(AppModel& model, meetings::MeetingStore& store, MeetingRecorder& recorder,
                      PageLookView* look, QObject* parent = nullptr, Dictation* dictation = nullptr);
    ~MeetingsPageState() override;

    PageLookView* look() const { return look_; }
    static QString title() { return QStringLiteral("Meeting notes"); }
    static QString sheetTitle() { return QStringLiteral("Meetings"); }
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
    MeetingSectionList* sections() const { return sections_; }
    QStringList order() const { return rows_.order; }
    QString picked() const { return picked_.value_or(QString()); }
    void setPicked(const QString& picked);
    static QString hint() { return QStringLiteral("Click any meeting to open it"); }
    static QString backWord() { return QStringLiteral("back"); }
    // What the detail pane shows, by the first rule that holds: a coming-up
    // meeting's brief, the recording, the write-up, a stored record, a
    // meeting that ended without one; else the empty detail (the first
    // coming-up brief or "Nothing coming up" in the one-list look, else the
    // introduction). `id` is the pane's identity.
    struct Detail {
        enum class Case { brief, live, writing, notes, ended, intro, nothing };
        Case which = Case::intro;
        QString id = {};
        friend bool operator==(const Detail&, const Detail&) = default;
    };
    Detail detail() const;
    QString detailKind() const;
    QString detailTitle() const;
    double detailTop() const;
    static QString introTitle() { return QStringLiteral("Ready before.\nWritten up after."); }
    static QString introLine() {
        return QStringLiteral("See what's open with everyone before a call. Afterwards, what was said, and who owes what.");
    }
    bool introShowsSetup() const;
    VoiceSetupView* setup() const { return setup_; }
    static QString nothingComingUpWord() { return QStringLiteral("Nothing coming up"); }
    static double introWidth() { return 560; }
    // The chat's scope: the opened coming-up meeting or stored record; none
    // means everything.
    std::optional<QString> chatScope() const;
    QObject* chatCorner() const { return chatCorner_; }
    // The detail shows the recording (and the chat stays out of its way).
    bool showsLive() const;
    // The notes preview default is on; notes on: and the setting too.
    bool notesAvailable() const;
    bool notesOn() const;
    QString notesControl() const;
    QString notesLine() const;
    bool startNotesEnabled() const;
    QString startNotesHelp() const;
    static QString startNotesWord() { return QStringLiteral("Start notes"); }
    static QString turnOnNotesWord() { return QStringLiteral("Turn on notes"); }
    static QString stopWord() { return QStringLiteral("Stop"); }
    static double columnWidth() { return 300; }
    MeetingNotesPane* notesPane() const { return notesPane_; }
    MeetingBriefPane* briefPane() const { return briefPane_; }
    MeetingEndedPane* endedPane() const { return endedPane_; }
    NotebookLiveView* livePane() const { return livePane_; }
    NotebookWritingView* writingPane() const { return writingPane_; }

    const std::vector<MeetingRecord>& records() const { return records_; }
    // The record shown and the meeting to come chosen (for tests).
    const std::optional<QString>& openID() const { return openID_; }
    const std::optional<QString>& upcomingID() const { return upcomingID_; }
    const MeetingListRows& rows() const { return rows_; }
    // True once the store's first answer came.
    bool loaded() const { return loaded_; }

    // The page came on screen: records loaded, the requests of the rest of
    // the app taken.
    void shown();
    // The page left the screen for good (its items may stay, hidden, until
    // the next visit brings a new state): it no longer takes the app's
    // requests, nor follows the clock, the recorder or the store.
    void hidden();
    // Asks the store for the records; the selection is repaired when they come.
    void loadRecords();
    // A row identifier: "up:<id>" opens a coming-up meeting, anything else a row.
    Q_INVOKABLE void open(const QString& id);
    Q_INVOKABLE void stepEarlier();
    Q_INVOKABLE void stepLater();
    // Escape: back to the Today home.
    Q_INVOKABLE void back();
    // Notes for the meeting under way or about to start, else for the call.
    Q_INVOKABLE void startNotes();
    Q_INVOKABLE void turnOnNotes();
    Q_INVOKABLE void stopNotes();

  signals:
    void changed();
    // A second passed: the running notes' timer.
    void ticked();

  private:
    QObject* chatCorner_ = nullptr;
    void recompute();
    void takeRecords(std::vector<MeetingRecord> records);
    // Asks the store which records hold the search's words.
    void askMatching();
    void takeRequests();
    void recorderMoved();
    std::optional<Timestamp> earlierDay() const;
    std::optional<Timestamp> laterDay() const;
    void pickSelection();
    // Keeps the notes pane on the record the detail shows.
    void followDetail();
    // Keeps the brief and ended panes on the meeting the detail shows.
    void followPanes(const Detail& detail);
    // Hands the brief the notes of the meeting's last recording.
    void readEarlier(MeetingBriefPane* pane, const Meeting& meeting);
    // The day sections' rows of the list as it stands.
    std::vector<MeetingSectionRow> sectionRows() const;

    AppModel& model_;
    meetings::MeetingStore& store_;
    MeetingRecorder& recorder_;
    PageLookView* look_;
    Dictation& dictation_;
    VoiceSetupView* setup_;
    std::vector<MeetingRecord> records_;
    bool loaded_ = false;
    QString search_;
    // The records the store finds for the search's words, once it answered.
    std::optional<QSet<QString>> matching_;
    std::optional<QString> openID_;
    std::optional<QString> upcomingID_;
    std::optional<Timestamp> comingUpDay_;
    std::optional<QString> picked_;
    std::optional<QString> selectionKey_;
    MeetingRecorder::State lastState_;
    MeetingListRows rows_;
    std::vector<Meeting> allComingUp_;
    std::vector<EndedMeeting> endedToday_;
    std::vector<ComingUpRowView*> comingUpViews_;
    MeetingSectionList* sections_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
    bool hidden_ = false;
    QPointer<MeetingNotesPane> notesPane_;
    QPointer<MeetingBriefPane> briefPane_;
    QPointer<MeetingEndedPane> endedPane_;
    QPointer<NotebookLiveView> livePane_;
    QPointer<NotebookWritingView> writingPane_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brx::windows
