#pragma once
#include <QWidget>
#include <functional>
#include <vector>

#include "secretariat/referral/referral_service.h"

class QPushButton;

namespace kavon {
class connection;
}

namespace kavon::secretariat {

class choice_grid;

// The referral lines of one document as its screen's referral tab shows
// them: stored lines with their sent and answered marks (never typed
// again), new lines typed or picked (recipient from the posts the kind may
// be referred to, action, priority), the picker button, and the voice and
// note of the current line played and shown from their bytes. Sending goes
// through the referral service.
class referral_lines_grid : public QWidget {
    Q_OBJECT
public:
    // Columns of the grid.
    enum column { recipient, action, priority, date, sent, answered, column_count };

    referral_lines_grid(connection& conn, referral_actor actor, const document_kind& kind, QString line_table = {},
                        QWidget* parent = nullptr);

    // Shows the lines of document `number` (the new lines typed are dropped).
    void load(qint64 number);
    qint64 number() const { return number_; }

    // The new lines as typed, in grid order (blank rows left out).
    std::vector<referral_line> new_lines() const;
    // Sends the new lines through the referral service and shows the
    // document's lines again; the refusal or an empty text.
    QString send(const QString& subject);

    // Adds a line for each name the kind may be referred to, with the action
    // "ارسال جهت اطلاع"; the names it cannot be referred to are passed by.
    void add_recipients(const QStringList& names);
    // The picker the button opens; it returns the chosen names (empty when
    // cancelled). Tests put their own in place.
    void set_picker(std::function<QStringList()> picker) { picker_ = std::move(picker); }

    choice_grid* grid() const { return grid_; }
    QPushButton* picker_button() const { return pick_; }
    QPushButton* voice_button() const { return voice_; }
    QPushButton* note_button() const { return note_; }
    // The stored line of a grid row, or null for a new line.
    const stored_line* stored_at(int row) const;

    // The actions offered in the action column.
    static QStringList actions();
    static QStringList priorities();

signals:
    void lines_changed();

private:
    void refresh_buttons();
    void play_voice();
    void show_note();

    connection& conn_;
    referral_actor actor_;
    const document_kind& kind_;
    QString line_table_;
    qint64 number_ = 0;
    std::vector<stored_line> stored_;
    QStringList selectable_;
    choice_grid* grid_ = nullptr;
    QPushButton* pick_ = nullptr;
    QPushButton* voice_ = nullptr;
    QPushButton* note_ = nullptr;
    std::function<QStringList()> picker_;
};

} // namespace kavon::secretariat
