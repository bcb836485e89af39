#pragma once

// The preview of the user's next morning on the ready page: a small sky
// header with the greeting, when the plan comes and how many things need the
// user (or a status line while the inbox is read), over the first items as
// card heads. Its texts, the rows of its items and its layout; the ready
// page fills it.

#include "ui/FollowingRows.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
struct Loop;
} // namespace brx

namespace brx::windows {

// "1 thing needs you", "<n> things need you".
QString needsYouWords(int total);
// The header's second line: `when` alone with a note, else `when`, " · " and
// the needs-you words.
QString firstMorningSubtitle(const QString& when, int total, const std::optional<QString>& note);
// What a screen reader says of the whole card: "Sample: " for samples, the
// greeting, when, the note or the needs-you words, and who comes first.
QString firstMorningSpokenLabel(bool sample, const QString& greeting, const QString& when, int total,
                                const std::optional<QString>& note, const std::optional<QString>& firstCounterpart);

// One item as the head of a card: its sender's face (their source's mark in
// the glass look, else their initials or a coding agent's symbol), the
// sender and the title.
struct FirstMorningCard {
    QString id;
    QString counterpart;
    QString title;
    QString faceLogo; // empty: an avatar
    bool faceInk = false;
    QString faceSymbol; // the avatar's symbol; empty: the initials
    bool operator==(const FirstMorningCard&) const = default;
};
FirstMorningCard firstMorningCard(const Loop& loop, bool glass);

// The items of the preview as a list model, following the list the ready
// page passes with row signals (never a reset).
//   FirstMorning { cards: page.morningCards }
class FirstMorningCards : public FollowingRows<FirstMorningCard> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the ready page")
    Q_PROPERTY(bool glass READ glass WRITE setGlass NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The sender of the first item; empty without items.
    Q_PROPERTY(QString firstCounterpart READ firstCounterpart NOTIFY changed)

  public:
    enum Role { IdRole = Qt::UserRole + 1, CounterpartRole, TitleRole, FaceLogoRole, FaceInkRole, FaceSymbolRole };

    explicit FirstMorningCards(QObject* parent = nullptr);
    ~FirstMorningCards() override;

    bool glass() const { return glass_; }
    void setGlass(bool glass);
    int count() const { return int(rows_.size()); }
    QString firstCounterpart() const { return rows_.empty() ? QString() : rows_.front().counterpart; }

    // The items to show, in order; all of them show.
    void setCards(std::vector<Loop> cards);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void changed();

  private:
    void refresh();

    std::vector<Loop> cards_;
    bool glass_ = true;
};

// The header's texts, colours and the card's layout for QML:
//   FirstMorningLook { id: look; greeting: root.greeting; when: root.when; ... }
class FirstMorningLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString greeting READ greeting WRITE setGreeting NOTIFY changed)
    Q_PROPERTY(QString when READ when WRITE setWhen NOTIFY changed)
    Q_PROPERTY(int total READ total WRITE setTotal NOTIFY changed)
    // Empty: no note.
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(bool reading READ reading WRITE setReading NOTIFY changed)
    Q_PROPERTY(bool sample READ sample WRITE setSample NOTIFY changed)
    Q_PROPERTY(QString firstCounterpart READ firstCounterpart WRITE setFirstCounterpart NOTIFY changed)

    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString spokenLabel READ spokenLabel NOTIFY changed)
    Q_PROPERTY(bool showsNote READ showsNote NOTIFY changed)
    Q_PROPERTY(QString noteSymbol READ noteSymbol NOTIFY changed)
    Q_PROPERTY(QString badge READ badge CONSTANT)
    // The sky behind the header, top to bottom.
    Q_PROPERTY(QColor skyTop READ skyTop CONSTANT)
    Q_PROPERTY(QColor skyBottom READ skyBottom CONSTANT)

    // The layout, in pixels, and the shares of white in the header.
    Q_PROPERTY(double idealWidth READ idealWidth CONSTANT)
    Q_PROPERTY(double headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(double greetingSize READ greetingSize CONSTANT)
    Q_PROPERTY(double counterpartSize READ counterpartSize CONSTANT)
    Q_PROPERTY(double noteSpacing READ noteSpacing CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double bottomPadding READ bottomPadding CONSTANT)
    Q_PROPERTY(double rowPaddingX READ rowPaddingX CONSTANT)
    Q_PROPERTY(double rowPaddingY READ rowPaddingY CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double faceSize READ faceSize CONSTANT)
    Q_PROPERTY(double subtitleInk READ subtitleInk CONSTANT)
    Q_PROPERTY(double shade READ shade CONSTANT)
    Q_PROPERTY(double badgeFill READ badgeFill CONSTANT)
    Q_PROPERTY(double badgePaddingX READ badgePaddingX CONSTANT)
    Q_PROPERTY(double badgePaddingY READ badgePaddingY CONSTANT)

  public:
    using QObject::QObject;

    QString greeting() const { return greeting_; }
    void setGreeting(const QString& text);
    QString when() const { return when_; }
    void setWhen(const QString& text);
    int total() const { return total_; }
    void setTotal(int total);
    QString note() const { return note_; }
    void setNote(const QString& text);
    bool reading() const { return reading_; }
    void setReading(bool reading);
    bool sample() const { return sample_; }
    void setSample(bool sample);
    QString firstCounterpart() const { return firstCounterpart_; }
    void setFirstCounterpart(const QString& name);

    QString subtitle() const { return firstMorningSubtitle(when_, total_, noteOrNone()); }
    QString spokenLabel() const;
    bool showsNote() const { return !note_.isEmpty(); }
    QString noteSymbol() const;
    static QString badge() { return QStringLiteral("Sample"); }
    static QColor skyTop();
    static QColor skyBottom();

    // A size at a text size category (Theme.typeSize): the note's.
    Q_INVOKABLE double noteSize(int typeSize) const;

    // As wide as the ready page's column when nothing sets the width.
    static double idealWidth() { return 420; }
    static double headerHeight() { return 66; }
    static double greetingSize() { return 19; }
    static double counterpartSize() { return 12.5; }
    static double noteSpacing() { return 6; }
    static double radius() { return 14; }
    static double padding() { return 12; }
    static double bottomPadding() { return 4; }
    static double rowPaddingX() { return 12; }
    static double rowPaddingY() { return 7; }
    static double rowSpacing() { return 10; }
    static double faceSize() { return 28; }
    static double subtitleInk() { return 0.9; }
    // Black over the sky, from none at the top to this share at the bottom:
    // white words on the sky's warm bottom alone read below 3:1.
    static double shade() { return 0.5; }
    static double badgeFill() { return 0.12; }
    static double badgePaddingX() { return 7; }
    static double badgePaddingY() { return 2; }

  signals:
    void changed();

  private:
    std::optional<QString> noteOrNone() const { return note_.isEmpty() ? std::nullopt : std::optional(note_); }

    QString greeting_;
    QString when_;
    int total_ = 0;
    QString note_;
    bool reading_ = false;
    bool sample_ = false;
    QString firstCounterpart_;
};

} // namespace brx::windows
