#pragma once

// The item page: a card shown whole in the item panel. Two pages, the
// classic one and the new one, each with the sky band and its header row at
// the top, a scrolling column of the item's content, and a row that stays
// at the bottom (the action row in the classic page, the person row in the
// new page). The texts and choices here are pure; ItemPageView hands them,
// with the page's layout numbers, to the view LoopCardPage.

#include "model/records/Relationship.h"
#include "model/records/Person.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {

class AppModel;
class LoopCardView;
class PersonTimelineView;
Q_MOC_INCLUDE("card/PersonTimelineView.h")
namespace people {
class PersonContextModel;
}
Q_MOC_INCLUDE("people/PersonContext.h")
struct Loop;

namespace list {

// The age in the header: "just now" for "now", the words and " ago" for a
// count and its unit ("5m ago"), else the words unchanged (a date, "Mar 5"
// or "5 Mar").
QString pageAgeText(const QString& ageWords);

// The origin and age text of the header: for a coding agent's item with
// where-from words, those words, " · " and the age text; else the age text.
QString pageOriginText(const Loop& loop, const std::optional<QString>& whereFrom, const QString& ageWords);

// The app the header's open button opens the item in; none when nothing is
// known, for a sample, and for an item whose own link the link opener would
// refuse (the button would do nothing).
std::optional<QString> pageOpenInName(const Loop& loop);

// The reply times of a person: their reply phrase, then the user's, the
// ones present joined with " · "; empty without a relationship or phrases.
QString replyTimesText(const std::optional<Relationship>& relationship);

// The texts of the person row at the foot of the new page.
struct PersonRowText {
    // Shown only while the game plan is off or the classic look is on; the
    // text may then be empty.
    std::optional<QString> replyTimes;
    // "Everything with " and the person's word.
    QString button;
    // "See everything between you and " and the person's word.
    QString help;
    friend bool operator==(const PersonRowText&, const PersonRowText&) = default;
};
PersonRowText personRowText(const Person& person, const std::optional<Relationship>& relationship, bool gamePlan,
                            bool classicLook);

// Whether the new page shows the person's timeline after the action row.
inline bool pageShowsTimeline(bool gamePlan, bool classicLook) { return !gamePlan || classicLook; }

} // namespace list

