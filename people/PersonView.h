#pragma once

// The person view of the panel: everything open between the user and one
// person or company, from their ledger, with the next meeting, the Drive
// files shared with them and their recent history. It is walked with the
// keys (the arrows and "j"/"k" pick a row, Return opens it, Escape leaves)
// and every row opens on a click; opening a row leaves the view and puts the
// focus on that item in the list. Every text and choice is made here; the
// view PersonView.qml draws them.

#include "model/Loop.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "people/PersonLedger.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class PrepControlsModel;
class PrepStepsEditorModel;
Q_MOC_INCLUDE("people/PrepControlsView.h")
Q_MOC_INCLUDE("people/PrepStepsEditorView.h")
}

namespace brx::people {

class PersonFiles;

// The rows the keys walk: owed, then promised (each in the ledger's order);
// then in the glass look the waits that are their promises and the others,
// otherwise all waits; then what to bring up. Only the loops the list shows
// (`listed`, by id) are walked; loops set aside are not.
std::vector<Loop> keyRows(const PersonLedger& ledger, bool glassSea, const TextSet& listed);

// The lines on how the exchanges with them go, each with its tooltip: how
// fast the user replies (or, to a person whose cards the user mostly closes
// unanswered, "You rarely answer them"), how fast they reply, and the
// promises they kept. None without a relationship.
struct RelationshipLine {
    QString text;
    QString help;
    friend bool operator==(const RelationshipLine&, const RelationshipLine&) = default;
};
std::vector<RelationshipLine> relationshipLines(const std::optional<Relationship>& relationship, bool company);

// The face of the header. Outside the glass look an avatar of the name;
// in it, a company's avatar with a building, else the ledger's photo, else
// the logo of the first owed, promised or awaited item from a source with a
// logo, else an avatar of the name.
struct PersonFace {
    bool logo = false;
    QString name;
    QString symbol;
    double size = 38;
    QString photo;
    QString asset;
    bool ink = false;
    friend bool operator==(const PersonFace&, const PersonFace&) = default;
};
PersonFace personFace(const PersonLedger& ledger, bool glassSea);

} // namespace brx::people

namespace brx {

class ItemContextMenu;

class PersonViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel for the open person")

    Q_PROPERTY(bool glassSea READ glassSea NOTIFY changed)
    Q_PROPERTY(bool inWindow READ inWindow CONSTANT)
    Q_PROPERTY(QVariantMap face READ face NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // Addresses are cut in the middle, names at the end.
    Q_PROPERTY(bool nameCutInMiddle READ nameCutInMiddle NOTIFY changed)
    Q_PROPERTY(QString nameNote READ nameNote NOTIFY changed)
    Q_PROPERTY(QString nothingOpen READ nothingOpen NOTIFY changed)
    // Maps with "text" and "help".
    Q_PROPERTY(QVariantList relationshipLines READ relationshipLines NOTIFY changed)
    Q_PROPERTY(bool priority READ priority NOTIFY changed)
    Q_PROPERTY(QString starSymbol READ starSymbol NOTIFY changed)
    Q_PROPERTY(QString starHelp READ starHelp NOTIFY changed)
    Q_PROPERTY(QString starAccessibleName READ starAccessibleName NOTIFY changed)
    Q_PROPERTY(QString leaveText READ leaveText NOTIFY changed)
    Q_PROPERTY(QString leaveHelp READ leaveHelp NOTIFY changed)
    // The next meeting's row (NextMeetingRow), or an empty map for none.
    Q_PROPERTY(QVariantMap nextMeeting READ nextMeeting NOTIFY changed)
    Q_PROPERTY(QString joinText READ joinText CONSTANT)
    // The prep controls, for a person or company outside the company; none
    // otherwise.
    Q_PROPERTY(PrepControlsModel* prep READ prep NOTIFY changed)
    // The editor of their prep steps, after the Drive files, on the same
    // condition; none otherwise.
    Q_PROPERTY(PrepStepsEditorModel* prepSteps READ prepSteps NOTIFY changed)
    // The chat about the person, between the next meeting and the sections
    // (chat/ChatHubPlaces.h).
    Q_PROPERTY(QObject* chat READ chat CONSTANT)
    // Maps with "title", "count" and "rows" (LedgerRowModel values).
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QString filesTitle READ filesTitle CONSTANT)
    // Maps with "id", "label" and "help".
    Q_PROPERTY(QVariantList files READ files NOTIFY changed)
    Q_PROPERTY(QString latelyTitle READ latelyTitle CONSTANT)
    // ActivityLine values.
    Q_PROPERTY(QVariantList lately READ lately NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText CONSTANT)
    Q_PROPERTY(QString footerKey READ footerKey CONSTANT)
    Q_PROPERTY(QString footerKeyText READ footerKeyText CONSTANT)
    Q_PROPERTY(QString picked READ picked NOTIFY changed)

