/*
 * Serves the typed palette: its rows, the texts round them, and what a key, click or hover does.
 * AskRows adds headings and help to the rows PaletteQuery finds, and AskViewModel owns one
 * AskRows, passes the query to it and forwards its signals. A chosen row goes from pressKey() or
 * runRow() to run(), which carries out its command, brings forward the window it needs and closes
 * the palette. Whether the model has a drafter decides the placeholder, the examples and the text
 * for no matches, so these change together.
 */
#include "capture/AskView.h"

#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "capture/PaletteRun.h"
#include "data/DataSharing.h"
#include "google/GoogleConnect.h"
#include "meetings/RecordedNotes.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"
#include "triage/Reminder.h"
#include "ui/ShowMainWindow.h"

#include <algorithm>
#include <optional>

namespace brx::capture {

namespace {

// The list's height in the panel at most.
constexpr double kAskListMost = 420;

// Return runs the selected row, so each help text ends with that key.
QString withReturn(const QString& text) { return text + QStringLiteral(" (Return)"); }

// Visitor over a row's command, with one overload for each kind and no catch-all: a new kind of
// command does not compile until it has its help text here. It holds references only, so it must
// not outlive the call that makes it.
struct HelpOf {
    const AppModel& model;
    const PaletteItem& item;

    QString operator()(const palette::Focus&) const { return withReturn(QStringLiteral("Open this card in your list")); }
    QString operator()(const palette::BringBack&) const {
        return withReturn(QStringLiteral("Bring it back from later and open it"));
    }
    QString operator()(const palette::EditDraft&) const { return withReturn(QStringLiteral("Edit the draft yourself")); }
    QString operator()(const palette::Rewrite&) const { return withReturn(QStringLiteral("Rewrite the draft this way")); }
    QString operator()(const palette::Join&) const {
        return withReturn(QStringLiteral("Open the link to join this meeting"));
    }
    QString operator()(const palette::OpenPerson&) const {
        return withReturn(QStringLiteral("Everything with ") + item.title);
    }
    QString operator()(const palette::SetUp& c) const {
        // The browser sign-in is promised only when all three hold: the sheet is Google's, the
        // model has an OAuth client and data sharing is agreed to. Failing one of them, the text
        // points to Settings.
        if (c.sheet == SetupSheet::google && google::googleOAuthClient(model) && data::dataSharingAgreed(model))
            return withReturn(QStringLiteral("Sign in with Google in your browser"));
        return withReturn(QStringLiteral("Set it up from Settings → Accounts"));
    }
    QString operator()(const palette::Remember& c) const {
        return withReturn(c.owed.person ? QStringLiteral("Add it to your list as something you owe, with Undo")
                                        : QStringLiteral("Add it to your list, with Undo"));
    }
    QString operator()(const palette::Remind& c) const {
        return withReturn(QStringLiteral("Add it to bring up ") +
                          Reminder::whenPhrase(c.reminder.moment, c.reminder.person.name) +
                          QStringLiteral(", with Undo"));
    }
    QString operator()(const palette::WaitFor& c) const {
        const Person& person = c.wait.person;
        // A person with a domain keeps the whole name, others go by first name, with the address
        // passed along as the fallback. For a first name "Ana" and the words "Friday" the help
        // reads "Wait on your latest email to Ana: a nudge comes the morning after Friday unless
        // they write first".
        const QString who = person.domain ? person.name : firstName(person.name, person.email.value_or(QString()));
        return withReturn(QStringLiteral("Wait on your latest email to ") + who +
                          QStringLiteral(": a nudge comes the morning after ") + c.wait.words +
                          QStringLiteral(" unless they write first"));
    }
    QString operator()(const palette::Plan& c) const {
        // get_if gives null when the plan is not an event, and such a plan counts as holding time.
        // Only an event that is not held reads as "Add it to your calendar".
        const auto* event = std::get_if<day::CalendarPlan::Event>(&c.plan.kind);
        const bool holds = !event || event->held;
        return withReturn(holds ? QStringLiteral("Hold the time on your calendar, with Undo")
                                : QStringLiteral("Add it to your calendar, with Undo"));
    }
    QString operator()(const palette::Teach&) const {
        return withReturn(QStringLiteral("Every draft follows it from now on, with Undo; remove it in Settings"));
    }
    QString operator()(const palette::OpenMeeting&) const { return withReturn(QStringLiteral("Open this meeting's notes")); }
    QString operator()(const palette::OpenUpcoming&) const {
        return withReturn(QStringLiteral("Open what's ready for this meeting"));
    }
    QString operator()(const palette::ShowInRewind&) const {
        return withReturn(QStringLiteral("See it in Zozazo, on the day it was done"));
    }
    QString operator()(const palette::CopySaid&) const { return withReturn(QStringLiteral("Copy what you said")); }
    QString operator()(const palette::OpenLink&) const { return withReturn(QStringLiteral("Open it where it lives")); }
    QString operator()(const palette::StartDay&) const {
        return withReturn(QStringLiteral("Put the morning plan away and start on your list"));
    }
    QString operator()(const palette::WindDown&) const { return withReturn(QStringLiteral("Start wind-down now")); }
    QString operator()(const palette::LeaveForTomorrow&) const {
        return withReturn(QStringLiteral("Everything left comes back with tomorrow's plan, with Undo"));
    }
    QString operator()(const palette::BackToToday&) const {
        return withReturn(QStringLiteral("Leave wind-down and go back to today"));
    }
    QString operator()(const palette::OpenSettings&) const { return withReturn(QStringLiteral("Open Brenvix's settings")); }
    QString operator()(const palette::OpenWindow&) const {
        return withReturn(QStringLiteral("Open Brenvix in its own window"));
    }
    QString operator()(const palette::ShowHistory&) const {
        return withReturn(QStringLiteral("See what you've done through Brenvix"));
    }
    QString operator()(const palette::ShowPeople&) const {
        return withReturn(QStringLiteral("See everyone you have something open with"));
    }
    QString operator()(const palette::LookBack&) const {
        return withReturn(QStringLiteral("Read the last week of mail for anything you missed"));
    }
};

} // namespace

// The line needs something closed today and, outside demo mode, at least one connected source;
// otherwise there is none. With 3 closed and 2 left it reads "3 done today, 2 to go."; with 3
// closed and none left, "3 done today. You're clear."
std::optional<QString> askStatusLine(AppModel& model) {
    const qsizetype closed = qsizetype(list::closedToday(model).size());
    const qsizetype left = qsizetype(needsYou(model).size());
    if (!coreState(model).prefs().demoMode && list::connectedSourceNames(model).empty()) return std::nullopt;
    if (closed == 0) return std::nullopt;
    if (left > 0)
        return QString::number(closed) + QStringLiteral(" done today, ") + QString::number(left) +
               QStringLiteral(" to go.");
    return QString::number(closed) + QStringLiteral(" done today. You're clear.");
}

QString askHelpText(const AppModel& model, const PaletteItem& item) {
    return std::visit(HelpOf{model, item}, item.command);
}

// ---- The rows

AskRows::AskRows(AppModel& model, meetings::MeetingStore* store, QObject* parent)
    : PaletteQuery(model, store, parent), model_(model) {
    // A heading belongs to a row by its neighbour: a new run of rows tells
    // every row again.
    connect(this, &PaletteQuery::rowsRebuilt, this, [this] {
        // An empty list has no last row to name: rowCount() - 1 would be -1, so nothing is told.
        if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {HeadingRole, FirstRole});
    });
}

