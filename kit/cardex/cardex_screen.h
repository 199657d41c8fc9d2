#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "database/routines/routine.h"
#include "database/store/declared_query.h"
#include "database/store/query_model.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QStandardItemModel;

namespace kavon {
struct login_state;
class persian_date_edit;
namespace store {
struct login;
class query_model;
}
}

namespace kavon::kit {

class data_grid;

// What a cardex lists at one moment: the key of the key list's current row,
// the state (incoming or outgoing letters), the date range as the boxes
// hold it (the empty mask: no bound) and the further filters.
struct cardex_request {
    QString key;
    bool incoming = true;
    QString from_date, to_date;   // as typed; the empty mask sets no bound
    QString action;               // trimmed; empty: any
    int archived = -1;            // -1 any, 1 archived only, 0 not archived only,
                                  // 2 both boxes ticked (no letter is both)
};

// The opening date range of a cardex: the earliest and latest registration
// dates of the letters it covers (empty when there is none) and the
// settings' rule for the from-date (1: the earliest, else the latest).
struct cardex_span {
    QString earliest, latest;
    int rule = 1;
};

// Where a cardex's letters come from. The list holds the letters' keys
// found for a request (a letter listed once per matching line comes back
// once per line) and reads the shown columns a page at a time.
class cardex_source {
public:
    virtual ~cardex_source() = default;
    // The query a page of the list is read by: the letter table with its
    // first selected column the key, narrowed to the state's letters.
    virtual store::declared_query key_query(bool incoming) const = 0;
    virtual std::vector<QVariant> find(const cardex_request& request) const = 0;
    // The same keys as the list reads them, a batch at a time with their
    // count apart; by default all found at once.
    virtual store::key_stream stream(const cardex_request& request) const
    {
        return store::key_stream::of(find(request));
    }
    // The values of `fields` for each of `keys` (letters of the state's
    // kind), one list per key in order.
    virtual std::vector<QVariantList> rows(const std::vector<QVariant>& keys, const QStringList& fields,
                                           bool incoming) const = 0;
    // The rows of the key list, its columns named by the key list's fields.
    virtual routines::record_set keys() const = 0;
    // The opening date range; read, never written.
    virtual cardex_span span() const = 0;
    // The entries of the action combo, read each time it drops down.
    virtual QStringList actions() const { return {}; }
};

// One column of the key list.
struct cardex_key_column {
    QString name;      // the grid column's name
    QString field;     // the key rows' column (the print reads the key by it)
    QString caption;
    int twips = 0;
};

// One column of the letter grid: the field it shows and whether it is
// shown, by state.
struct cardex_column {
    QString name;
    QString caption;
    QString field_in{};          // incoming state; empty: `name`
    QString field_out{};         // outgoing state; empty: as incoming
    int twips = 0;
    bool shown_in = true;
    bool shown_out = true;

