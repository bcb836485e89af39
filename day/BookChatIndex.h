#pragma once

// The day book's index of chats: the "Chat" card at the top of the book's
// index, the saved chats under it while the book shows its chat page, and
// the confirmation before a saved chat is deleted. The chat page's scope is
// the hub's `bookScope`.

#include "chat/ChatThread.h"
#include "chat/ChatThreadList.h"
#include "ui/FollowingRows.h"

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

using chat::ChatThreadRow;

// The day book's index of chats: the "Chat" card first, then, while the
// book shows its chat page, one card per saved chat.
struct BookChatCard {
    QString id; // empty for the "Chat" card
    QString title;
    QString line;
    QString trailing;
    bool selected = false;
    bool inset = false;
    QString help;
    bool deletes = false;
    // What a screen reader says of the card, one element: its title, line
    // and trailing text.
    QString spoken;
    friend bool operator==(const BookChatCard&, const BookChatCard&) = default;
};
std::vector<BookChatCard> bookChatIndexCards(const std::vector<ChatThreadRow>& rows, bool selected,
                                             const std::optional<QString>& shownThreadID);
// What pressing the "Chat" card does after turning the book to its chat
// page: a new chat about everything when the card was selected.
bool chatCardStartsNewChat(bool selectedWhenPressed);
// The confirmation of a deletion.
QString deleteChatTitle(const QString& title);
QString deleteChatMessage();
// The "Past chats" menu's items: "title · scope".
QStringList pastChatItems(const std::vector<ChatThreadRow>& rows);

// The day book's index of chats, one row per card, with the deletion that
// waits for its confirmation. The cards follow the library by id, so a
// card's hover and its open menu outlast a save of another chat.
class BookChatIndexModel : public FollowingRows<BookChatCard> {
    Q_OBJECT
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QString pagesHeading READ pagesHeading CONSTANT)
    Q_PROPERTY(QString moreHelp READ moreHelp CONSTANT)
    Q_PROPERTY(QString deleteItem READ deleteItem CONSTANT)
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)
    Q_PROPERTY(QString deletingTitle READ deletingTitle NOTIFY deletingChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage CONSTANT)
    Q_PROPERTY(QString deleteAction READ deleteAction CONSTANT)
    Q_PROPERTY(QString cancelAction READ cancelAction CONSTANT)

  public:
    enum Role {
        TitleRole = Qt::UserRole + 1, LineRole, TrailingRole, SelectedRole, InsetRole, HelpRole, DeletesRole,
        SpokenRole
    };

    // `open` turns the book to its chat page.
    BookChatIndexModel(AppModel& model, std::function<void()> open, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool selected() const { return selected_; }
    void setSelected(bool selected);
    bool shown() const;
    QString pagesHeading() const;
    QString moreHelp() const;
    QString deleteItem() const;
    bool deleting() const { return deleting_.has_value(); }
    QString deletingTitle() const;
    QString deleteMessage() const;
    QString deleteAction() const;
    QString cancelAction() const;
    const std::vector<BookChatCard>& cards() const { return rows(); }

    Q_INVOKABLE void press(int row);
    Q_INVOKABLE void askDelete(int row);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void dismissDelete();
    // The cards again from the hub's library.
    void refresh();

  signals:
    void selectedChanged();
    void shownChanged();
    void deletingChanged();

  private:
    AppModel& model_;
    std::function<void()> open_;
    bool selected_ = false;
    std::vector<ChatThreadRow> threads_;
    std::optional<ChatThreadRow> deleting_;
};

// The chat page in the day book's own column: the way back to the book's
// pages, the menu of earlier chats and, under them, the pane of the hub's
// book scope (the places' "book" spot).
class BookChatNarrowModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
    Q_PROPERTY(QString backHelp READ backHelp CONSTANT)
    Q_PROPERTY(QString pastLabel READ pastLabel CONSTANT)
    Q_PROPERTY(QString pastHelp READ pastHelp CONSTANT)
    // "title · scope" per saved chat, newest first, each "&" doubled for
    // the menu; the menu shows only while there is one.
    Q_PROPERTY(QStringList pastChats READ pastChats NOTIFY pastChatsChanged)
    Q_PROPERTY(QObject* chatPlaces READ chatPlaces CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    // `back` turns the book away from its chat page.
    BookChatNarrowModel(AppModel& model, std::function<void()> back, QObject* parent = nullptr);

    static QString backLabel() { return QStringLiteral("Pages"); }
    static QString backHelp() { return QStringLiteral("Back to Zozazo's pages"); }
    static QString pastLabel() { return QStringLiteral("Past chats"); }
    static QString pastHelp() { return QStringLiteral("Carry on with an earlier chat"); }
    QStringList pastChats() const { return pastItems_; }
    QObject* chatPlaces() const;
    static QVariantMap layout();

    Q_INVOKABLE void back();
    // Carries on with the earlier chat at `row` of the menu.
    Q_INVOKABLE void openPast(int row);
    void refresh();

  signals:
    void pastChatsChanged();

  private:
    AppModel& model_;
    std::function<void()> back_;
    std::vector<ChatThreadRow> rows_;
    QStringList pastItems_;
    QObject* places_;
};

// The model's saved chats as rows, newest first, their scopes named as the
// model knows them.
std::vector<ChatThreadRow> bookChatRows(AppModel& model);

} // namespace brx::day
