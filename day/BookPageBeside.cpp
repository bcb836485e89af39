/*
 * Builds what the main window shows around a page of the day book: its wording, the turn to a
 * neighbouring page and the shareable picture of a clear day. The pane model's refresh() reads the
 * app model under tracking, works out titles, neighbours and share content, swaps in fresh panes
 * when the page changed, and then signals QML. Turning goes the other way: it writes the turned-to
 * page into the list state, and the pane follows when a refresh reads it back. The picture takes
 * its own path, from content to painted image to PNG file or clipboard, with failures told in a
 * toast. Both panes share one optional ID of the open entry.
 */
#include "day/BookPageBeside.h"

#include "chat/ChatHubPlaces.h"

#include "day/AllClearDays.h"
#include "day/BookPages.h"
#include "day/DayBookPages.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/LocalTime.h"
#include "model/records/NeedsYou.h"
#include "platform/AtomicFile.h"
#include "ui/HorizonScene.h"
#include "ui/Theme.h"

#include <QBuffer>
#include <QClipboard>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

using Kind = Book::Page::Kind;

// A past day leaves the switch and is named after it, so the function returns a value on all
// paths. Today's weekday comes from `now`, a past day's from the page's own time, both in the
// calendar's zone.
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

// Only a past day's page carries a day of its own; the other dated kinds are worked out from
// `now`, so their line moves on when the pane refreshes after midnight.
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
        // The fallback when the date or its midnight can't be formed: the range then starts and
        // ends on today's date.
        Timestamp start = now;
        if (today.isValid()) {
            const int first = firstWeekday(locale);
            // Remainder 7 turns Qt's Sunday from 7 into 0, so adding 1 gives Sunday 1 and Saturday
            // 7, the count that `first` uses.
            const int weekday = today.dayOfWeek() % 7 + 1; // Qt's Monday 1 … Sunday 7
            // Adding 7 before the remainder keeps the step back between 0 and 6. With weeks from
            // Monday (first 2), a Sunday gives (1 - 2 + 7) % 7 = 6 days back, and a Monday gives
            // 0.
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
    // Compares local dates, not elapsed seconds, so the hour of day has no effect. A page 6 days
    // back still gets its weekday; at 7 days the weekday would be the same as today's, so the
    // book's own day name is used.
    if (date.isValid() && today.isValid() && date.daysTo(today) < 7)
        return zonedSkeletonText(page.day, QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
    return dayBook::dayName(page.day, now, calendar);
}

void day::turnBook(AppModel& model, const Book::Page& page) {
    listState(model).setBookTurnedTo(page);
}

// Gathers the picture's words as of the exact time now. The streak and the closed count are
// separate optionals, so either can be missing without holding back the picture.
std::optional<day::ShareCardContent> day::shareCardContent(AppModel& model) {
    const std::optional<Timestamp>& cleared = dayState(model).clearedAt();
    const Timestamp now = coreState(model).exactNow;
    const Calendar calendar = Calendar::current();
    // The empty test must come first, since the later ones dereference `cleared`. A time ahead of
    // now is refused, and so is one from another calendar day, even if it was less than 24 hours
    // ago.
    if (!cleared || *cleared > now || calendar.dayNumber(*cleared) != calendar.dayNumber(now))
        return std::nullopt;
    ShareCardContent content;
    content.clear = QStringLiteral("Clear at ") + timeOfDayText(*cleared, QLocale(), calendar.timeZone);
    // Zero leaves `closed` unset, so the picture drops that part along with its separator instead
    // of saying "0 closed today".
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

namespace {

// The app's mark in `frame`: a sun rising over two lines of water.
void drawShareMark(QPainter& p, const QRectF& frame, const QColor& colour) {
    // All measures are fractions of the frame, so the mark scales with it. The save and restore
    // keep the shifted origin and the round-capped pen from reaching later drawing.
    const double w = frame.width(), h = frame.height();
    p.save();
    p.translate(frame.topLeft());
    QPainterPath sun;
    sun.moveTo(0.18 * w, 0.62 * h);
    // The ellipse's box runs from 0.30 to 0.94 of the height, so its centre is at 0.62, level with
    // the starting point. Angle 180 is its left end, and the negative sweep goes clockwise over
    // the top, leaving the upper half as the sun.
    sun.arcTo(QRectF(0.18 * w, 0.30 * h, 0.64 * w, 0.64 * h), 180, -180);
    sun.closeSubpath();
    p.fillPath(sun, colour);
    // The stroke is 9% of the height but at least 1: in the 34-point frame it is 3.06 points wide.
    QPen water(colour, std::max(1.0, 0.09 * h));
    water.setCapStyle(Qt::RoundCap);
    p.setPen(water);
    p.drawLine(QPointF(0.06 * w, 0.74 * h), QPointF(0.94 * w, 0.74 * h));
    p.drawLine(QPointF(0.26 * w, 0.9 * h), QPointF(0.74 * w, 0.9 * h));
    p.restore();
}

// Sizes are in pixels, so the screen's DPI doesn't change the layout. Under the picture's scale of
// 2, a size of 84 comes out as 168 image pixels.
QFont shareFont(int size, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

} // namespace

QImage day::sharePicture(const ShareCardContent& content) {
    // 1200 by 675 points at scale 2, always in the light look.
    QImage image(2400, 1350, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage has uninitialised pixels, so the whole picture gets an opaque base before
    // anything is painted.
    image.fill(Qt::black);
    QPainter p(&image);
    if (!p.isActive())
        return {};
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(2, 2);
    const double W = 1200, H = 675;
    p.setClipRect(QRectF(0, 0, W, H));

    // The horizon at sunrise, laid out half as wide again and cut at the
    // right; a shade from the bottom up to the middle.
    HorizonSceneDrawing scene;
    scene.setSunRise(0.3);
    scene.draw(p, QSizeF(1800, H));
    // The gradient runs upwards, from 35% black at y 675 to clear at y 337.5, which is also the
    // top of the filled rectangle, so the shade has no visible edge.
    QLinearGradient shade(0, H, 0, H / 2);
    shade.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.35f));
    shade.setColorAt(1, Qt::transparent);
    p.fillRect(QRectF(0, H / 2, W, H / 2), shade);

    // The words, from the bottom-left corner up, 64 points in.
    const QFont title = shareFont(84, QFont::Bold), line = shareFont(34, QFont::Medium),
                pill = shareFont(26, QFont::DemiBold);
    // `bottom` is the lower edge of the next block up. Each block sits on it and then moves it
    // above itself, so the drawing order is streak, line, title; without a streak the line takes
    // the lowest place, ending at 675 - 64 = 611.
    double bottom = H - 64;
    const double left = 64;
    if (content.streak) {
        const QString text = QStringLiteral("\u2248 ") + *content.streak;
        const QFontMetricsF metrics(pill);
        // The capsule adds 18 points on each side of the text and 8 above and below. Its corner
        // radius of half the height makes the ends full half circles.
        const QRectF capsule(left, bottom - (metrics.height() + 16), metrics.horizontalAdvance(text) + 36,
                             metrics.height() + 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(1, 1, 1, 0.18f));
        p.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        p.setFont(pill);
        p.setPen(Qt::white);
        p.drawText(capsule, Qt::AlignCenter, text);
        // Leaves 20 points above the capsule. If the font were 30 high, the capsule would be 46
        // high with its top at 565, and the line above would end at 545.
        bottom = capsule.top() - 6 - 14;
    }
    QStringList parts{content.clear};
    if (content.closed)
        parts << *content.closed;
    {
        const QFontMetricsF metrics(line);
        p.setFont(line);
        p.setPen(QColor::fromRgbF(1, 1, 1, 0.9f));
        const QRectF at(left, bottom - metrics.height(), W - 2 * left, metrics.height());
        p.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, parts.join(QStringLiteral(" \u00B7 ")));
        bottom = at.top() - 14;
    }
    {
        const QFontMetricsF metrics(title);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRectF(left, bottom - metrics.height(), W - 2 * left, metrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("You're clear"));
    }

    // The brand in the top-right corner, 56 points in.
    const QFont brand = shareFont(28, QFont::DemiBold);
    const QString name = QStringLiteral("Brenvix");
    const double nameWidth = QFontMetricsF(brand).horizontalAdvance(name);
    // Measured back from the right edge: the margin, the name's width, a gap of 10 and the
    // 34-point mark. A name 110 wide would put the mark at 990 and the text at 1034, which is the
    // `rowLeft + 44` below.
    const double rowLeft = W - 56 - nameWidth - 10 - 34;
    const QColor ink = QColor::fromRgbF(1, 1, 1, 0.9f);
    drawShareMark(p, QRectF(rowLeft, 56, 34, 34), ink);
    p.setFont(brand);
    p.setPen(ink);
    p.drawText(QRectF(rowLeft + 44, 56, nameWidth + 2, 34), Qt::AlignLeft | Qt::AlignVCenter, name);
    // `p` is still alive at the return, so painting is ended here first and the image is handed
    // out with no painter active on it.
    p.end();
    return image;
}

// The PNG is encoded whole in memory before `path` is touched, so a drawing or encoding failure
// leaves an existing file there as it was. `error` may be null.
bool day::saveSharePicture(const ShareCardContent& content, const QString& path, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage picture = sharePicture(content);
    if (picture.isNull() || !picture.save(&buffer, "PNG") || bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("Couldn't make the picture");
        return false;
    }
    return writeFileAtomically(path, bytes, QFile::ReadOwner | QFile::WriteOwner, error);
}

bool day::copySharePicture(const ShareCardContent& content, QString* error) {
    const QImage picture = sharePicture(content);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (picture.isNull() || !clipboard) {
        if (error)
            *error = QStringLiteral("Couldn't make the picture");
        return false;
    }
    clipboard->setImage(picture);
    return true;
}

namespace {

void sayPictureFailed(AppModel& model, const QString& error) {
    // An empty `error` falls back to the general wording, so the toast is never blank.
    showToast(model, Toast::plain(error.isEmpty() ? QStringLiteral("Couldn't make the picture") : error,
                                  coreState(model).exactNow));
}

} // namespace

void day::saveClearPicture(AppModel& model, const ShareCardContent& content) {
    const auto& ask = appWiring().askSavePicturePath;
    if (!ask)
        return;
    // The callback holds a guarded model pointer and its own copy of the content, because the
    // answer may come after this function has returned.
    const ModelPointer self(&model);
    ask(QStringLiteral("Brenvix.png"), [self, content](const QString& path) {
        QString error;
        // The order matters: an empty path stops before anything is written and shows no toast.
        // The model is checked last, because saving doesn't need it; if it has gone, the file is
        // still written and just the toast is dropped.
        if (!path.isEmpty() && !saveSharePicture(content, path, &error) && self)
            sayPictureFailed(*self, error);
    });
}

void day::copyClearPicture(AppModel& model, const ShareCardContent& content) {
    QString error;
    if (!copySharePicture(content, &error))
        sayPictureFailed(model, error);
}

const std::vector<day::ShareChoice>& day::shareChoices() {
    // Built once and kept for the program's life, so the returned reference stays valid. The keys
    // must match those compared in shareClearPicture().
    static const std::vector<ShareChoice> choices{{QStringLiteral("savePicture"), QStringLiteral("Save picture\u2026")},
                                                  {QStringLiteral("copyPicture"), QStringLiteral("Copy picture")}};
    return choices;
}

// True means the key was known, not that a picture was made: a failed save or copy is reported by
// toast, and a save may still be waiting for its path.
bool day::shareClearPicture(AppModel& model, const ShareCardContent& content, const QString& key) {
    if (key == QLatin1String("savePicture"))
        saveClearPicture(model, content);
    else if (key == QLatin1String("copyPicture"))
        copyClearPicture(model, content);
    else
        return false;
    return true;
}

// ---- The pane.

day::BookPageBesideModel::BookPageBesideModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), expanded_(std::make_shared<std::optional<QString>>()),
      week_(new WeekReviewCardModel(model, this)), chatPlaces_(new chat::ChatPlacesModel(model, this)) {
    // `made_` is still false here, so this first refresh creates both panes, whatever page is
    // shown.
    refresh();
}

