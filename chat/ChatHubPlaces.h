#pragma once

// The places a chat opens from: the chat sheet, the chat about today beside
// the beach, over the item and behind the square button, the chat section
// of a person's page and the corner of a meeting page (the day book's index
// of chats is the book's, day/BookChatIndex.h). What each place shows, its
// texts and its layout numbers are worked out here; whether a place is open
// is held in the hub, so that it outlives the views; the views only draw.
// The chat pane itself is the pane's own: a place lays the slot
// (shell/qml/ChatPaneSlot.qml) where it goes, with the scope and the frame
// of chatPaneFrame.

#include "chat/ChatThread.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/records/Person.h"

#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
class ChatHub;
} // namespace brx

namespace brx::chat {

// ---- Plain rules.

// Today's chat scope: the local start of the day of `now`.
ChatScope todayScope(Timestamp now, const QTimeZone& zone);
// The today places show while context search is allowed and no page shows
// beside the glass view.
bool showsTodayPlaces(bool contextSearchAllowed, bool pageBeside);
// The height of the chat beside the beach in a space `offered` high.
double todayChatBesideHeight(double offered);

// How a place frames the chat pane.
struct ChatPaneFrame {
    bool full = true;         // else compact
    bool closes = false;      // a close button, with `closeHelp`
    QString closeHelp;
    bool leavesOnEscape = false;
    bool newChatFromBook = false; // the pane's new chat is the book's
    double compactHeight = 340;
    friend bool operator==(const ChatPaneFrame&, const ChatPaneFrame&) = default;
};
enum class ChatPaneSpot { sheet, todayBeside, todayOverItem, book, person, meetingPanel };
ChatPaneFrame chatPaneFrame(ChatPaneSpot place);
// The spot a view names ("sheet", "todayBeside", …); none for another word.
std::optional<ChatPaneSpot> chatPaneSpotNamed(const QString& name);

class ChatPaneModel;

// The chat panes a place shows, one per spot, made on first need with the
// spot's frame (full or compact, its close, Escape in an empty box) and
// moved to the place's scope when that changes; the owner holds them.
class PlacePanes {
  public:
    ChatPaneModel* pane(AppModel& model, ChatPaneSpot spot, const ChatScope& scope, QObject* owner);
    // The pane made for `spot`; none before it is first asked for.
    ChatPaneModel* made(ChatPaneSpot spot) const;
    void rescope(const ChatScope& scope);

