/*
 * Turns the saved chats into the book index's chat cards and into the narrow layout's menu of past
 * chats. Both models take their rows from bookChatRows and read them again when the hub, the chat
 * library or the minute changes. In the index, row 0 is the Chat card and the saved chats follow
 * only while the chat page is selected; follow() passes each new set of cards to the list model's
 * base. Deleting takes two steps: askDelete remembers a chat, then confirmDelete or dismissDelete
 * ends the question.
 */
#include "day/BookChatIndex.h"

#include "chat/ChatHub.h"
#include "chat/ChatHubPlaces.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatHubSubjects.h"
#include "chat/ChatLibrary.h"
#include "data/ContextSearch.h"
#include "day/BookPages.h"
#include "foundation/Timestamp.h"
#include "model/LocalData.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx::day {

// The card's texts as one, as a screen reader meets the card.
static QString spokenCard(const BookChatCard& card) {
    // Empty parts are skipped so that no stray commas are read out: a Chat card with three saved
    // chats gives "Chat, Ask about anything, 3", and with none just "Chat, Ask about anything".
    QStringList parts{card.title};
    if (!card.line.isEmpty()) parts << card.line;
    if (!card.trailing.isEmpty()) parts << card.trailing;
    return parts.join(QStringLiteral(", "));
}

std::vector<BookChatCard> bookChatIndexCards(const std::vector<ChatThreadRow>& rows, bool selected,
                                             const std::optional<QString>& shownThreadID) {
    // Without a shown id no row matches, so while the page is selected the Chat card itself is the
    // selected one.
    const auto shown = [&](const ChatThreadRow& row) { return shownThreadID && row.id == *shownThreadID; };
    BookChatCard chat;
    chat.title = QStringLiteral("Chat");
    // An unselected card previews the first chat's title; once selected, that chat has a card of
    // its own below.
    chat.line = selected || rows.empty() ? QStringLiteral("Ask about anything") : rows.front().title;
    if (!rows.empty()) chat.trailing = QString::number(rows.size());
    // Selected while the page shows a new chat not saved yet.
    chat.selected = selected && std::none_of(rows.begin(), rows.end(), shown);
    chat.help = selected ? QStringLiteral("Start a new chat about everything")
                         : QStringLiteral("Ask about your mail, meetings and people");
    chat.spoken = spokenCard(chat);
    std::vector<BookChatCard> cards{chat};
    // The index shows the saved chats only while the chat page is open; otherwise the Chat card
    // stands alone.
    if (!selected) return cards;
    for (const ChatThreadRow& row : rows) {
        BookChatCard card;
        // Pressing and deleting find the chat by this id. The Chat card has none, which is why
        // both treat row 0 apart.
        card.id = row.id;
        card.title = row.title;
        card.line = row.scope;
        card.trailing = row.when;
        card.selected = shown(row);
        card.inset = true;
        card.help = QStringLiteral("Carry on with this chat");
        card.deletes = true;
        card.spoken = spokenCard(card);
        cards.push_back(std::move(card));
    }
    return cards;
}

bool chatCardStartsNewChat(bool selectedWhenPressed) { return selectedWhenPressed; }

QString deleteChatTitle(const QString& title) {
    // An untitled chat is asked about as "this chat", inside the same quotation marks.
    return QStringLiteral("Delete \u201C") + (title.isEmpty() ? QStringLiteral("this chat") : title) +
           QStringLiteral("\u201D?");
}

QString deleteChatMessage() {
    return QStringLiteral("The chat goes from this computer. The mail and notes it found stay where they are.");
}

QStringList pastChatItems(const std::vector<ChatThreadRow>& rows) {
    QStringList items;
    // One item per row in the same order, so an item's position in the menu is also its index for
    // openPast.
    for (const ChatThreadRow& row : rows) items << row.title + QStringLiteral(" \u00B7 ") + row.scope;
    return items;
}