    // Layout, in points: the scroll area's height in the floating panel is
    // min(content, scrollHeightLimit); in a window the content is at most
    // contentWidthLimit wide.
    Q_PROPERTY(double scrollHeightLimit READ scrollHeightLimit CONSTANT)
    Q_PROPERTY(double contentWidthLimit READ contentWidthLimit CONSTANT)
    Q_PROPERTY(double firstContentHeight READ firstContentHeight CONSTANT)
    Q_PROPERTY(double headerPadding READ headerPadding CONSTANT)
    Q_PROPERTY(double bodyPadding READ bodyPadding CONSTANT)
    Q_PROPERTY(double blockSpacing READ blockSpacing CONSTANT)

  public:
    // `glassSea`: the glass look is drawn around the panel. `inWindow`: the
    // panel is hosted in a window rather than the floating panel.
    PersonViewModel(AppModel& model, Person person, bool glassSea, bool inWindow, QObject* parent = nullptr);
    ~PersonViewModel() override;
    AppModel& appModel() const { return model_; }

    // Another person: the pick goes, the Drive files of the earlier person
    // go at once and the new person's are loaded.
    void setPerson(const Person& person);
    void setGlassSea(bool on);
    const Person& person() const { return person_; }

    bool glassSea() const { return glassSea_; }
    bool inWindow() const { return inWindow_; }
    QVariantMap face() const { return face_; }
    QString name() const { return person_.name; }
    bool nameCutInMiddle() const { return person_.name.contains(u'@'); }
    QString nameNote() const { return nameNote_; }
    QString nothingOpen() const { return nothingOpen_; }
    QVariantList relationshipLines() const { return relationshipLines_; }
    bool priority() const { return priority_; }
    QString starSymbol() const;
    QString starHelp() const;
    QString starAccessibleName() const;
    QString leaveText() const { return backToPeople_ ? QStringLiteral("Back to People") : QStringLiteral("Close"); }
    QString leaveHelp() const;
    QVariantMap nextMeeting() const { return nextMeeting_; }
    static QString joinText() { return QStringLiteral("Join"); }
    PrepControlsModel* prep() const { return prep_; }
    PrepStepsEditorModel* prepSteps() const { return prepSteps_; }
    QObject* chat() const { return chat_; }
    QVariantList sections() const { return sections_; }
    static QString filesTitle() { return QStringLiteral("Shared in Drive"); }
    QVariantList files() const { return files_; }
    static QString latelyTitle() { return QStringLiteral("Lately"); }
    QVariantList lately() const { return lately_; }
    QString emptyText() const { return emptyText_; }
    static QString footerText() { return QStringLiteral("Click anything to open it"); }
    static QString footerKey() { return QStringLiteral("esc"); }
    static QString footerKeyText() { return QStringLiteral("close"); }
    QString picked() const { return picked_.value_or(QString()); }

    static double scrollHeightLimit() { return 440; }
    static double contentWidthLimit() { return 600; }
    static double firstContentHeight() { return 240; }
    static double headerPadding() { return 12; }
    static double bodyPadding() { return 12; }
    static double blockSpacing() { return 12; }

    // The keys of the focused view: Qt's key, its text, modifiers and
    // whether it is a repeat. True when the view answered it; an ignored key
    // goes on to the next handler.
    Q_INVOKABLE bool pressKey(int key, const QString& text, int modifiers, bool repeated);
    // Opens the item `id` of a section: the view goes, and the item (brought
    // back first when it is set aside or a reminder still to come) gets the
    // focus in the list.
    Q_INVOKABLE void open(const QString& id);
    // Leaves the view: back to People in the glass look, else to the list.
    Q_INVOKABLE void close();
    Q_INVOKABLE void togglePriority();
    Q_INVOKABLE void join();
    Q_INVOKABLE void openFile(const QString& id);
    // The right-click menu of the item `id`, owned by this view; null for an
    // id that is not shown.
    Q_INVOKABLE QObject* itemMenu(const QString& id);

  signals:
    void changed();

  private:
    void refresh();
    void refreshFiles();
    std::optional<Loop> shownLoop(const QString& id) const;
    // The rows the keys walk now.
    std::vector<Loop> walkedRows();
    bool move(int step);

    AppModel& model_;
    Person person_;
    bool glassSea_ = false;
    bool inWindow_ = false;
    std::optional<QString> picked_;
    people::PersonLedger ledger_;
    people::PersonFiles* driveFiles_ = nullptr;
    PrepControlsModel* prep_ = nullptr;
    PrepStepsEditorModel* prepSteps_ = nullptr;
    QString prepFor_;
    QString stepsFor_;
    QObject* chat_ = nullptr;

    QVariantMap face_;
    QString nameNote_;
    QString nothingOpen_;
    QVariantList relationshipLines_;
    bool priority_ = false;
    bool backToPeople_ = false;
    QVariantMap nextMeeting_;
    QVariantList sections_;
    QVariantList files_;
    QVariantList lately_;
    QString emptyText_;
};

} // namespace brx
