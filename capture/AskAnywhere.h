#pragma once

// Ask from anywhere: the user holds the ask key, says a question, and lets go.
// One object for the whole process, on the main thread.
//
// Still missing: listening to the microphone, the recognised text, the ask
// panel and what it shows, the 60-second hold limit and turning the heard
// text into an answer. Until they exist the object keeps only the key state,
// the session count and the model it works for.

#include <QPointer>
#include <QtGlobal>

namespace brx {

class AppModel;

class AskAnywhere {
  public:
    // The one instance, made on first use.
    static AskAnywhere& shared();

    // The ask key went down: a new listening session for `model` (held
    // weakly) starts, ending one still running.
    void keyDown(AppModel& model);
    // The ask key came up.
    void keyUp();

    bool keysDown() const { return keysDown_; }
    // The number of the latest listening session; 0 before the first.
    qint64 session() const { return session_; }
    // The model of the latest session, or null once it is gone.
    AppModel* model() const;

  private:
    AskAnywhere() = default;

    QPointer<QObject> model_;
    bool keysDown_ = false;
    qint64 session_ = 0;
};

} // namespace brx