day::BookPageBesideModel::~BookPageBesideModel() = default;

// Defined here because the header merely declares ChatPlacesModel, and turning its pointer into a
// QObject pointer needs the full class.
QObject* day::BookPageBesideModel::chatPlaces() const { return chatPlaces_; }

QString day::BookPageBesideModel::kind() const { return enumText(page_.kind); }

// Past days share one kind, so their time is added to tell them apart, written without decimals or
// exponent, as in "day:1750000000". The other kinds use the kind alone, so their key stays the
// same as the clock moves.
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
    // Set before turned() is emitted, so QML reads this press's duration before the page changes.
    turnDuration_ = reduceMotion ? 150 : 200;
    emit turned();
    // The arrow reaches the optional inside the shared pointer: the open ID is cleared for both
    // panes, which hold the same pointer. They are then told to follow, since the clearing itself
    // sends them nothing.
    expanded_->reset();
    if (today_)
        today_->followExpanded();
    if (day_)
        day_->followExpanded();
    // `page_` is not set here; refresh() alone assigns it, from the page the model then shows.
    turnBook(model_, *page);
}

void day::BookPageBesideModel::turnOlder(bool reduceMotion) { turnFromHeader(older_, reduceMotion); }

void day::BookPageBesideModel::turnNewer(bool reduceMotion) { turnFromHeader(newer_, reduceMotion); }

