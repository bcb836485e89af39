#include "day/BookPageBeside.h"

#include "chat/ChatHubPlaces.h"

#include "day/AllClearDays.h"
#include "day/BookPages.h"
#include "day/DayBookPages.h"
#include "foundation/ZonedDateText.h"
#include "model/AppModel.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/records/LocalTime.h"
#include "model/records/NeedsYou.h"
#include "platform/AtomicFile.h"
#include "ui/Theme.h"

#include <QBuffer>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <algorithm>

namespace brx {

using Kind = Book::Page::Kind;

QString day::besidePageTitle(const Book::Page& page, Timestamp now, const Calendar& calendar) {
    switch (page.kind) {
    case Kind::morning:
        return QStringLiteral("This morning");
    case Kind::week:
        return QStringLiteral("Your week");
    case Kind::chat:
        return QStringLiteral("Chat");
    case Kind::today:
        return zonedSkeletonText(now, QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
    case Kind::day:
        break;
    }
    return zonedSkeletonText(page.day, QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
}

QString day::besidePageDateLine(const Book::Page& page, Timestamp now, const Calendar& calendar) {
    const QLocale locale;
    switch (page.kind) {
    case Kind::day:
        return zonedSkeletonText(page.day, QStringLiteral("MMMMd"), locale, calendar.timeZone);
    case Kind::morning:
        return zonedSkeletonText(now, QStringLiteral("EEEEMMMMd"), locale, calendar.timeZone);
    case Kind::week: {
        // The start of the locale's week that holds now (Sunday 1 to Saturday 7).
        const QDate today = localDate(now, calendar.timeZone);
        Timestamp start = now;
        if (today.isValid()) {
            const int first = firstWeekday(locale);
            const int weekday = today.dayOfWeek() % 7 + 1; // Qt's Monday 1 … Sunday 7
            const QDate firstDay = today.addDays(-((weekday - first + 7) % 7));
            const QDateTime midnight(firstDay, QTime(0, 0), calendar.timeZone);
            if (midnight.isValid())
                start = Timestamp::fromUnixSeconds(double(midnight.toSecsSinceEpoch()));
        }
        return zonedSkeletonText(start, QStringLiteral("MMMd"), locale, calendar.timeZone) +
               QStringLiteral(" \u2013 ") + zonedSkeletonText(now, QStringLiteral("MMMd"), locale, calendar.timeZone);
    }
    case Kind::chat:
        return QStringLiteral("From your mail, calendar, Slack and notes");
    case Kind::today:
        break;
    }
    return zonedSkeletonText(now, QStringLiteral("MMMMd"), locale, calendar.timeZone);
}

QString day::besidePageName(const Book::Page& page, Timestamp now, const Calendar& calendar) {
    switch (page.kind) {
    case Kind::morning:
        return QStringLiteral("This morning");
    case Kind::today:
        return QStringLiteral("Today");
    case Kind::week:
        return QStringLiteral("Your week");
    case Kind::chat:
        return QStringLiteral("Chat");
    case Kind::day:
        break;
    }
    const QDate date = localDate(page.day, calendar.timeZone);
    const QDate today = localDate(now, calendar.timeZone);
    if (date.isValid() && today.isValid() && date.daysTo(today) < 7)
        return zonedSkeletonText(page.day, QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
    return dayBook::dayName(page.day, now, calendar);
}

void day::turnBook(AppModel& model, const Book::Page& page) { model.list().setBookTurnedTo(page); }

std::optional<day::ShareCardContent> day::shareCardContent(AppModel& model) {
    const std::optional<Timestamp>& cleared = model.day().clearedAt();
    const Timestamp now = model.core().exactNow;
    const Calendar calendar = Calendar::current();
    if (!cleared || *cleared > now || calendar.dayNumber(*cleared) != calendar.dayNumber(now))
        return std::nullopt;
    ShareCardContent content;
    content.clear = QStringLiteral("Clear at ") + timeOfDayText(*cleared, QLocale(), calendar.timeZone);
    const qsizetype closed = qsizetype(list::closedToday(model).size());
    if (closed == 1)
        content.closed = QStringLiteral("1 closed today");
    else if (closed > 1)
        content.closed = QString::number(closed) + QStringLiteral(" closed today");
    const int streak = brenvixStreak(model);
    if (streak >= 2)
        content.streak = dayBook::brenvixStreakLine(streak);
    return content;
}

QImage day::sharePicture(const ShareCardContent& content) {
    // 1200 by 675 points at scale 2.
    QImage image(2400, 1350, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xF4, 0xF1, 0xEA));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor(0x1F, 0x2A, 0x33));
    QFont heading;
    heading.setPixelSize(150);
    heading.setWeight(QFont::DemiBold);
    painter.setFont(heading);
    painter.drawText(QRect(160, 360, 2080, 220), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("You're clear"));
    QFont line;
    line.setPixelSize(72);
    painter.setFont(line);
    painter.setPen(QColor(0x4A, 0x57, 0x60));
    int y = 640;
    for (const std::optional<QString>& text : {std::optional<QString>(content.clear), content.closed, content.streak}) {
        if (!text)
            continue;
        painter.drawText(QRect(160, y, 2080, 110), Qt::AlignLeft | Qt::AlignVCenter, *text);
        y += 120;
    }
    painter.end();
    return image;
}

bool day::saveSharePicture(const ShareCardContent& content, const QString& path, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!sharePicture(content).save(&buffer, "PNG")) {
        if (error)
            *error = QStringLiteral("The picture could not be drawn.");
        return false;
    }
    return writeFileAtomically(path, bytes, QFile::ReadOwner | QFile::WriteOwner, error);
}

// ---- The pane.

day::BookPageBesideModel::BookPageBesideModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), expanded_(std::make_shared<std::optional<QString>>()),
      week_(new WeekReviewCardModel(model, this)), chatPlaces_(new chat::ChatPlacesModel(model, this)) {
    refresh();
}