std::vector<ChatThreadRow> bookChatRows(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    // `now` is copied into the lambda, so all labels of one pass are named from the same instant,
    // the scopes' days as well as the chats' own.
    const auto dayLabel = [now](Timestamp day) { return dayBook::dayName(day, now, Calendar::current()); };
    return chat::chatThreadRows(
        agentsState(model).chats(), now, QTimeZone::systemTimeZone(),
        [&](const ChatScope& scope) { return chat::chatScopeTitle(model, scope, dayLabel); }, dayLabel);
}

// ---- BookChatIndexModel

BookChatIndexModel::BookChatIndexModel(AppModel& model, std::function<void()> open, QObject* parent)
    : FollowingRows<BookChatCard>(parent), model_(model), open_(std::move(open)) {
    ChatHub& hub = agentsState(model).chats();
    connect(&hub, &ChatHub::generationChanged, this, &BookChatIndexModel::refresh);
    connect(&hub, &ChatHub::placesChanged, this, &BookChatIndexModel::refresh);
    connect(&hub.library(), &chat::ChatLibrary::threadsChanged, this, &BookChatIndexModel::refresh);
    // shown() asks anew at each call, so a change of preferences needs only the signal and no new
    // cards.
    connect(&coreState(model), &CoreState::prefsChanged, this, &BookChatIndexModel::shownChanged);
    // A chat of today shows its time, of another day that day's name: past
    // midnight the names move on.
    connect(&coreState(model), &CoreState::nowMinuteChanged, this, &BookChatIndexModel::refresh);
    refresh();
}

QVariant BookChatIndexModel::data(const QModelIndex& index, int role) const {
    // A row past the end gives an empty value, as does a role not listed below.
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const BookChatCard& card = rows_[std::size_t(index.row())];
    switch (role) {
    case TitleRole: return card.title;
    case LineRole: return card.line;
    case TrailingRole: return card.trailing;
    case SelectedRole: return card.selected;
    case InsetRole: return card.inset;
    case HelpRole: return card.help;
    case DeletesRole: return card.deletes;
    case SpokenRole: return card.spoken;
    default: return {};
    }
}

QHash<int, QByteArray> BookChatIndexModel::roleNames() const {
    return {{TitleRole, "title"}, {LineRole, "line"},   {TrailingRole, "trailing"}, {SelectedRole, "selected"},
            {InsetRole, "inset"}, {HelpRole, "help"}, {DeletesRole, "deletes"}, {SpokenRole, "spoken"}};
}

void BookChatIndexModel::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    emit selectedChanged();
    // The selection decides both which cards exist and which one is marked, so they are all built
    // again.
    refresh();
}

bool BookChatIndexModel::shown() const { return data::contextSearchAllowed(model_); }
QString BookChatIndexModel::pagesHeading() const { return QStringLiteral("Pages"); }
QString BookChatIndexModel::moreHelp() const { return QStringLiteral("More"); }
QString BookChatIndexModel::deleteItem() const { return QStringLiteral("Delete\u2026"); }
QString BookChatIndexModel::deletingTitle() const { return deleting_ ? deleteChatTitle(deleting_->title) : QString(); }
QString BookChatIndexModel::deleteMessage() const { return deleteChatMessage(); }
QString BookChatIndexModel::deleteAction() const { return QStringLiteral("Delete"); }
QString BookChatIndexModel::cancelAction() const { return QStringLiteral("Cancel"); }

void BookChatIndexModel::refresh() {
    threads_ = bookChatRows(model_);
    std::optional<QString> shown;
    // The session is looked up only while the page is selected. If there is none, `shown` stays
    // empty and the Chat card is marked.
    if (selected_) {
        ChatHub& hub = agentsState(model_).chats();
        if (const std::shared_ptr<chat::ChatSession> session = chat::chatSession(model_, hub.bookScope))
            shown = session->thread().id;
    }
    follow(bookChatIndexCards(threads_, selected_, shown));
}