QVariantList day::BookPageBesideModel::shareChoiceList() {
    QVariantList out;
    for (const ShareChoice& c : shareChoices())
        out.push_back(QVariantMap{{QStringLiteral("key"), c.key}, {QStringLiteral("title"), c.title}});
    return out;
}

void day::BookPageBesideModel::share(const QString& key) {
    // refresh() fills `share_` on today's page alone, so on other pages, or once the day is no
    // longer clear, a call does nothing.
    if (!share_)
        return;
    shareClearPicture(model_, *share_, key);
}

void day::BookPageBesideModel::setOpenSettings(std::function<void()> open) {
    // Kept as well as passed on, because refresh() replaces the today pane and must give the new
    // one the same function.
    openSettings_ = std::move(open);
    if (today_)
        today_->checkedRows()->setOpenSettings(openSettings_);
}

void day::BookPageBesideModel::refresh() {
    Book::Page page = page_;
    std::vector<Book::Page> pages;
    std::optional<WeekReview> week;
    std::optional<ShareCardContent> share;
    int streak = 0;
    Timestamp now;
    // Model reads belong inside the first function, so that a change to what was read asks for
    // another refresh. The value of nowMinute() is dropped: it is read so that the passing minutes
    // also bring a refresh. The results go into locals, leaving `page_` untouched for the
    // comparison below.
    tracking_ = withTracking(
        [&] {
            (void)coreState(model_).nowMinute();
            now = coreState(model_).exactNow;
            page = bookShownPage(model_);
            pages = bookPages(model_);
            // Data for a page that isn't shown is not read. `week` and `share` then stay empty and
            // `streak` 0, which clears the pill, the week flag and the share button further down.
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
    // Must be worked out before `page_` is overwritten. A refresh of the same page gives false, so
    // the panes and their open entry survive the clock's ticks.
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
    // Without a review the card keeps its last one, and `hasWeek_` tells QML that there is none to
    // show.
    if (week)
        week_->setReview(*week);
    weekPill_ = streak >= 2 ? dayBook::brenvixStreakLine(streak) : QString();
    if (newPage) {
        // A fresh pane for each page (the still-open list starts folded).
        // Both panes are always there, so a view that still shows the other
        // kind of page while it changes never reads a missing pane; the old
        // ones go once QML has let them go.
        if (!today_ || page.kind == Kind::today) {
            // release() gives up ownership without deleting, and deleteLater() waits for the event
            // loop, so the old pane is still alive when changed() below moves QML to the new one.
            if (today_)
                today_.release()->deleteLater();
            today_ = std::make_unique<BookTodayBesideModel>(model_, expanded_);
            today_->checkedRows()->setOpenSettings(openSettings_);
        }
        // Turning from one past day to another makes a new pane, while turning to today leaves the
        // last day's pane in place.
        if (!day_ || page.kind == Kind::day) {
            if (day_)
                day_.release()->deleteLater();
            // If the book opens on another kind of page, there is no past day yet, so the pane is
            // made for `now` and replaced when a day page is turned to.
            day_ = std::make_unique<BookDayBesideModel>(model_, page.kind == Kind::day ? page.day : now, expanded_);
        }
    }
    // Emitted last, after all the fields and panes are set, so the QML bindings never read a mix
    // of the old page and the new.
    emit changed();
}

} // namespace brx
