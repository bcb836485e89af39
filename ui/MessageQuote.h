#pragma once

// The quote of a message or of a meeting's notes on a card or panel: the
// texts it shows, folded and whole, and when its "Show more" toggle shows.

#include "model/records/MeetingNotes.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx {

// The message without a leading greeting line ("Hi team,", "Hello"), with
// leading and trailing blank lines gone and each run of blank lines shrunk
// to one; the text as it came when nothing would remain.
QString strippingGreeting(const QString& text);

// The lines of the text that are not blank, joined with line feeds.
QString droppingBlankLines(const QString& text);

// The fold of one quote: whether the toggle shows, and its words.
struct QuoteFoldRule {
    // The toggle shows while unfolded, or when the folded text is cut off
    // (its whole height exceeds the shown one by more than a point).
    static bool showsToggle(bool expanded, double shownHeight, double fullHeight) {
        return expanded || fullHeight - shownHeight > 1;
    }
};

// The quote's text functions and its fold for the views.
//   QuoteFold { id: fold; expanded: false; shownHeight: ...; fullHeight: ... }
class QuoteFold : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The fold and what follows it alone announce `expandedChanged`; a
    // measured height announces only `changed`: the text's line limit
    // follows the fold, not the height it gives (that would loop).
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(double shownHeight READ shownHeight WRITE setShownHeight NOTIFY changed)
    Q_PROPERTY(double fullHeight READ fullHeight WRITE setFullHeight NOTIFY changed)
    Q_PROPERTY(bool showsToggle READ showsToggle NOTIFY changed)
    Q_PROPERTY(QString toggleTitle READ toggleTitle NOTIFY expandedChanged)
    Q_PROPERTY(QString toggleHelp READ toggleHelp NOTIFY expandedChanged)

  public:
    using QObject::QObject;

    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    double shownHeight() const { return shownHeight_; }
    void setShownHeight(double height);
    double fullHeight() const { return fullHeight_; }
    void setFullHeight(double height);

    bool showsToggle() const { return QuoteFoldRule::showsToggle(expanded_, shownHeight_, fullHeight_); }
    QString toggleTitle() const;
    QString toggleHelp() const;

    Q_INVOKABLE void toggle() { setExpanded(!expanded_); }

    // The styled text of a message read as inline Markdown.
    Q_INVOKABLE static QString markdown(const QString& text);
    // The quote's whole text and its folded form, from a message.
    Q_INVOKABLE static QString messageText(const QString& message);
    Q_INVOKABLE static QString foldedText(const QString& message);
    // Opens a link of the quote through the link opener, only when a link
    // from outside text may be clicked.
    Q_INVOKABLE static void openLink(const QString& link);

  signals:
    void changed();
    void expandedChanged();

  private:
    bool expanded_ = false;
    double shownHeight_ = 0;
    double fullHeight_ = 0;
};

// What the quote of a meeting's notes shows for the state of the notes.
class MeetingNotesQuote : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool reading READ reading NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString readingText READ readingText CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(int lines READ lines CONSTANT)

  public:
    using QObject::QObject;

    void setNotes(const MeetingNotes& notes);
    const MeetingNotes& notes() const { return notes_; }

    bool reading() const { return notes_.kind == MeetingNotes::Kind::reading; }
    bool found() const { return notes_.kind == MeetingNotes::Kind::found; }
    // The notes as styled text (found only).
    QString text() const;
    QString readingText() const { return QStringLiteral("Checking your meeting notes…"); }
    QString label() const { return QStringLiteral("From your meeting notes"); }
    int lines() const { return 4; }

  signals:
    void changed();

  private:
    MeetingNotes notes_;
};

} // namespace brx
