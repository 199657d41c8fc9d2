#pragma once
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace kavon::documents {

// A grid whose rows are typed or picked from lists: a column may offer a
// drop-down of choices that positions itself on the first choice beginning
// with what is typed; a strict column accepts only a blank or one of its
// choices (anything else shows the invalid-value message and is refused).
// Cells keep to the column's width in characters. The last row stays blank
// for a new entry; Delete removes the current row without a question.
class choice_grid : public QTableWidget {
    Q_OBJECT
public:
    struct column {
        QString caption;
        int longest = 0;         // characters a cell takes (0: no limit)
        bool strict = false;     // only a blank or one of the choices
        bool read_only = false;  // shown, never typed
        QStringList choices;
        // A second text beside each choice, shown in the drop-down's second
        // column (empty: the drop-down is a plain list).
        QStringList beside{};
        // The drop-down's column captions when it shows `beside`.
        QStringList list_captions{};
    };

    choice_grid(const QString& name, std::vector<column> columns, QWidget* parent = nullptr);
    ~choice_grid() override;

    void set_choices(int column, const QStringList& choices, const QStringList& beside = {});
    // Asked with a cell's column each time its editor opens, before the
    // column's choices are offered: the grid then offers (and takes) what
    // is stored now, also what another station added while it was open.
    void set_before_edit(std::function<void(int column)> ask) { before_edit_ = std::move(ask); }
    void before_edit(int column) const
    {
        if (before_edit_)
            before_edit_(column);
    }
    const column& column_decl(int column) const { return columns_[size_t(column)]; }

    // The rows, top to bottom, without the blank row kept for a new entry.
    std::vector<QStringList> rows() const;
    // One column of rows().
    QStringList texts(int column = 0) const;
    void set_rows(const std::vector<QStringList>& rows);
    void set_texts(const QStringList& texts);
    void clear_rows() { set_rows({}); }
    void append_row(const QStringList& cells);
    int row_total() const { return int(rows().size()); }

    // Puts `text` into a cell as typing it and leaving would: false (message
    // shown, cell unchanged) when a strict column does not offer it; false
    // (no message) for a read-only column or a locked cell.
    bool enter_text(int row, int column, const QString& text);
    // Whether the column offers `text` (trimmed); a blank always passes.
    bool acceptable(int column, const QString& text) const;
    // The check of enter_text alone: a value the list held last does not
    // offer is sought in the list as stored now, then refused with the
    // message (false); nothing is changed.
    bool check_text(int column, const QString& text);

    void remove_current_row();
    // Decides whether a row may be removed (all may without one).
    void set_removable(std::function<bool(int row)> rule) { removable_ = std::move(rule); }
    // Locks one row against typing (a stored line).
    void lock_row(int row);

signals:
    void rows_changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keep_blank_row();
    std::vector<column> columns_;
    bool filling_ = false;
    std::function<bool(int)> removable_;
    std::function<void(int)> before_edit_;
};

} // namespace kavon::documents
