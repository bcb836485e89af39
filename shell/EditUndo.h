#pragma once

// The one thing the main window's Undo takes back: a reply counting down to
// be sent (the item's id), or a notice whose action can be undone (the
// notice's id). Two values are equal when they are the same case with the
// same id.

#include <QString>

namespace brx {

struct EditUndo {
    enum class Kind { send, toast };
    Kind kind = Kind::send;
    QString id;

    static EditUndo send(QString itemId) { return {Kind::send, std::move(itemId)}; }
    static EditUndo toast(QString toastId) { return {Kind::toast, std::move(toastId)}; }

    friend bool operator==(const EditUndo&, const EditUndo&) = default;
};

} // namespace brx