// One card's item page for the view LoopCardPage, made by its card
// (LoopCardView.page). Rebuilt whenever the card is.
class ItemPageView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its card")

    Q_PROPERTY(bool classicLook READ classicLook NOTIFY changed)
    // The moment the sky is drawn for: the model's present moment.
    Q_PROPERTY(QDateTime moment READ moment NOTIFY changed)

    // The header row under the sky.
    Q_PROPERTY(bool showsSourceTag READ showsSourceTag NOTIFY changed)
    Q_PROPERTY(QString originText READ originText NOTIFY changed)
    Q_PROPERTY(bool hasOpenButton READ hasOpenButton NOTIFY changed)
    Q_PROPERTY(QString openHelp READ openHelp NOTIFY changed)

    // The classic page's sections.
    Q_PROPERTY(QVariantList whyChips READ whyChips NOTIFY changed)
    Q_PROPERTY(QString whyTitle READ whyTitle CONSTANT)

    // The new page's sections.
    Q_PROPERTY(QVariantList sentence READ sentence NOTIFY changed)
    Q_PROPERTY(bool showsTimeline READ showsTimeline NOTIFY changed)
    Q_PROPERTY(brx::PersonTimelineView* timeline READ timeline CONSTANT)
    // The classic page's block of what else is open with the person.
    Q_PROPERTY(brx::people::PersonContextModel* personContext READ personContext CONSTANT)

    // The person row at the foot of the new page.
    Q_PROPERTY(bool hasPerson READ hasPerson NOTIFY changed)
    Q_PROPERTY(bool showsReplyTimes READ showsReplyTimes NOTIFY changed)
    Q_PROPERTY(QString replyTimes READ replyTimes NOTIFY changed)
    Q_PROPERTY(QString everythingTitle READ everythingTitle NOTIFY changed)
    Q_PROPERTY(QString everythingHelp READ everythingHelp NOTIFY changed)

    // Layout, in points.
    Q_PROPERTY(double skyHeight READ skyHeight CONSTANT)
    Q_PROPERTY(double headerSpacing READ headerSpacing CONSTANT)
    Q_PROPERTY(double avatarSize READ avatarSize CONSTANT)
    Q_PROPERTY(double nameSize READ nameSize CONSTANT)
    Q_PROPERTY(double nameLinesSpacing READ nameLinesSpacing CONSTANT)
    Q_PROPERTY(double originSpacing READ originSpacing CONSTANT)
    Q_PROPERTY(double originSize READ originSize CONSTANT)
    Q_PROPERTY(double originOpacity READ originOpacity CONSTANT)
    Q_PROPERTY(double spacerMin READ spacerMin CONSTANT)
    Q_PROPERTY(double openSize READ openSize CONSTANT)
    Q_PROPERTY(double openOpacity READ openOpacity CONSTANT)
    Q_PROPERTY(double openFrame READ openFrame CONSTANT)
    Q_PROPERTY(double columnWidth READ columnWidth NOTIFY changed)
    Q_PROPERTY(double columnPadX READ columnPadX CONSTANT)
    Q_PROPERTY(double columnPadY READ columnPadY CONSTANT)
    Q_PROPERTY(double sectionSpacing READ sectionSpacing CONSTANT)
    Q_PROPERTY(double titleSize READ titleSize CONSTANT)
    Q_PROPERTY(double whySpacing READ whySpacing CONSTANT)
    Q_PROPERTY(double chipSpacing READ chipSpacing CONSTANT)
    Q_PROPERTY(double contextTop READ contextTop CONSTANT)
    Q_PROPERTY(double sentenceSize READ sentenceSize CONSTANT)
    Q_PROPERTY(double actionTop READ actionTop CONSTANT)
    Q_PROPERTY(double timelineTop READ timelineTop CONSTANT)
    Q_PROPERTY(double dividerOpacity READ dividerOpacity CONSTANT)
    Q_PROPERTY(double actionPadX READ actionPadX CONSTANT)
    Q_PROPERTY(double actionPadY READ actionPadY CONSTANT)
    Q_PROPERTY(double personPadX READ personPadX CONSTANT)
    Q_PROPERTY(double personPadY READ personPadY CONSTANT)
    Q_PROPERTY(double personSpacing READ personSpacing CONSTANT)

  public:
    ItemPageView(AppModel& model, LoopCardView& card, QObject* parent = nullptr);

    bool classicLook() const { return classicLook_; }
    QDateTime moment() const { return moment_; }

    bool showsSourceTag() const { return showsSourceTag_; }
    QString originText() const { return originText_; }
    bool hasOpenButton() const { return openIn_.has_value(); }
    QString openHelp() const { return openIn_ ? QStringLiteral("Open in ") + *openIn_ : QString(); }

    QVariantList whyChips() const { return whyChips_; }
    static QString whyTitle() { return QStringLiteral("Why it's here"); }

    QVariantList sentence() const { return sentence_; }
    bool showsTimeline() const { return showsTimeline_; }
    PersonTimelineView* timeline() const { return timeline_; }
    people::PersonContextModel* personContext() const { return personContext_; }

    bool hasPerson() const { return person_.has_value(); }
    bool showsReplyTimes() const { return personRow_.replyTimes.has_value(); }
    QString replyTimes() const { return personRow_.replyTimes.value_or(QString()); }
    QString everythingTitle() const { return personRow_.button; }
    QString everythingHelp() const { return personRow_.help; }

    static double skyHeight() { return 108; }
    static double headerSpacing() { return 10; }
    static double avatarSize() { return 32; }
    static double nameSize() { return 20; }
    static double nameLinesSpacing() { return 2; }
    static double originSpacing() { return 6; }
    static double originSize() { return 12; }
    static double originOpacity() { return 0.78; }
    static double spacerMin() { return 8; }
    static double openSize() { return 15; }
    static double openOpacity() { return 0.85; }
    static double openFrame() { return 28; }
    // The column's greatest width: 680 in the classic page, 640 in the new.
    double columnWidth() const { return classicLook_ ? 680 : 640; }
    static double columnPadX() { return 22; }
    static double columnPadY() { return 16; }
    static double sectionSpacing() { return 14; }
    static double titleSize() { return 17; }
    static double whySpacing() { return 6; }
    static double chipSpacing() { return 5; }
    static double contextTop() { return 4; }
    static double sentenceSize() { return 21; }
    static double actionTop() { return 2; }
    static double timelineTop() { return 10; }
    static double dividerOpacity() { return 0.6; }
    static double actionPadX() { return 22; }
    static double actionPadY() { return 12; }
    static double personPadX() { return 22; }
    static double personPadY() { return 8; }
    static double personSpacing() { return 8; }

    // The header's open button: the item in its own app (no card motion).
    Q_INVOKABLE void openInSource();
    // The person row's button: everything with the person, inside the
    // card's motion.
    Q_INVOKABLE void openPerson();

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    LoopCardView& card_;
    bool classicLook_ = false;
    QDateTime moment_;
    bool showsSourceTag_ = false;
    QString originText_;
    std::optional<QString> openIn_;
    QVariantList whyChips_;
    QVariantList sentence_;
    bool showsTimeline_ = false;
    PersonTimelineView* timeline_ = nullptr;
    people::PersonContextModel* personContext_ = nullptr;
    std::optional<Person> person_;
    list::PersonRowText personRow_;
};

} // namespace brx
