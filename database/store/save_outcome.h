#pragma once
#include <QString>
#include <QVariant>

namespace kavon::store {

// What a save or a delete came to. Rules classes return it and never show
// anything; the screen turns it into its message, question or reload.
//  - done:     written; `key` holds the record's key (a new record's number)
//  - refused:  a check failed; `message` says why, nothing was written
//  - vanished: the loaded record is no longer stored under its key (deleted,
//              or its number now holds another record)
//  - changed:  another station changed the record after it was loaded
struct save_outcome {
    enum class kind { done, refused, vanished, changed };
    kind what = kind::done;
    QString message;
    QVariant key;

    static save_outcome done(const QVariant& key = {}) { return {kind::done, {}, key}; }
    static save_outcome refused(const QString& message) { return {kind::refused, message, {}}; }
    static save_outcome vanished() { return {kind::vanished, {}, {}}; }
    static save_outcome changed() { return {kind::changed, {}, {}}; }

    bool ok() const { return what == kind::done; }
};

} // namespace kavon::store