day::BookPageBesideModel::~BookPageBesideModel() = default;

QObject* day::BookPageBesideModel::chatPlaces() const { return chatPlaces_; }

QString day::BookPageBesideModel::kind() const { return enumText(page_.kind); }

QString day::BookPageBesideModel::pageKey() const {
    return page_.kind == Kind::day ? QStringLiteral("day:") + QString::number(page_.day.seconds, 'f', 0) : kind();
}

QVariantMap day::BookPageBesideModel::layout() {
    return {
        {QStringLiteral("headerLeading"), 36},
        {QStringLiteral("headerSpacing"), 12},
        {QStringLiteral("titleSpacing"), 12},
        {QStringLiteral("titleSize"), 28},
        {QStringLiteral("dateType"), int(GlassType::body)},
        {QStringLiteral("dateOpacity"), 0.85},
        {QStringLiteral("buttonSpacing"), 6},
        {QStringLiteral("headerPadTop"), 22},
        {QStringLiteral("headerPadBottom"), 6},
        {QStringLiteral("contentPadX"), 32},
        {QStringLiteral("contentPadY"), 26},
        {QStringLiteral("weekSpacing"), 18},
        {QStringLiteral("chatPadX"), 12},
        {QStringLiteral("chatPadBottom"), 12},
        {QStringLiteral("beside"), bookBesideLayout()},
    };
}

void day::BookPageBesideModel::turnFromHeader(const std::optional<Book::Page>& page, bool reduceMotion) {
    if (!page)
        return;
    turnDuration_ = reduceMotion ? 150 : 200;
    emit turned();
    expanded_->reset();
    if (today_)
        today_->followExpanded();
    if (day_)
        day_->followExpanded();
    turnBook(model_, *page);
}

void day::BookPageBesideModel::turnOlder(bool reduceMotion) { turnFromHeader(older_, reduceMotion); }

void day::BookPageBesideModel::turnNewer(bool reduceMotion) { turnFromHeader(newer_, reduceMotion); }

void day::BookPageBesideModel::share() {
    if (!share_)
        return;
    const auto& ask = appWiring().askSavePicturePath;
    if (!ask)
        return;
    const ShareCardContent content = *share_;
    ask(QStringLiteral("Brenvix.png"), [content](const QString& path) {
        if (!path.isEmpty())
            saveSharePicture(content, path);
    });
}

void day::BookPageBesideModel::refresh() {
    Book::Page page = page_;
    std::vector<Book::Page> pages;
    std::optional<WeekReview> week;
    std::optional<ShareCardContent> share;
    int streak = 0;
    Timestamp now;
    tracking_ = withTracking(
        [&] {
            (void)model_.core().nowMinute();
            now = model_.core().exactNow;
            page = bookShownPage(model_);
            pages = bookPages(model_);
            if (page.kind == Kind::week) {
                week = bookWeekReview(model_);
                streak = brenvixStreak(model_);
            }
            if (page.kind == Kind::morning) {
                // The morning page reads the model again with the pane; made
                // the first time it shows, it stays for a view that still
                // draws it while the page changes.
                if (!morning_)
                    morning_ = std::make_unique<BookMorningModel>(model_);
                else
                    morning_->refresh();
            }
            if (page.kind == Kind::today)
                share = shareCardContent(model_);
        },
        [this] { refreshSoon_.ask(); });
    const Calendar calendar = Calendar::current();
    const bool newPage = !made_ || !(page == page_);
    made_ = true;
    page_ = page;
    title_ = besidePageTitle(page, now, calendar);
    dateLine_ = besidePageDateLine(page, now, calendar);
    const BookNeighbours n = bookNeighbours(pages, page);
    older_ = n.earlier;
    newer_ = n.later;
    olderName_ = older_ ? besidePageName(*older_, now, calendar) : QString();
    newerName_ = newer_ ? besidePageName(*newer_, now, calendar) : QString();
    share_ = share;
    hasWeek_ = week.has_value();
    if (week)
        week_->setReview(*week);
    weekPill_ = streak >= 2 ? dayBook::brenvixStreakLine(streak) : QString();
    if (newPage) {
        // A fresh pane for each page (the still-open list starts folded).
        // Both panes are always there, so a view that still shows the other
        // kind of page while it changes never reads a missing pane; the old
        // ones go once QML has let them go.
        if (!today_ || page.kind == Kind::today) {
            if (today_)
                today_.release()->deleteLater();
            today_ = std::make_unique<BookTodayBesideModel>(model_, expanded_);
        }
        if (!day_ || page.kind == Kind::day) {
            if (day_)
                day_.release()->deleteLater();
            day_ = std::make_unique<BookDayBesideModel>(model_, page.kind == Kind::day ? page.day : now, expanded_);
        }
    }
    emit changed();
}

} // namespace brx
