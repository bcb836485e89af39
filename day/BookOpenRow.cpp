/*
 * Prepares the text and actions for two kinds of row in the day book: an open loop, and the people
 * seen today and tomorrow. A loop's row takes its words once, when it is made, while its help is
 * worked out again on refresh because it depends on whether the loop is still set aside. Pressing
 * it leaves the book and focuses the loop in the list. The seeing list groups people by day and
 * then by gathering, and builds each line's rich text when the view asks, with the view's colour.
 */
#include "day/BookOpenRow.h"

#include "data/Focus.h"
#include "day/AttendeeNames.h"
#include "day/BookPlan.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "ui/SourceLogos.h"
#include "ui/Theme.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Strictly before the end: at the very moment the snooze runs out, the loop counts as back. A loop
// without a snooze is never set aside.
bool setAsideBeyond(const Loop& loop, Timestamp now) { return loop.snoozedUntil && now < *loop.snoozedUntil; }

} // namespace

QString day::bookOpenRowHelp(const Loop& loop, Timestamp now) {
    return setAsideBeyond(loop, now) ? QStringLiteral("Bring it up now in the list")
                                     : QStringLiteral("Open it in the list");
}

void day::openFromBook(AppModel& model, const Loop& loop) {
    listState(model).setHistoryOpen(false);
    // The clock is read at the press, so a snooze that has ended since the row was made is treated
    // as over. A loop still set aside is brought back before it gets the focus.
    if (setAsideBeyond(loop, coreState(model).exactNow)) {
        list::unsnoozeLoop(model, loop.id);
        coreState(model).setFocusedLoopID(loop.id);
    } else {
        list::focusLoop(model, loop.id);
    }
}

// The last value is found by looking for the word "Overdue" in the plan's text, case included, so
// a change to that wording must be made here too.
day::BookOpenRowText day::bookOpenRowText(const Loop& loop, const std::optional<QString>& plan) {
    return {loop.counterpartLabel(), shortenAsk(askText(loop), loop.counterpart), plan,
            plan && plan->contains(QStringLiteral("Overdue"))};
}

std::vector<day::SeeingGroup> day::seeingGroups(const std::vector<Book::Seeing>& people) {
    std::vector<SeeingGroup> groups;
    // Today comes first and people keep their given order within a day. A day with nobody gets no
    // group, so people seen only tomorrow give a single group.
    for (const bool tomorrow : {false, true}) {
        std::vector<Book::Seeing> ofDay;
        for (const Book::Seeing& person : people)
            if (person.tomorrow == tomorrow)
                ofDay.push_back(person);
        if (ofDay.empty())
            continue;
        groups.push_back({tomorrow ? QStringLiteral("Tomorrow") : QStringLiteral("Today"), tomorrow,
                          dayBook::gatherings(ofDay)});
    }
    return groups;
}

QString day::gatheringTime(Timestamp start, const Calendar& calendar) {
    // The locale's own hour and minute ("jmm") without its AM/PM field and
    // the spaces around it; the pattern of each locale is kept once made.
    static QHash<QString, QString> patterns;
    const QLocale locale;
    // Looking up a new locale adds an empty pattern, which the check below takes as not made yet.
    // Being a reference, it stores the finished pattern for later calls.
    QString& pattern = patterns[locale.name()];
    if (pattern.isEmpty()) {
        const QString found = bestDatePattern(QStringLiteral("jmm"), locale);
        bool quoted = false;
        for (const QChar c : found) {
            if (c == u'\'')
                quoted = !quoted;
            // Drops the AM/PM letter only outside quotes, as a quoted "a" is literal text. For
            // example "h:mm a" becomes "h:mm " and, once trimmed, "h:mm", which shows 3:04.
            if (quoted || c != u'a')
                pattern += c;
        }
        pattern = pattern.trimmed();
    }
    return zonedDateText(start, pattern, locale, calendar.timeZone);
}

QVariantMap day::bookOpenRowLayout() {
    return {
        {QStringLiteral("logoSpacing"), 10},
        {QStringLiteral("circleSpacing"), 8},
        {QStringLiteral("logoSize"), 20},
        {QStringLiteral("circleSize"), 8},
        {QStringLiteral("circleLine"), 1.5},
        {QStringLiteral("lineGap"), 1},
        {QStringLiteral("padX"), 8},
        {QStringLiteral("padY"), 5},
        {QStringLiteral("radius"), 8},
        {QStringLiteral("titleLines"), 2},
        {QStringLiteral("bodyFont"), int(ThemeFont::body)},
        {QStringLiteral("captionFont"), int(ThemeFont::caption)},
        {QStringLiteral("headingFont"), int(ThemeFont::labelStrong)},
        // The seeing list: between its groups, within a group, in a row, and
        // the width of the time.
        {QStringLiteral("groupSpacing"), 6},
        {QStringLiteral("rowSpacing"), 4},
        {QStringLiteral("timeGap"), 8},
        {QStringLiteral("timeWidth"), 38},
    };
}

