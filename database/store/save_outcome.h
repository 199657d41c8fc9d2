#pragma once
#include <QString>
#include <QVariant>

namespace kavon::store {

// What a save or a delete of one record came to. Rules classes return it and
// never show messages; the screen shows the refusal, asks whether a vanished
// record is saved as new, and reloads a record changed meanwhile.
struct save_outcome {
    enum class kind { done, refused, vanished, changed };
    kind what = kind::done;
    QString message;   // refused: the text to show
    QVariant key;      // done: the key stored

    static save_outcome done(QVariant key = {}) { return {kind::done, {}, std::move(key)}; }
    static save_outcome refused(QString message) { return {kind::refused, std::move(message), {}}; }
    static save_outcome vanished() { return {kind::vanished, {}, {}}; }
    static save_outcome changed() { return {kind::changed, {}, {}}; }

    bool is_done() const { return what == kind::done; }
};

} // namespace kavon::store