void BookChatIndexModel::press(int row) {
    if (row < 0 || row >= int(rows_.size())) return;
    if (row == 0) {
        // Read before open_ runs, because opening the page may set selected_. Read afterwards, the
        // first press could count as a second one and start a new chat instead of just showing the
        // page.
        const bool wasSelected = selected_;
        if (open_) open_();
        if (chatCardStartsNewChat(wasSelected)) chat::startNewBookChat(model_);
        return;
    }
    chat::openChatThread(agentsState(model_).chats(), rows_[std::size_t(row)].id);
}

void BookChatIndexModel::askDelete(int row) {
    // Row 0 is the Chat card, which has no saved chat to delete.
    if (row < 1 || row >= int(rows_.size())) return;
    const QString& id = rows_[std::size_t(row)].id;
    // Keeps a copy of the row, so the question's title and id stay the same if the list is
    // refreshed while it is open.
    for (const ChatThreadRow& r : threads_)
        if (r.id == id) deleting_ = r;
    emit deletingChanged();
}

void BookChatIndexModel::confirmDelete() {
    // The chats' file is sealed: nothing is deleted from it while it waits
    // for its key.
    if (deleting_ && refuseWhileDataClosed(model_)) {
        // A refusal ends the question too, so the user has to ask again once the data are open.
        deleting_.reset();
        emit deletingChanged();
        return;
    }
    if (deleting_) {
        // The id is copied out because reset destroys the row that holds it. The question is
        // cleared before the delete, so a refresh set off by it finds nothing pending.
        const QString id = deleting_->id;
        deleting_.reset();
        chat::deleteChatThread(agentsState(model_).chats(), id);
    }
    emit deletingChanged();
}

void BookChatIndexModel::dismissDelete() {
    deleting_.reset();
    emit deletingChanged();
}

// ---- BookChatNarrowModel

BookChatNarrowModel::BookChatNarrowModel(AppModel& model, std::function<void()> back, QObject* parent)
    : QObject(parent), model_(model), back_(std::move(back)), places_(new chat::ChatPlacesModel(model, this)) {
    ChatHub& hub = agentsState(model).chats();
    connect(&hub, &ChatHub::generationChanged, this, &BookChatNarrowModel::refresh);
    connect(&hub.library(), &chat::ChatLibrary::threadsChanged, this, &BookChatNarrowModel::refresh);
    // The scopes of days are named from today's date.
    connect(&coreState(model), &CoreState::nowMinuteChanged, this, &BookChatNarrowModel::refresh);
    // Fills the menu at once; the connections above only bring later changes.
    refresh();
}

QObject* BookChatNarrowModel::chatPlaces() const { return places_; }

QVariantMap BookChatNarrowModel::layout() {
    return {
        {QStringLiteral("spacing"), 6},       {QStringLiteral("barSpacing"), 8},
        {QStringLiteral("barPadX"), 12},      {QStringLiteral("backSpacing"), 4},
        {QStringLiteral("backSymbol"), 10},   {QStringLiteral("paneRadius"), 12},
        {QStringLiteral("paneWash"), 0.05},   {QStringLiteral("panePadX"), 8},
        {QStringLiteral("panePadBottom"), 8},
    };
}

void BookChatNarrowModel::back() {
    if (back_) back_();
}

void BookChatNarrowModel::openPast(int row) {
    // The index comes from the menu, whose items refresh builds from these same rows in the same
    // order.
    if (row < 0 || row >= int(rows_.size())) return;
    chat::openChatThread(agentsState(model_).chats(), rows_[std::size_t(row)].id);
}

void BookChatNarrowModel::refresh() {
    // Replaced even when the texts turn out equal below, so openPast opens by the current ids.
    rows_ = bookChatRows(model_);
    // The menu shows a single "&" of a doubled one.
    QStringList items = pastChatItems(rows_);
    // A chat titled "Q&A" is stored as "Q&&A" and so reads "Q&A" in the menu.
    for (QString& item : items) item.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The minute clock calls this too, so unchanged texts end here and the menu is not rebuilt
    // each minute.
    if (items == pastItems_) return;
    pastItems_ = std::move(items);
    emit pastChatsChanged();
}

} // namespace brx::day
