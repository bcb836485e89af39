#pragma once

// The ask-anywhere card of the where-you-are panel (capture/qml/
// AskAnywhereCard.qml): while the ask key is held, what is being heard;
// then the palette's one sentence, or the person the words named with what
// is open with them, their note lines and a way to everything about them.
// It only presents the palette (capture/AskAnywhere.h) and offers two
// actions: close, and open the person. Main thread only.

#include "model/records/Person.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {
class AskAnywhere;
} // namespace brx

namespace brx::windows {

class NotchFrame;

// The name after "Everything with ": a company's whole name, else the first
// name (the address when it gives none, else nothing).
QString everythingWithName(const Person& person);

class AskAnywhereView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for the where-you-are panel by makeAskAnywhereView")
    Q_MOC_INCLUDE("capture/NotchShapeItem.h")
    // "listening", "said" or "person".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // What is heard, or "Listening…" before anything is.
    Q_PROPERTY(QString heardLine READ heardLine NOTIFY changed)
    Q_PROPERTY(QString said READ said NOTIFY changed)
    // The person block (capture/MeetingBriefView.h's personBlock).
    Q_PROPERTY(QVariantMap person READ person NOTIFY changed)
    Q_PROPERTY(bool showsNothingOpen READ showsNothingOpen NOTIFY changed)
    // The note lines as the last-time block shows them, without a source.
    Q_PROPERTY(QVariantList lastTime READ lastTime NOTIFY changed)
    // "Everything with Ana"; empty when the person cannot be opened here.
    Q_PROPERTY(QString personButton READ personButton NOTIFY changed)
    Q_PROPERTY(brx::windows::NotchFrame* notch READ notch CONSTANT)
    Q_PROPERTY(bool arrived READ arrived NOTIFY arrivedChanged)
    // The waveform moves only without reduced motion.
    Q_PROPERTY(bool animates READ animates CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    // The card of `ask`; `notch` (kept by the caller) null for a floating
    // card. `openPerson` brings the app forward on the person's page; none
    // offers no person button.
    AskAnywhereView(AskAnywhere& ask, NotchFrame* notch, bool reduceMotion,
                    std::function<void(const Person&)> openPerson, QObject* parent = nullptr);

    QString state() const;
    QString heardLine() const;
    QString said() const;
    QVariantMap person() const;
    bool showsNothingOpen() const;
    QVariantList lastTime() const;
    QString personButton() const;
    NotchFrame* notch() const;
    bool arrived() const { return arrived_; }
    bool animates() const { return !reduceMotion_; }
    static QVariantMap texts();
    static QVariantMap layout();

    Q_INVOKABLE void appeared();
    // Hides the panel; the palette keeps its state.
    Q_INVOKABLE void close();
    // Opens the person's page and hides the panel.
    Q_INVOKABLE void openPerson();

  signals:
    void changed();
    void arrivedChanged();

  private:
    QPointer<AskAnywhere> ask_;
    QPointer<NotchFrame> notch_;
    bool reduceMotion_;
    std::function<void(const Person&)> openPerson_;
    bool arrived_ = false;
};

// The card the panel shows while the palette is in use: the entry point for
// the panel's window.
AskAnywhereView* makeAskAnywhereView(AskAnywhere& ask, NotchFrame* notch, bool reduceMotion,
                                     std::function<void(const Person&)> openPerson, QObject* parent);

} // namespace brx::windows
