#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "documents/referral/referral_service.h"

class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace kavon {
class connection;
}

namespace kavon::masterdata {
class base_lists;
}

namespace kavon::documents {

class choice_grid;

// The referral lines of one document as its screen's referral tab shows
// them: stored lines with who sent them and when, their status, the
// recipient's answer, its time and author (never typed again), new lines
// typed or picked (recipient from the posts the kind may be referred to,
// with their substitutes beside them; action from the company's action
// list; priority), the picker button, and on each stored line a voice and a
// note button that play and show the recipient's recordings from their
// bytes. Sending goes through the referral service.
class referral_lines_grid : public QWidget {
    Q_OBJECT
public:
    // Columns of the grid; inbox, the three as-loaded values and the two
    // plain dates are kept hidden.
    enum column {
        sender,
        sent_at,
        priority,
        recipient,
        action,
        answer,
        answered_at,
        voice,
        status,
        inbox,
        recipient_old,
        action_old,
        priority_old,
        answered_by,
        referral_date,
        answer_date,
        note,
        column_count,
        // A history that shows approvals has two columns more: the ticks
        // of each answer, approved or not.
        approved = column_count,   // "تاييد"
        not_approved,              // "عدم تاييد"
    };

    // What the grid is for: a document's own lines, stored and new (the
    // default); only the stored lines, read (the history of an item view:
    // nothing typed, no picker, no lists read); or only new lines (an item
    // view's re-referrals: recipient, priority and action, nothing stored
    // shown).
    enum class mode { all, history, new_only };

    // `approvals`: the history of a business document, with the approval
    // columns after the others.
    referral_lines_grid(connection& conn, referral_actor actor, const document_kind& kind, QString line_table = {},
                        QWidget* parent = nullptr, mode m = mode::all, bool approvals = false);
    ~referral_lines_grid() override;

    void set_mode(mode m);
    mode lines_mode() const { return mode_; }
    // History: the times sent and answered shown as the dates alone.
    void set_dates_only(bool on) { dates_only_ = on; }
    // The stored lines by their referral time rather than by line number.
    void set_time_order(bool on) { time_order_ = on; }
    // Whether the grid has the two approval columns.
    bool shows_approvals() const { return approvals_; }
    // The kind text a recipient's post must take (the kind's own post text
    // until set; an empty text admits every post in use).
    void set_recipient_kind_text(const QString& text);

    // Shows the lines of document `number` (the new lines typed are dropped).
    void load(qint64 number);
    // The next load keeps the new lines typed and not sent, after the
    // stored ones (a save of the document shows it again, and what was
    // typed for its referral is still to be sent).
    void keep_new_lines_once() { keep_new_ = true; }
    qint64 number() const { return number_; }

    // The new lines as typed, in grid order (blank rows left out).
    std::vector<referral_line> new_lines() const;
    // Sends the new lines through the referral service and shows the
    // document's lines again; the refusal or an empty text.
    QString send(const QString& subject);
    // The document as its screen shows it and the register that writes it:
    // a send is then refused (stale) when the document under the number is
    // no longer that one. Unset (the default): the kind's own row under the
    // number must be there.
    void set_loaded_document(std::shared_ptr<const store::register_decl> reg, store::declared_record loaded);
    // The last send was refused because the document is not the one shown.
    bool last_send_stale() const { return stale_; }
    // What a send asks under the document's locks besides the service's own
    // checks (refer_request::check_locked); unset by default.
    void set_send_check(std::function<QString()> check) { send_check_ = std::move(check); }

    // Adds a line for each name the kind may be referred to, with the action
    // "ارسال جهت اطلاع"; the names it cannot be referred to are passed by.
    void add_recipients(const QStringList& names);
    // Names the kind cannot be referred to are passed by without a word
    // (a screen whose picker drops them silently); off: they are named in a
    // message.
    void set_quiet_refusals(bool on) { quiet_refusals_ = on; }
    // The notice of a line's note button when no note is stored; the
    // registers' own words unless a screen gives its own.
    void set_no_note_text(const QString& text) { no_note_text_ = text; }
    // The picker the button opens; it returns the chosen names (empty when
    // cancelled). Tests put their own in place.
    void set_picker(std::function<QStringList()> picker) { picker_ = std::move(picker); }

    choice_grid* grid() const { return grid_; }
    QPushButton* picker_button() const { return pick_; }
    // Puts a button of the screen's (its refer button) in the grid's row of
    // buttons, after the recipients button, so the grid keeps the room.
    void add_button(QPushButton* button);
    // The cell buttons of a stored line (null on a new line).
    QToolButton* voice_button(int row) const;
    QToolButton* note_button(int row) const;
    // The stored line of a grid row, or null for a new line.
    const stored_line* stored_at(int row) const;

    // The mark of a stored voice or note.
    static const QString& stored_mark();
    static QStringList priorities();
    // Plays a recording from its bytes (no file is written); `owner` keeps
    // the player until it ends.
    static void play_voice_bytes(const QByteArray& bytes, QObject* owner);

signals:
    void lines_changed();

private:
    void fill_lists();
    void fill_recipients();
    void fill_actions();
    void add_cell_button(int row, int column);
    void play_voice(int row);
    void show_note(int row);

    connection& conn_;
    referral_actor actor_;
    const document_kind& kind_;
    QString line_table_;
    qint64 number_ = 0;
    std::vector<stored_line> stored_;
    QStringList selectable_;
    std::unique_ptr<masterdata::base_lists> lists_;
    choice_grid* grid_ = nullptr;
    QPushButton* pick_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    std::function<QStringList()> picker_;
    bool quiet_refusals_ = false;
    bool recipients_due_ = false;   // the posts to be read before they are next used
    QString no_note_text_;
    mode mode_ = mode::all;
    bool dates_only_ = false;
    bool time_order_ = false;
    std::optional<QString> recipient_kind_text_;
    std::shared_ptr<const store::register_decl> document_register_;
    store::declared_record loaded_document_;
    bool stale_ = false;
    bool keep_new_ = false;
    bool approvals_ = false;
    std::function<QString()> send_check_;
};

} // namespace kavon::documents
