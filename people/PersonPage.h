#pragma once

// The page of one person or company beside the main window's list: the
// header (picture, name, the company and relationship line, where things
// stand, the write button and the menu that puts them first) and the
// column of blocks under it (meetings ahead, what is open either way,
// the last exchanges, meetings together, files shared in Drive, what
// happened lately). Every text and choice is made here for the view
// PersonPage; the model follows the model's items, meetings, history,
// settings and clock, and loads the person's Drive files and their
// meetings together in the background for the person it shows.

#include "foundation/Url.h"
#include "people/ItemContext.h"
#include "model/records/MeetingRecord.h"
#include "model/Activity.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "people/PersonPageBlocks.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
class MeetingNotesQuote;
class PrepControlsModel;
class PrepStepsEditorModel;
Q_MOC_INCLUDE("people/PrepControlsView.h")
Q_MOC_INCLUDE("people/PrepStepsEditorView.h")
Q_MOC_INCLUDE("ui/MessageQuote.h")
namespace meetings {
class MeetingStore;
}
} // namespace brx

namespace brx::people {

class PersonFiles;

// How many meetings ahead, exchanges and meetings together the page lists.
inline constexpr qsizetype kPageMeetingsAhead = 3;
inline constexpr qsizetype kPageExchanges = 4;
inline constexpr qsizetype kPageMeetingsTogether = 3;

// The relationship words of the subtitle: how fast they answer, how the
// user answers them ("You rarely answer them" for a person the user
// dismissed 5 times or more at an answer share of at most 0.25; never for
// a company), and how promises to them went, joined by " · " with the
// first letter upper-cased; none without a relationship or words.
std::optional<QString> relationshipLine(const std::optional<Relationship>& relationship, bool isCompany);
// The company of a person's address fit to show, then the relationship
// words, joined by " · "; empty when neither is there.
QString pageSubtitle(const Person& person, const std::optional<Relationship>& relationship);
// The Gmail web address that opens a new message to `address` alone, its
// subject empty; none when no valid address (checked strictly) comes of it.
std::optional<Url> gmailComposeAddress(const QString& address);
// The attendees of `meeting` other than the user (`ownAddresses`,
// lowercased), by first name with the address as the fallback, the first
// three as a list with "and"; none when nobody else is there.
std::optional<QString> othersLine(const Meeting& meeting, const TextList& ownAddresses, const QLocale& locale);
// The recent entries not already among the exchanges (an exchange's id is
// "activity:" and the entry's id), in order; ids compare ignoring case.
std::vector<Activity> latelyEntries(const std::vector<Activity>& recent,
                                    const std::vector<list::EarlierExchange>& exchanges);

class PersonPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window for the person beside the list")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The header.
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString nameHelp READ nameHelp NOTIFY changed)
    Q_PROPERTY(bool nameCutInMiddle READ nameCutInMiddle NOTIFY changed)
    Q_PROPERTY(QString pictureSymbol READ pictureSymbol NOTIFY changed)
    Q_PROPERTY(QString photo READ photo NOTIFY changed)
    Q_PROPERTY(QString logo READ logo NOTIFY changed)
    Q_PROPERTY(bool logoInk READ logoInk NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QStringList whereLines READ whereLines NOTIFY changed)
    Q_PROPERTY(QString whereAccessible READ whereAccessible NOTIFY changed)
    Q_PROPERTY(bool canWrite READ canWrite NOTIFY changed)
    Q_PROPERTY(QString writeText READ writeText NOTIFY changed)
    Q_PROPERTY(QString writeHelp READ writeHelp NOTIFY changed)
    Q_PROPERTY(bool priority READ priority NOTIFY changed)
    Q_PROPERTY(QString moreSymbol READ moreSymbol NOTIFY changed)
    Q_PROPERTY(QString moreHelp READ moreHelp NOTIFY changed)
    Q_PROPERTY(QString moreAccessible READ moreAccessible NOTIFY changed)
    Q_PROPERTY(QString moreItemText READ moreItemText NOTIFY changed)
    Q_PROPERTY(QString moreItemSymbol READ moreItemSymbol NOTIFY changed)
    // The blocks (see sections()) as the view draws them, kept in place as
    // they change.
    Q_PROPERTY(brx::people::PageBlocks* blocks READ blocks CONSTANT)
    // The chat about the person (chat/ChatHubPlaces.h).
    Q_PROPERTY(QObject* chat READ chat CONSTANT)
    // The meeting notes about the person, as the notes block shows them.
    Q_PROPERTY(brx::MeetingNotesQuote* notes READ notes CONSTANT)
    // The prep controls of the person ("Prep for" and the first name as the
    // prep block, "Prep" on the first meeting ahead) and the editor of their
    // prep steps; none while no prep is offered or running for them.
    Q_PROPERTY(brx::PrepControlsModel* prep READ prep NOTIFY changed)
    Q_PROPERTY(brx::PrepStepsEditorModel* prepSteps READ prepSteps NOTIFY changed)
    Q_PROPERTY(QString keyHint READ keyHint CONSTANT)
    Q_PROPERTY(bool showsKeyHint READ showsKeyHint NOTIFY changed)

    // Layout, in points.
    Q_PROPERTY(double headerInset READ headerInset CONSTANT)
    Q_PROPERTY(double headerSpacing READ headerSpacing CONSTANT)
    Q_PROPERTY(double pictureSize READ pictureSize CONSTANT)
    Q_PROPERTY(double nameSize READ nameSize CONSTANT)
    Q_PROPERTY(double moreFrame READ moreFrame CONSTANT)
    Q_PROPERTY(double blockSpacing READ blockSpacing CONSTANT)
    Q_PROPERTY(double padX READ padX CONSTANT)
    Q_PROPERTY(double padTop READ padTop CONSTANT)
    Q_PROPERTY(double padBottom READ padBottom CONSTANT)
    Q_PROPERTY(double rowReach READ rowReach CONSTANT)

  public:
    PersonPageModel(AppModel& model, meetings::MeetingStore& store, QObject* parent = nullptr);
    ~PersonPageModel() override;

    // Shows `person` (none: the page shows nobody). Another person's key
    // starts the page again: its Drive files and meetings together are
    // loaded anew and nothing of the earlier person's stays.
    void setPerson(const std::optional<Person>& person);
    const std::optional<Person>& person() const { return person_; }
    AppModel& appModel() const { return model_; }

    bool shown() const { return person_.has_value(); }
    bool isCompany() const { return person_ && person_->domain; }
    QString name() const { return person_ ? person_->name : QString(); }
    QString nameHelp() const;
    bool nameCutInMiddle() const { return name().contains(u'@'); }
    QString pictureSymbol() const { return isCompany() ? QStringLiteral("building.2") : QString(); }
    QString photo() const { return header_.photo; }
    QString logo() const { return header_.logo; }
    bool logoInk() const { return header_.logoInk; }
    QString subtitle() const { return header_.subtitle; }
    QStringList whereLines() const { return header_.where; }
    QString whereAccessible() const;
    bool canWrite() const { return header_.compose.has_value(); }
    QString writeText() const;
    QString writeHelp() const;
    bool priority() const { return header_.priority; }
    QString moreSymbol() const { return priority() ? QStringLiteral("star.fill") : QStringLiteral("ellipsis"); }
    QString moreHelp() const;
    QString moreAccessible() const;
    QString moreItemText() const;
    QString moreItemSymbol() const { return priority() ? QStringLiteral("star.slash") : QStringLiteral("star"); }
    // The blocks, top to bottom: {kind, title, rows}; kind is "meetings" or
    // "prep" (the prep controls when no meeting is ahead), "chat", "items",
    // "exchanges", "together", "notes", "drive", "prepSteps", "lately" or
    // "empty".
    QVariantList sections() const { return sections_; }
    QObject* chat() const { return chat_; }
    MeetingNotesQuote* notes() const { return notes_; }
    PrepControlsModel* prep() const { return prep_; }
    PrepStepsEditorModel* prepSteps() const { return prepSteps_; }
    PageBlocks* blocks() const { return blocks_; }
    static QString keyHint();
    bool showsKeyHint() const { return showsKeyHint_; }

    static double headerInset() { return 36; }
    static double headerSpacing() { return 14; }
    static double pictureSize() { return 40; }
    static double nameSize() { return 28; }
    // The square the "More" menu's symbol stands in.
    static double moreFrame() { return 18; }
    static double blockSpacing() { return 18; }
    static double padX() { return 32; }
    static double padTop() { return 26; }
    static double padBottom() { return 12; }
    static double rowReach() { return 12; }

    // The header's buttons.
    Q_INVOKABLE void write();
    Q_INVOKABLE void togglePriority();
    // A row's action: the item opened on the page; the first meeting's
    // join link; the conversation of an exchange (an entry's id); a
    // shared file's page (its place in the block).
    Q_INVOKABLE void openItem(const QString& id);
    Q_INVOKABLE void join();
    Q_INVOKABLE void openThread(const QString& entry);
    Q_INVOKABLE void openFile(int index);
    // A meeting together's row: that meeting's page in the main window.
    Q_INVOKABLE void openMeeting(const QString& id);
    // The right-click menu of an item row (an ItemContextMenu whose open
    // is the row's), made afresh each time; none for an item not shown.
    Q_INVOKABLE QObject* contextMenu(const QString& id);
    // Of an item row's title with its context parts, the part that still
    // fits beside the title in `width` points: the whole line, its first
    // part, or nothing (the title alone).
    Q_INVOKABLE QString fittingPart(const QString& title, const QStringList& parts, double width) const;

    // What the page waits for now, for tests: the meetings together.
    bool isAskingMeetingsTogether() const { return askingTogether_ > 0; }

  signals:
    void changed();

  private:
    struct Header {
        QString photo;
        QString logo;
        bool logoInk = false;
        QString subtitle;
        QStringList where;
        std::optional<Url> compose;
        bool priority = false;
    };

    void refresh(bool force = false);
    // Makes the prep controls anew when whom they are for or their title
    // changes (`title` empty: none); the steps editor follows `steps`.
    // True when either was made anew or dropped.
    bool followPrep(const QString& title, bool steps);
    // The shown item `id`, from the ledger of the person.
    std::optional<Loop> shownItem(const QString& id) const;
    void askMeetingsTogether();
    static QCoro::Task<> awaitMeetingsTogether(QPointer<PersonPageModel> self, quint64 run,
                                               QCoro::Task<std::vector<MeetingRecord>> asking);

    AppModel& model_;
    meetings::MeetingStore& store_;
    PersonFiles* files_ = nullptr;
    std::optional<Person> person_;
    Header header_;
    QVariantList sections_;
    bool showsKeyHint_ = true;
    std::optional<Meeting> firstMeeting_;
    std::vector<MeetingRecord> together_;
    quint64 togetherRun_ = 0;
    int askingTogether_ = 0;
    QPointer<QObject> contextMenu_;
    PageBlocks* blocks_ = nullptr;
    QObject* chat_ = nullptr;
    MeetingNotesQuote* notes_ = nullptr;
    PrepControlsModel* prep_ = nullptr;
    PrepStepsEditorModel* prepSteps_ = nullptr;
    QString prepFor_;
    QString stepsFor_;
    // The measures of an item row's title and context, for fittingPart.
    struct RowFonts {
        QFont base;
        QFontMetricsF title;
        QFontMetricsF part;
    };
    mutable std::optional<RowFonts> rowFonts_;
};

} // namespace brx::people
