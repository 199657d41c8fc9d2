#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kavon::store {

// What a save or a delete came to. Rules classes return it and never show
// anything; the screen turns it into its message, question or reload.
//  - done:     written; `key` holds the record's key (a new record's number)
//  - refused:  a check failed; `message` says why, `focus` names the box the
//              focus goes to; nothing was written
//  - vanished: the loaded record is no longer stored under its key (deleted,
//              or its number now holds another record)
//  - changed:  another station changed the record after it was loaded
//  - confirm:  nothing was written; the write goes on only when the user
//              agrees to `message` (a question): the caller asks and sends
//              the write again with `answer` among its answers
struct save_outcome {
    enum class kind { done, refused, vanished, changed, confirm };
    kind what = kind::done;
    QString message;
    QVariant key;
    QString focus;
    QString answer;
    // confirm: a message shown on its own before the question (empty: none).
    QString notice;
    // What the write told on its way, whatever it came to (a quoted number
    // kept as stored): shown in this order before the outcome's own words.
    QStringList told{};
    // refused for a value: the column that would have held it and the
    // value as given (a code that no longer stands, a date no calendar
    // holds), beside the box `focus` names.
    QString column{};
    QString value{};
    // refused: `message` is the store's own word for the value of `focus`,
    // said without naming where; the screen names the box.
    bool names_box = false;

    static save_outcome done(const QVariant& key = {}) { return {kind::done, {}, key, {}, {}, {}}; }
    static save_outcome refused(const QString& message, const QString& focus = {})
    {
        return {kind::refused, message, {}, focus, {}, {}};
    }
    static save_outcome vanished() { return {kind::vanished, {}, {}, {}, {}, {}}; }
    static save_outcome changed() { return {kind::changed, {}, {}, {}, {}, {}}; }
    static save_outcome confirm(const QString& question, const QString& answer, const QString& notice = {})
    {
        return {kind::confirm, question, {}, {}, answer, notice};
    }

    // refused for `value` of `column`, the focus on `focus`.
    static save_outcome value_refused(const QString& message, const QString& focus, const QString& column,
                                      const QString& value)
    {
        save_outcome out = refused(message, focus);
        out.column = column;
        out.value = value;
        return out;
    }

    bool ok() const { return what == kind::done; }
};

// The questions a user agreed to for one write (the `answer` tokens of the
// confirm outcomes that came before).
using answers = QStringList;

} // namespace kavon::store