QVariant AskRows::data(const QModelIndex& index, int role) const {
    // Checked before the row is read, since a view may still ask with an index from before the
    // rows changed.
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const std::size_t at = std::size_t(index.row());
    const PaletteItem& item = rows_[at].item;
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return item.title;
    case SubtitleRole: return item.subtitle.value_or(QString());
    case SymbolRole: return item.symbol;
    case PersonRole: return item.person.value_or(QString());
    case DraftTintRole: return item.group == PaletteItem::Group::draft;
    case HeadingRole:
        // Only the first row of a run of one group carries the heading. For the groups draft,
        // draft, other, rows 0 and 2 have one and row 1 gives an empty text. This relies on rows
        // of a group standing together: a group split in two would be headed twice.
        return at == 0 || rows_[at - 1].item.group != item.group ? groupLabel(item.group) : QString();
    case FirstRole: return at == 0;
    // Worked out at each read and not stored, so it follows the model as it is then, such as
    // whether Google sign-in can start.
    case HelpRole: return askHelpText(model_, item);
    default: return {};
    }
}

// These names are what the QML delegate binds to; renaming one here without the delegate leaves
// that binding undefined.
QHash<int, QByteArray> AskRows::roleNames() const {
    return {{TitleRole, "title"},     {SubtitleRole, "subtitle"}, {SymbolRole, "symbol"},
            {PersonRole, "person"},   {DraftTintRole, "draftTint"}, {HeadingRole, "heading"},
            {FirstRole, "firstRow"},  {HelpRole, "help"}};
}

