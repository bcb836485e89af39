#pragma once

// The Drive files shared with one person, as the person view and the person
// page show them: at most three, from the files already found for the
// person's meetings when there are any, else from a Drive search across the
// connected accounts. A load is tied to the person's key: the files are
// emptied when another person is loaded, and an answer that arrives for a
// person no longer shown, or after the load was cancelled, is dropped, so
// one person's page never shows the files shared with someone else.

#include "model/records/DriveFile.h"
#include "model/records/Person.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::people {

// How many files a person's page lists, and how many the search asks for.
inline constexpr qsizetype kPersonFilesShown = 3;
inline constexpr qint64 kPersonFilesAsked = 5;

class PersonFiles : public QObject {
    Q_OBJECT
public:
    // What loading the same person again does with the files shown: the
    // person view keeps them until a new answer replaces them, the person
    // page starts again from none.
    enum class Reload { keepsFiles, emptiesFiles };

    PersonFiles(AppModel& model, Reload reload, QObject* parent = nullptr);

    // Loads the files shared with `person`, ending any earlier load. Another
    // person's key empties the files at once. Without an address nothing is
    // looked up; the files found for the address's meetings are taken as
    // they are; otherwise Drive is searched when an account allows it.
    void load(const Person& person);
    // Ends the running load: its answer, when it comes, is dropped.
    void cancel();

    const std::vector<DriveFile>& files() const { return files_; }
    // The key of the person the files are for; empty before the first load.
    const QString& key() const { return key_; }
    // True while a Drive search for the current person is awaited (for
    // tests).
    bool isSearching() const { return searching_; }

signals:
    void filesChanged();

private:
    // Awaits the search of load number `run` for the person keyed `key` and
    // keeps its answer only when that load is still the current one.
    static QCoro::Task<> search(QPointer<PersonFiles> self, quint64 run, QString key, QString query);
    void setFiles(std::vector<DriveFile> files);

    AppModel& model_;
    Reload reload_;
    std::vector<DriveFile> files_;
    QString key_;
    quint64 run_ = 0;
    bool searching_ = false;
};

} // namespace brx::people