    QString field(bool incoming) const
    {
        const QString in = field_in.isEmpty() ? name : field_in;
        return incoming || field_out.isEmpty() ? in : field_out;
    }
};

// What the open button opens in one state: the screen `form` at the
// current letter's `daftar_num`, when the user holds `right` (without it
// nothing happens and nothing is said); the opener's gate then checks the
// screen's own right.
struct cardex_open {
    QString form;
    QString right;
};

// A cardex: a key list beside the letters of its current row, inside a
// range of registration dates; either an incoming/outgoing pair of boxes
// or archive boxes (and an action combo) narrow them. Declared once per
// cardex; the screen is the same for every one.
struct cardex_decl {
    QString form_name;            // the screen, also its grid layout files
    QString caption;
    std::vector<cardex_key_column> key_columns;   // the key list, from the right edge
    // The key of a key row (its fields by name); default: the first key
    // column's field, trimmed.
    std::function<QString(const QVariantMap& row)> key_of;
    std::vector<cardex_column> columns;           // the letter grid, from the right edge
    // Columns the print reads that the grid does not show (hidden).
    QStringList print_fields;
    // The incoming/outgoing boxes (`only_input`, `only_output`); without
    // them the screen lists the incoming state's letters only.
    bool two_states = true;
    QString input_caption = QStringLiteral("نامه هاي وارده");
    QString output_caption = QStringLiteral("نامه هاي صادره");
    bool archive_boxes = false;   // `only_baygan`, `not_only_baygan`
    // Each archive box ticked on its own, both at once listing nothing;
    // else ticking one unticks the other.
    bool independent_archive_boxes = false;
    bool action_combo = false;    // `list_aghdam`
    bool calc_button = true;      // `m_calc`: fetches the letters again
    QString date_label = QStringLiteral("از تاريخ ثبت");
    // Whether the grids show their row in the main window's row boxes.
    bool reports_position = true;
    cardex_open open_in, open_out;
    std::function<std::unique_ptr<cardex_source>(const store::login&)> source;
    int page_size = 200;
};

// The cardex screen: the key list `SSDBGrid2`, the letter grid `SSDBGrid1`,
// the date boxes `mdate1`, `mdate2` with "تا" (`SSCommand1`) between them,
// the state or filter boxes, `m_calc` and the open button `sanad`. The
// letters are fetched at opening, at every change of key row, at a click
// on a key list of one row, at a change of state and by `m_calc`; a date
// box refuses a wrong date when left.
class cardex_screen : public QWidget {
    Q_OBJECT
public:
    cardex_screen(const cardex_decl& decl, login_state& state, QWidget* parent = nullptr);
    ~cardex_screen() override;

    const cardex_decl& declaration() const { return decl_; }
    data_grid* key_grid() const { return key_grid_; }
    data_grid* grid() const { return grid_; }
    store::query_model* rows() const { return model_; }
    const cardex_source* source() const { return source_.get(); }
    persian_date_edit* from_box() const { return from_; }
    persian_date_edit* to_box() const { return to_; }
    QCheckBox* input_box() const { return input_; }
    QCheckBox* output_box() const { return output_; }
    QCheckBox* archived_box() const { return archived_; }
    QCheckBox* not_archived_box() const { return not_archived_; }
    QComboBox* action_box() const { return action_; }

    bool incoming() const;
    // The request of the current key row as the boxes stand now.
    cardex_request request() const;
    // The key list's current row (the first one when none is); -1 empty.
    int key_row() const;
    void set_key_row(int row);
    // Fetches the letters of the current key row; false when the key list
    // is empty (the grid keeps what it shows) or an action is refused.
    bool fetch();
    // Puts the screen into the incoming (or outgoing) state as a click on
    // the box does, and fetches.
    void set_incoming(bool incoming);
    // The open button: nothing on an empty list or without the right.
    bool open_current();
    // "تا": the from-date copied into the to-date box.
    void copy_from_date();
    // The action combo's text is empty or one of its entries; else the
    // message is shown and the focus goes back to it.
    bool check_action();

private:
    void build_key_list();
    void apply_state();
    void input_clicked(bool ticked);
    void output_clicked(bool ticked);

    const cardex_decl& decl_;
    login_state& state_;
    std::unique_ptr<cardex_source> source_;
    data_grid* key_grid_ = nullptr;
    QStandardItemModel* keys_ = nullptr;
    std::vector<QVariantMap> key_rows_;
    data_grid* grid_ = nullptr;
    store::query_model* model_ = nullptr;
    persian_date_edit* from_ = nullptr;
    persian_date_edit* to_ = nullptr;
    QCheckBox* input_ = nullptr;
    QCheckBox* output_ = nullptr;
    QCheckBox* archived_ = nullptr;
    QCheckBox* not_archived_ = nullptr;
    QComboBox* action_ = nullptr;
    QStringList fields_;          // the model's columns
    struct page_state {
        QStringList fields;       // what each column reads in the state
        bool incoming = true;
    };
    std::shared_ptr<page_state> page_;
    bool state_in_ = true;
    bool switching_ = false;
};

// Registers the cardex with the opener under its form name, as a child
// window of the main window.
void register_cardex(const cardex_decl& decl);

} // namespace kavon::kit