// ---- The palette

AskViewModel::AskViewModel(AppModel& model, QObject* parent)
    : AskViewModel(model, &meetings::appMeetingStore(model), false, parent) {}

AskViewModel::AskViewModel(AppModel& model, meetings::MeetingStore* store, bool inWindow, QObject* parent)
    : QObject(parent), model_(model), rows_(model, store), inWindow_(inWindow) {
    // A new query also changes what depends on it being empty, the status line and the examples,
    // so `changed` goes out along with `queryChanged`.
    connect(&rows_, &PaletteQuery::queryChanged, this, [this] {
        emit queryChanged();
        emit changed();
    });
    connect(&rows_, &PaletteQuery::selectionChanged, this, &AskViewModel::selectionChanged);
    connect(&rows_, &PaletteQuery::rowsRebuilt, this, &AskViewModel::changed);
}

void AskViewModel::setQuery(const QString& query) { rows_.setQuery(query); }

QString AskViewModel::placeholder() const {
    return ai::drafter(model_) ? QStringLiteral("Find anything, or say how to change the draft")
                               : QStringLiteral("Ask anything, or add something to do");
}

std::optional<QString> AskViewModel::statusLine() const {
    // The status line gives way as soon as something is typed; a single space already counts, as
    // the query is not trimmed.
    if (!query().isEmpty()) return std::nullopt;
    return askStatusLine(model_);
}

QStringList AskViewModel::examples() const {
    // Examples are offered only for an empty query and without a drafter. useExample() and
    // exampleLabels() read this same list, so an index means the same line in both.
    if (!query().isEmpty() || ai::drafter(model_)) return {};
    return askExamples(model_);
}

QStringList AskViewModel::exampleLabels() const {
    QStringList labels;
    // The quotation marks belong to the label alone; useExample() types the bare line.
    for (const QString& line : examples())
        labels << QStringLiteral("\u201C") + line + QStringLiteral("\u201D");
    return labels;
}

QString AskViewModel::emptyText() const {
    return ai::drafter(model_) ? QStringLiteral("Nothing matches. Try a name, or tell Brenvix how to change the draft.")
                               : QStringLiteral("Nothing matches. Try a name or a subject.");
}

// In a window the answer is -1, a mark that no height is set here. In the panel the list is as
// tall as its rows up to the limit: rows of 150 give 150, rows of 600 give 420.
double AskViewModel::listHeight() const { return inWindow_ ? -1 : std::min(resultsHeight_, kAskListMost); }

void AskViewModel::setInWindow(bool inWindow) {
    // Setting the same value again emits nothing, so bindings are not read again for no change.
    if (inWindow == inWindow_) return;
    inWindow_ = inWindow;
    emit changed();
}

QVariantMap AskViewModel::layout() {
    return {
        {QStringLiteral("boxMargin"), 12},    {QStringLiteral("fieldSpacing"), 8},
        {QStringLiteral("fieldPadX"), 12},    {QStringLiteral("fieldPadY"), 9},
        {QStringLiteral("fieldRadius"), 10},  {QStringLiteral("borderOpacity"), 0.35},
        {QStringLiteral("iconSize"), 14},     {QStringLiteral("fieldSize"), 14},
        {QStringLiteral("statusPadX"), 16},   {QStringLiteral("statusPadBottom"), 4},
        {QStringLiteral("chipSpacing"), 6},   {QStringLiteral("tryPadY"), 5.5},
        {QStringLiteral("chipsPadX"), 16},    {QStringLiteral("chipsPadBottom"), 8},
        {QStringLiteral("listSpacing"), 2},   {QStringLiteral("listPadX"), 8},
        {QStringLiteral("listPadBottom"), 8}, {QStringLiteral("emptyPadY"), 24},
        {QStringLiteral("dividerOpacity"), 0.6}, {QStringLiteral("hintsSpacing"), 12},
        {QStringLiteral("hintsPadX"), 12},    {QStringLiteral("hintsPadY"), 7},
        {QStringLiteral("pairSpacing"), 4},   {QStringLiteral("rowSpacing"), 10},
        {QStringLiteral("markSize"), 24},     {QStringLiteral("symbolSize"), 12},
        {QStringLiteral("tintOpacity"), 0.12}, {QStringLiteral("titleSize"), 13},
        {QStringLiteral("lineSpacing"), 1},   {QStringLiteral("rowPadX"), 8},
        {QStringLiteral("rowPadY"), 6},       {QStringLiteral("rowRadius"), 8},
        {QStringLiteral("headingTop"), 8},    {QStringLiteral("headingPadX"), 4},
        {QStringLiteral("headingInset"), 4},  {QStringLiteral("windowMinHeight"), 120},
    };
}