  private:
    std::vector<std::pair<ChatPaneSpot, QPointer<ChatPaneModel>>> panes_;
};

// The bar under the item: its label, the title it carries on (none for an
// empty one), its help tip and accessibility label.
struct TodayChatBarTexts {
    QString label;
    QString continues;
    QString help;
    QString accessible;
    friend bool operator==(const TodayChatBarTexts&, const TodayChatBarTexts&) = default;
};
TodayChatBarTexts todayChatBar(const std::optional<QString>& continuedTitle);

// The meeting page's corner.
enum class MeetingCornerForm { labelled, symbol, raised };
struct MeetingCornerLayout {
    MeetingCornerForm form = MeetingCornerForm::labelled;
    bool fits = false;       // the chat opens in the corner, else as a sheet
    double panelWidth = 0;   // C
    double panelGap = 0;     // G, under the panel
    double panelHeight = 0;
    double buttonBottom = 0; // the button's room under it, inside the area
    double buttonWidth = 0;  // 0: as wide as its label
    friend bool operator==(const MeetingCornerLayout&, const MeetingCornerLayout&) = default;
};
MeetingCornerLayout meetingCornerLayout(double width, double height, const QMarginsF& insets, double barWidth);
struct MeetingCornerTexts {
    QString label;
    QString help;
};
MeetingCornerTexts meetingCornerTexts(bool aboutEverything);

// The places' sizes, radii, shadows and paddings, for the views.
QVariantMap chatPlaceLooks();

// Starting a new chat from the day book: the book's scope back to
// everything, and a new chat about everything.
void startNewBookChat(AppModel& model);

// The person section's heading: "Ask about " and the company's name, else
// the first name to greet the person by.
QString personChatHeading(const Person& person);

// ---- The views' models.

// The chat places of the model's hub: the today places and their open
// state, and the sheet every place presents. Reads the hub's places and the
// model's clock; writes only the hub's open flags.
class ChatPlacesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool todayShown READ todayShown NOTIFY changed)
    Q_PROPERTY(bool todayOpen READ todayOpen NOTIFY changed)
    Q_PROPERTY(bool todaySheet READ todaySheet WRITE setTodaySheet NOTIFY changed)
    Q_PROPERTY(bool pageBeside READ pageBeside WRITE setPageBeside NOTIFY changed)
    Q_PROPERTY(QString todayScopeTitle READ todayScopeTitle NOTIFY changed)
    Q_PROPERTY(QString barLabel READ barLabel NOTIFY changed)
    Q_PROPERTY(QString barContinues READ barContinues NOTIFY changed)
    Q_PROPERTY(QString barHelp READ barHelp NOTIFY changed)
    Q_PROPERTY(QString barAccessible READ barAccessible NOTIFY changed)
    Q_PROPERTY(QString squareHelp READ squareHelp CONSTANT)
    Q_PROPERTY(QString sheetCloseHelp READ sheetCloseHelp CONSTANT)
    Q_PROPERTY(QString besideCloseHelp READ besideCloseHelp CONSTANT)
    Q_PROPERTY(QString overItemCloseHelp READ overItemCloseHelp CONSTANT)
    Q_PROPERTY(QVariantMap looks READ looks CONSTANT)

  public:
    explicit ChatPlacesModel(AppModel& model, QObject* parent = nullptr);

    bool todayShown() const;
    bool todayOpen() const;
    bool todaySheet() const;
    void setTodaySheet(bool open);
    bool pageBeside() const { return pageBeside_; }
    void setPageBeside(bool beside);
    QString todayScopeTitle() const;
    QString barLabel() const { return bar().label; }
    QString barContinues() const { return bar().continues; }
    QString barHelp() const { return bar().help; }
    QString barAccessible() const { return bar().accessible; }
    QString squareHelp() const;
    QString sheetCloseHelp() const;
    QString besideCloseHelp() const;
    QString overItemCloseHelp() const;
    // The places' sizes, radii, shadows and paddings.
    QVariantMap looks() const { return chatPlaceLooks(); }

    Q_INVOKABLE double besideHeight(double offered) const { return todayChatBesideHeight(offered); }
    // The bar opens the chat over the item; its close and escape collapse it.
    Q_INVOKABLE void openToday();
    Q_INVOKABLE void collapseToday();
    // The pane of the today scope at `spot` ("sheet", "todayBeside",
    // "todayOverItem"; "book" for the day book's scope).
    Q_INVOKABLE brx::chat::ChatPaneModel* pane(const QString& spot);

  signals:
    void changed();

  private:
    TodayChatBarTexts bar() const;
    void followScopes();
    void askedToday();
    AppModel& model_;
    QPointer<ChatHub> hub_;
    bool pageBeside_ = false;
    // The today spot whose box takes the focus once its pane is made.
    std::optional<ChatPaneSpot> focusWanted_;
    PlacePanes today_;
    PlacePanes book_;
};