// The text is built from the loop_ member because the parameter has been moved from by then; loop_
// must therefore stay declared before text_ in the class.
day::BookOpenRowModel::BookOpenRowModel(AppModel& model, Loop loop, std::optional<QString> plan, bool showsLogo,
                                        QObject* parent)
    : QObject(parent), model_(model), loop_(std::move(loop)), text_(bookOpenRowText(loop_, plan)),
      showsLogo_(showsLogo) {
    refresh();
}

QString day::BookOpenRowModel::logoAsset() const {
    // The brx:: prefix is needed, since this method's own name hides the free function. An empty
    // string stands for no logo.
    const std::optional<LogoAsset> logo = showsLogo_ ? brx::logoAsset(loop_) : std::nullopt;
    return logo ? logo->asset : QString();
}

bool day::BookOpenRowModel::logoInk() const {
    const std::optional<LogoAsset> logo = showsLogo_ ? brx::logoAsset(loop_) : std::nullopt;
    return logo && logo->ink;
}

QString day::BookOpenRowModel::titleText(const QColor& soft) const {
    // The result is rich text, so the name and the ask are escaped to keep characters such as "<"
    // and "&" as written. The colour is named with its alpha, so a translucent one stays so.
    QString text = QStringLiteral("<b>") + text_.name.toHtmlEscaped() + QStringLiteral("</b>");
    if (!text_.ask.isEmpty())
        text += QStringLiteral("<font color=\"") + soft.name(QColor::HexArgb) + QStringLiteral("\"> · ") +
                text_.ask.toHtmlEscaped() + QStringLiteral("</font>");
    return text;
}

void day::BookOpenRowModel::refresh() {
    // Reads the clock once and follows nothing, so the help turns over only when refresh is called
    // after the snooze has ended.
    const QString help = bookOpenRowHelp(loop_, coreState(model_).exactNow);
    if (help == help_)
        return;
    help_ = help;
    emit changed();
}

void day::BookOpenRowModel::open() { openFromBook(model_, loop_); }

day::BookSeeingListModel::BookSeeingListModel(QObject* parent) : QObject(parent) {}

void day::BookSeeingListModel::setPeople(const AppModel& model, const std::vector<Book::Seeing>& people,
                                        const Calendar& calendar) {
    seeing_ = seeingGroups(people);
    names_.clear();
    QVariantList groups;
    for (const SeeingGroup& group : seeing_) {
        QVariantList rows;
        // Names are kept beside the rows, by the same group and row numbers, because lineText
        // joins them with the title only once it has the colour.
        QStringList& names = names_.emplace_back();
        for (const Book::Gathering& gathering : group.gatherings) {
            names.push_back(attendeeNames(model, gathering.people));
            rows.push_back(QVariantMap{{QStringLiteral("id"), gathering.id()},
                                       {QStringLiteral("time"), gatheringTime(gathering.start, calendar)}});
        }
        groups.push_back(QVariantMap{{QStringLiteral("heading"), group.heading},
                                     {QStringLiteral("tomorrow"), group.tomorrow},
                                     {QStringLiteral("rows"), rows}});
    }
    groups_ = groups;
    emit changed();
}

// Numbers outside the current groups or rows give an empty text, so an index left from an earlier
// list reads nothing out of range.
QString day::BookSeeingListModel::lineText(int group, int row, const QColor& soft) const {
    if (group < 0 || std::size_t(group) >= seeing_.size())
        return {};
    const std::vector<Book::Gathering>& gatherings = seeing_[std::size_t(group)].gatherings;
    if (row < 0 || std::size_t(row) >= gatherings.size())
        return {};
    const Book::Gathering& gathering = gatherings[std::size_t(row)];
    return names_[std::size_t(group)][row].toHtmlEscaped() + QStringLiteral(" <font color=\"") +
           soft.name(QColor::HexArgb) + QStringLiteral("\">· ") + gathering.title.toHtmlEscaped() +
           QStringLiteral("</font>");
}

} // namespace brx