QVariantMap AskViewModel::texts() {
    return {
        {QStringLiteral("fieldSymbol"), QStringLiteral("sparkle.magnifyingglass")},
        {QStringLiteral("tryWord"), QStringLiteral("Try")},
        {QStringLiteral("exampleHelp"), QStringLiteral("Type this in Ask to see how Brenvix reads it")},
    };
}

QVariantList AskViewModel::keyHints() {
    QVariantList hints;
    // The first pair is written out because it fixes the element type that the two braces after it
    // take. The arrows are narrow literals, hence the decoding from UTF-8.
    for (const auto& [key, label] : {std::pair{"\u2191\u2193", "move"}, {"\u21A9", "open"}, {"esc", "close"}})
        hints << QVariantMap{{QStringLiteral("key"), QString::fromUtf8(key)},
                             {QStringLiteral("label"), QString::fromUtf8(label)}};
    return hints;
}

// Returns whether the key was used up, so that keys not listed here can go on to the text field.
// The rows are settled before the key is looked at, so that moving and running work on the rows as
// they stand afterwards.
bool AskViewModel::pressKey(int key) {
    rows_.settle();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no row selected Return does nothing, yet it still counts as handled. The item is
        // held in a local copy while its command runs.
        if (const std::optional<PaletteItem> item = rows_.selectedItem()) run(*item);
        return true;
    case Qt::Key_Down: rows_.moveSelection(1); return true;
    case Qt::Key_Up: rows_.moveSelection(-1); return true;
    case Qt::Key_Escape:
        listState(model_).setPaletteOpen(false);
        return true;
    default: return false;
    }
}

void AskViewModel::runRow(int index) {
    rows_.settle();
    // The index is checked after settle() and not before, as the number of rows that counts is the
    // one then. An index out of range is ignored and leaves the palette open.
    if (index >= 0 && index < int(rows_.items().size())) run(rows_.items()[std::size_t(index)]);
}

void AskViewModel::hoverRow(int index) { rows_.setSelection(index); }

void AskViewModel::pointerOver(int index, QPointF at) {
    // Only a pointer that has moved selects a row, so rows changing under a resting pointer do not
    // take the selection from the arrow keys.
    if (pointer_.moved(at)) hoverRow(index);
}

void AskViewModel::useExample(int index) {
    // Taken before the query is set, because examples() is empty once there is a query.
    const QStringList lines = examples();
    if (index < 0 || index >= lines.size()) return;
    setQuery(lines[index]);
    // Comes after setQuery(), so that the first row for the new text is the selected one; the
    // field then gets the focus so typing can go on.
    rows_.setSelection(0);
    emit focusField();
}

void AskViewModel::setResultsHeight(double height) {
    // A height of zero or less keeps the last real one. One that differs only by rounding is
    // dropped too, so a layout that reports its height again after `changed` does not go round in
    // a loop.
    if (height <= 0 || qFuzzyCompare(height, resultsHeight_)) return;
    resultsHeight_ = height;
    emit changed();
}

// Shared end of a key press and a click. The order matters: the command runs first, its result
// helps decide which window comes forward, and the palette closes last, whether or not the command
// succeeded.
void AskViewModel::run(const PaletteItem& item) {
    // `item` can refer to a row in the list, as runRow() passes one, and running a command may
    // change the model those rows come from. The copy stays valid for windowAfterRun() whatever
    // happens to the row.
    const PaletteItem::Command command = item.command;
    const bool done = runPaletteCommand(model_, command);
    // No window named means the command needs none, and the palette just closes. "main" goes to
    // the main window's own call; other names are passed on as they are.
    if (const std::optional<QString> window = windowAfterRun(command, done)) {
        // The app comes forward with the window that finishes the command.
        if (*window == QLatin1String("main"))
            showMainWindow();
        else
            openKeptWindow(*window);
    }
    listState(model_).setPaletteOpen(false);
}

} // namespace brx::capture