// The corner of a meeting page: its form in the area it is given, the chat
// panel while it is open and fits, and the sheet when it does not.
class MeetingChatCornerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool aboutEverything READ aboutEverything WRITE setAboutEverything NOTIFY changed)
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY changed)
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY changed)
    Q_PROPERTY(QString form READ form NOTIFY changed)
    Q_PROPERTY(bool showsButton READ showsButton NOTIFY changed)
    Q_PROPERTY(bool showsPanel READ showsPanel NOTIFY changed)
    Q_PROPERTY(bool sheet READ sheet WRITE setSheet NOTIFY changed)
    Q_PROPERTY(double panelWidth READ panelWidth NOTIFY changed)
    Q_PROPERTY(double panelHeight READ panelHeight NOTIFY changed)
    Q_PROPERTY(double panelBottom READ panelBottom NOTIFY changed)
    Q_PROPERTY(double buttonBottom READ buttonBottom NOTIFY changed)
    Q_PROPERTY(double buttonWidth READ buttonWidth NOTIFY changed)
    Q_PROPERTY(double trailing READ trailing NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QString accessible READ accessible NOTIFY changed)
    Q_PROPERTY(QString closeHelp READ closeHelp CONSTANT)
    Q_PROPERTY(QString sheetCloseHelp READ sheetCloseHelp CONSTANT)
    Q_PROPERTY(QString scopeTitle READ scopeTitle NOTIFY changed)
    Q_PROPERTY(QVariantMap looks READ looks CONSTANT)

  public:
    MeetingChatCornerModel(AppModel& model, QObject* parent = nullptr);

    // The meeting of the page (none: the meetings in general).
    void setMeeting(const std::optional<QString>& id);
    ChatScope scope() const;
    bool aboutEverything() const { return !meeting_; }
    void setAboutEverything(bool everything);
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden);
    double barWidth() const { return barWidth_; }
    void setBarWidth(double width);
    Q_INVOKABLE void setArea(double width, double height, double left, double top, double right, double bottom);

    QString form() const;
    bool showsButton() const;
    bool showsPanel() const;
    bool sheet() const;
    void setSheet(bool open);
    double panelWidth() const { return layout().panelWidth; }
    double panelHeight() const { return layout().panelHeight; }
    double panelBottom() const { return insets_.bottom() + layout().panelGap; }
    double buttonBottom() const { return layout().buttonBottom; }
    double buttonWidth() const { return layout().buttonWidth; }
    double trailing() const { return insets_.right() + 16; }
    QString label() const;
    QString help() const;
    // The button's spoken name, the labelled form's label whatever the form.
    QString accessible() const;
    QString closeHelp() const;
    QString sheetCloseHelp() const;
    QString scopeTitle() const;
    QVariantMap looks() const { return chatPlaceLooks(); }

    // The button opens the chat in the corner when it fits, else as a sheet;
    // the panel's close and escape collapse it.
    Q_INVOKABLE void press();
    Q_INVOKABLE void collapse();
    // The pane of the corner's scope at `spot` ("meetingPanel" or "sheet").
    Q_INVOKABLE brx::chat::ChatPaneModel* pane(const QString& spot);


  signals:
    void changed();

  private:
    PlacePanes panes_;
    MeetingCornerLayout layout() const;
    bool open() const;
    // The title again, from the calendar and the recorded meetings' look-up.
    void readTitle();
    AppModel& model_;
    QPointer<ChatHub> hub_;
    std::optional<QString> meeting_;
    QString title_;
    std::shared_ptr<ChangeHandler> titleWatch_;
    SoonOnce titleSoon_{this, [this] { readTitle(); }};
    bool hidden_ = false;
    double barWidth_ = 0;
    double width_ = 0;
    double height_ = 0;
    QMarginsF insets_;
};

// The chat section of a person's page.
class PersonChatSectionModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString scopeTitle READ scopeTitle NOTIFY changed)
    Q_PROPERTY(double compactHeight READ compactHeight CONSTANT)

  public:
    PersonChatSectionModel(AppModel& model, QObject* parent = nullptr);
    void setPerson(const std::optional<Person>& person);
    std::optional<ChatScope> scope() const;
    bool shown() const;
    QString heading() const;
    QString scopeTitle() const;
    double compactHeight() const { return chatPaneFrame(ChatPaneSpot::person).compactHeight; }
    // The compact pane of the person's scope; none without a person.
    Q_INVOKABLE brx::chat::ChatPaneModel* pane();


  signals:
    void changed();

  private:
    AppModel& model_;
    std::optional<Person> person_;
    PlacePanes panes_;
};

} // namespace brx::chat
