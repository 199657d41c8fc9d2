/*
 * Shows a list of keys beside the letters of the current key, narrowed by dates, state, archive
 * boxes and an action. A change of key row, a state click or the calculate button leads to
 * fetch(), which checks the action, gathers the boxes into a request and hands the source's key
 * stream to the model; the model then reads its pages through the source. The shared page_ tells
 * that page reader which fields and which state to read, so apply_state() must set it before a new
 * state's rows are read. Database errors are reported here, and the screen stays open with what it
 * has.
 */
#include "kit/cardex/cardex_screen.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "database/empty_date.h"
#include "database/store/query_model.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

namespace {

// The source's actions; none without a source, nothing (the error told)
// when the database fails.
std::optional<QStringList> read_actions(const cardex_source* source)
{
    // The two empty answers differ: an empty list means there are no actions, while no value means
    // the read failed and the user has been told, so callers need not report it again.
    try {
        return source ? source->actions() : QStringList();
    } catch (const db_error& e) {
        report_db_error(e);
        return std::nullopt;
    }
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The layout file of a grid: read when there is one, else written from the
// declared layout.
void load_or_write_layout(data_grid* grid)
{
    // A saved layout wins over the declared one. A grid without a path is left as declared and
    // nothing is written.
    if (load_saved_grid_layout(grid))
        return;
    const QString path = grid_layout_path(grid);
    if (!path.isEmpty())
        save_grid_layout(grid, path);
}

const QString action_caption = QStringLiteral("اقدام");

// Checks the action combo when the user leaves it.
class action_check : public QObject {
public:
    // Owned by the screen, so the filter lives as long as the screen it calls back.
    action_check(cardex_screen* screen) : QObject(screen), screen_(screen) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Opening the combo's own list or switching to another window also takes the focus,
            // but the user has not left the box then, and a refusal would interrupt the choice.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                screen_->check_action();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    cardex_screen* screen_;
};

} // namespace

// The order of the steps matters: the source comes first, the key list and the model next, then
// the saved layouts over the declared widths, then the dates. The key grid's signals are connected
// after all of that, so choosing the first key row while building fetches nothing; the first fetch
// comes at the very end, when every box it reads exists.
cardex_screen::cardex_screen(const cardex_decl& decl, login_state& state, QWidget* parent)
    : QWidget(parent), decl_(decl), state_(state), page_(std::make_shared<page_state>())
{
    QVBoxLayout* outer = begin_child_screen(this, decl_.form_name, decl_.caption);

    // A failure leaves source_ null. The boxes and grids are still built, and the later steps that
    // read the source test it first.
    try {
        source_ = decl_.source(store_login(state_));
    } catch (const db_error& e) {
        report_db_error(e);
    }

    // The boxes over the grids: dates, state or filters, buttons.
    auto* top = new QHBoxLayout;
    auto* from_label = new QLabel(decl_.date_label, this);
    from_label->setObjectName(QStringLiteral("Label13"));
    from_ = new persian_date_edit(this);
    from_->setObjectName(QStringLiteral("mdate1"));
    auto* copy = button(this, QStringLiteral("SSCommand1"), QStringLiteral("تا"));
    to_ = new persian_date_edit(this);
    to_->setObjectName(QStringLiteral("mdate2"));
    top->addWidget(from_label);
    top->addWidget(from_);
    top->addWidget(copy);
    top->addWidget(to_);
    connect(copy, &QPushButton::clicked, this, [this] { copy_from_date(); });
    if (decl_.two_states) {
        input_ = new QCheckBox(decl_.input_caption, this);
        input_->setObjectName(QStringLiteral("only_input"));
        output_ = new QCheckBox(decl_.output_caption, this);
        output_->setObjectName(QStringLiteral("only_output"));
        top->addWidget(input_);
        top->addWidget(output_);
        // A click (or a tick set from code) runs as the box's click does.
        connect(input_, &QCheckBox::toggled, this, [this](bool on) { input_clicked(on); });
        connect(output_, &QCheckBox::toggled, this, [this](bool on) { output_clicked(on); });
    }
    if (decl_.archive_boxes) {
        archived_ = new QCheckBox(QStringLiteral("فقط بايگاني شده"), this);
        archived_->setObjectName(QStringLiteral("only_baygan"));
        not_archived_ = new QCheckBox(QStringLiteral("فقط بايگاني نشده"), this);
        not_archived_->setObjectName(QStringLiteral("not_only_baygan"));
        top->addWidget(archived_);
        top->addWidget(not_archived_);
        // At most one is ticked (unless the two are independent); the list
        // follows at the next fetch.
        if (!decl_.independent_archive_boxes) {
            // Unticking the other box fires its own handler with false, which does nothing, so the
            // two do not call each other in a loop.
            connect(archived_, &QCheckBox::toggled, this, [this](bool on) {
                if (on)
                    not_archived_->setChecked(false);
            });
            connect(not_archived_, &QCheckBox::toggled, this, [this](bool on) {
                if (on)
                    archived_->setChecked(false);
            });
        }
    }
    if (decl_.action_combo) {
        auto* label = new QLabel(action_caption, this);
        label->setObjectName(QStringLiteral("Label31"));
        auto* combo = new refilling_combo(this);
        combo->setObjectName(QStringLiteral("list_aghdam"));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->before_popup = [this, combo] {
            // The entries are read again; the text shown stays.
            const QString shown = combo->currentText();
            combo->clear();
            // When the read fails the list opens empty and the typed text is still put back.
            combo->addItems(read_actions(source_.get()).value_or(QStringList()));
            combo->setEditText(shown);
        };
        // In an editable combo the line edit holds the focus while typing, so the filter watches
        // it and not the combo.
        combo->lineEdit()->installEventFilter(new action_check(this));
        action_ = combo;
        top->addWidget(label);
        top->addWidget(combo, 1);
    }
    if (decl_.calc_button) {
        auto* calc = button(this, QStringLiteral("m_calc"), QStringLiteral("محاسبه"));
        top->addWidget(calc);
        connect(calc, &QPushButton::clicked, this, [this] { fetch(); });
    }
    auto* open = button(this, QStringLiteral("sanad"), QStringLiteral("سند"));
    top->addWidget(open);
    connect(open, &QPushButton::clicked, this, [this] { open_current(); });
    top->addStretch(1);

    // The key list at the right, the letters beside it.
    auto* grids = new QHBoxLayout;
    key_grid_ = new data_grid(QStringLiteral("SSDBGrid2"), this);
    key_grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    key_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    key_grid_->set_reports_position(decl_.reports_position);
    grid_ = new data_grid(QStringLiteral("SSDBGrid1"), this);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->set_reports_position(decl_.reports_position);
    grids->addWidget(key_grid_, 1);
    grids->addWidget(grid_, 3);

    outer->addLayout(top);
    outer->addLayout(grids, 1);

    // The model's columns: the grid's, then the hidden ones the print and
    // the open button read, each named by its field.
    for (const cardex_column& c : decl_.columns)
        fields_ << c.name;
    // Skips empty names and names already present in any letter case. The grid's own columns went
    // in first without this test, so index c below decl_.columns.size() is the same column in
    // fields_, in the grid and in decl_.columns; apply_state() relies on that.
    const auto add_field = [this](const QString& f) {
        if (!f.isEmpty() && std::none_of(fields_.begin(), fields_.end(), [&](const QString& x) { return same(x, f); }))
            fields_ << f;
    };
    for (const cardex_column& c : decl_.columns) {
        add_field(c.field(true));
        add_field(c.field(false));
    }
    for (const QString& f : decl_.print_fields)
        add_field(f);
    // Carried even when no column declares it, because open_current() looks it up by this name.
    add_field(QStringLiteral("daftar_num"));

    build_key_list();

    if (source_) try {
        model_ = new store::query_model(source_->key_query(true), this);
        // No keys yet: the list stays empty until the first fetch() gives it a stream.
        model_->set_keys({});
        model_->set_page_size(decl_.page_size);
        model_->set_trimmed(true);
        model_->show_query_columns(false);
        QStringList captions;
        for (const cardex_column& c : decl_.columns)
            captions << c.caption;
        model_->set_headers(captions);
        // The incoming state's fields until a state is chosen (a screen of
        // one state never chooses one).
        page_->fields = fields_;
        // Only the field read at each place changes with the state; the model's column keeps the
        // name from fields_, so lookups by name hold in both states.
        for (int c = 0; c < int(decl_.columns.size()); ++c)
            page_->fields[c] = decl_.columns[size_t(c)].field(true);
        const cardex_source* reader = source_.get();
        // The reader shares this object instead of copying it, so a later change in apply_state()
        // reaches the next page without setting the computed columns again.
        const std::shared_ptr<page_state> state = page_;
        model_->set_computed_columns(fields_, [reader, state](const routines::record_set& page) {
            std::vector<QVariant> keys;
            keys.reserve(size_t(page.size()));
            // The key is the first selected column of the source's query.
            for (const QVariantList& r : page.rows())
                keys.push_back(r.value(0));
            return reader->rows(keys, state->fields, state->incoming);
        });
        grid_->set_source(model_);
        // The state shows and hides the columns of one state; the print's
        // columns stay hidden: a layout file decides neither.
        QList<int> screen_shown;
        // With three declared columns, of which column 1 shows in one state alone, and two further
        // fields, the list is 1, 3, 4. It has to be set before the layout is loaded further down.
        for (int c = 0; c < int(fields_.size()); ++c)
            if (c >= int(decl_.columns.size()) || decl_.columns[size_t(c)].shown_in != decl_.columns[size_t(c)].shown_out)
                screen_shown << c;
        set_screen_shown_columns(grid_, screen_shown);
        for (int c = 0; c < int(fields_.size()); ++c) {
            if (c < int(decl_.columns.size())) {
                // A width of 0 leaves the grid's default.
                if (decl_.columns[size_t(c)].twips > 0)
                    grid_->setColumnWidth(c, twips(decl_.columns[size_t(c)].twips));
            } else {
                grid_->setColumnHidden(c, true);
            }
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // Runs after the declared widths and hidden columns are set, so a first opening saves those
    // and a later one replaces them with the user's.
    load_or_write_layout(key_grid_);
    load_or_write_layout(grid_);

    // The date range at opening: empty masks when there is no letter, else
    // the earliest (rule 1) or the latest date, and the latest.
    from_->set_date_text(empty_date_text);
    to_->set_date_text(empty_date_text);
    if (source_) try {
        const cardex_span span = source_->span();
        // Any rule other than 1 puts the latest date in both boxes, so the list opens on that
        // single day.
        if (!span.latest.trimmed().isEmpty()) {
            from_->show_given_date(span.rule == 1 ? span.earliest : span.latest);
            to_->show_given_date(span.latest);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }

    // Moving between cells of one row also changes the current index; comparing the rows avoids
    // reading the same letters again.
    connect(key_grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (now.row() != before.row())
                    fetch();
            });
    // With a single key the current row cannot change, so a click on it is taken as the wish to
    // list again.
    connect(key_grid_, &QAbstractItemView::clicked, this, [this] {
        if (keys_ && keys_->rowCount() == 1)
            fetch();
    });

    // The opening state: the incoming letters of the first key row.
    if (decl_.two_states) {
        // Ticking the box fires input_clicked(), which applies the state and fetches, so the other
        // branch's two calls are not needed here.
        input_->setChecked(true);
    } else {
        apply_state();
        fetch();
    }
    resize(1100, 560);
}

cardex_screen::~cardex_screen() = default;

void cardex_screen::build_key_list()
{
    // Row r of this model and key_rows_[r] describe the same key: the model holds the trimmed
    // texts shown, key_rows_ holds every column the source returned, for request() to build the
    // key from.
    keys_ = new QStandardItemModel(0, int(decl_.key_columns.size()), key_grid_);
    for (int c = 0; c < int(decl_.key_columns.size()); ++c) {
        const cardex_key_column& k = decl_.key_columns[size_t(c)];
        keys_->setHeaderData(c, Qt::Horizontal, k.caption);
        // The print and the export read the key by its field.
        keys_->setHeaderData(c, Qt::Horizontal, k.field, Qt::UserRole);
    }
    if (source_) try {
        const routines::record_set rows = source_->keys();
        keys_->setRowCount(rows.size());
        key_rows_.clear();
        key_rows_.reserve(size_t(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            QVariantMap row;
            // Names are stored in lower case so that request() finds a field however the
            // declaration or the database spells it.
            for (const QString& name : rows.columns())
                row.insert(name.toLower(), rows.value(r, name));
            for (int c = 0; c < int(decl_.key_columns.size()); ++c)
                keys_->setData(keys_->index(r, c),
                               rows.value(r, decl_.key_columns[size_t(c)].field).toString().trimmed());
            key_rows_.push_back(std::move(row));
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    key_grid_->set_source(keys_);
    for (int c = 0; c < int(decl_.key_columns.size()); ++c)
        if (decl_.key_columns[size_t(c)].twips > 0)
            key_grid_->setColumnWidth(c, twips(decl_.key_columns[size_t(c)].twips));
    // The first key becomes current at once, so the opening fetch has a key to ask for.
    if (keys_->rowCount() > 0)
        key_grid_->setCurrentIndex(key_grid_->model()->index(0, 0));
}

bool cardex_screen::incoming() const
{
    // A screen of one state counts as incoming whatever state_in_ holds.
    return !decl_.two_states || state_in_;
}

int cardex_screen::key_row() const
{
    // Gives -1 when there are no keys, which stops fetch(). Otherwise the current row, or the
    // first when none is current, is translated from the grid's sorted order to the model's, the
    // order key_rows_ is kept in.
    if (!keys_ || keys_->rowCount() == 0)
        return -1;
    const int view_row = key_grid_->current_row();
    const int row = key_grid_->source_row(view_row < 0 ? 0 : view_row);
    return row < 0 ? 0 : row;
}

void cardex_screen::set_key_row(int row)
{
    if (!keys_ || row < 0 || row >= keys_->rowCount())
        return;
    const QModelIndex at = key_grid_->proxy() ? key_grid_->model()->index(row, 0) : QModelIndex();
    // Moving to another row fires the row-change handler, so the letters are fetched as after a
    // click; setting the row already current fetches nothing.
    key_grid_->setCurrentIndex(at);
}

cardex_request cardex_screen::request() const
{
    // Takes the boxes as they stand now. The stream is built from this copy, so later edits of the
    // boxes show at the next fetch.
    cardex_request r;
    r.incoming = incoming();
    r.from_date = from_->date_text();
    r.to_date = to_->date_text();
    if (const int row = key_row(); row >= 0) {
        const QVariantMap& values = key_rows_[size_t(row)];
        // A declared key_of builds the key from the whole row; otherwise the first key column's
        // trimmed value is the key.
        if (decl_.key_of) {
            r.key = decl_.key_of(values);
        } else if (!decl_.key_columns.empty()) {
            r.key = values.value(decl_.key_columns.front().field.toLower()).toString().trimmed();
        }
    }
    if (action_)
        r.action = action_->currentText().trimmed();
    const bool archived = archived_ && archived_->isChecked();
    const bool not_archived = not_archived_ && not_archived_->isChecked();
    // 1 asks for archived letters, 0 for those not archived and 2 comes from both ticks, which
    // takes independent boxes. With neither ticked the request keeps its default.
    if (archived && not_archived)
        r.archived = 2;
    else if (archived)
        r.archived = 1;
    else if (not_archived)
        r.archived = 0;
    return r;
}

// Passes a blank action or one that equals an entry after trimming, letter case included. The
// entries are read anew on each call, so an action added meanwhile is accepted. It runs both when
// the box is left and before each fetch.
bool cardex_screen::check_action()
{
    if (!action_)
        return true;
    const QString text = action_->currentText().trimmed();
    if (text.isEmpty())
        return true;
    const std::optional<QStringList> entries = read_actions(source_.get());
    // The failure was already reported by read_actions(), so no second message is shown; the fetch
    // is still held back.
    if (!entries)
        return false;
    for (const QString& e : *entries)
        if (e.trimmed() == text)
            return true;
    refuse_in_box(action_, naming_box(current_login().invalid_value_message, action_caption), this);
    return false;
}

// Returns false when there is no model, source or key, when the action is refused or when the
// database fails; true means the new stream is set, even if it holds no rows.
bool cardex_screen::fetch()
{
    if (!model_ || !source_ || key_row() < 0)
        return false;
    if (!check_action())
        return false;
    busy_guard busy;
    try {
        model_->set_key_stream(source_->stream(request()));
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Column 0 may be hidden by the state or the layout, so the first visible cell of the first
    // row becomes current.
    if (grid_->row_count() > 0)
        for (int c = 0; c < grid_->model()->columnCount(); ++c)
            if (!grid_->isColumnHidden(c)) {
                grid_->setCurrentIndex(grid_->model()->index(0, c));
                break;
            }
    return true;
}

// Switches the columns, the fields read and the query to the current state and leaves the list
// empty, so callers follow it with fetch(). page_ is changed before the query, so that no page of
// the new state is read with the old state's fields.
void cardex_screen::apply_state()
{
    const bool in = incoming();
    for (int c = 0; c < int(decl_.columns.size()); ++c) {
        const cardex_column& col = decl_.columns[size_t(c)];
        grid_->setColumnHidden(c, !(in ? col.shown_in : col.shown_out));
        page_->fields[c] = col.field(in);
    }
    page_->incoming = in;
    if (model_ && source_) try {
        // The list reads the state's letters.
        model_->set_query(source_->key_query(in));
        model_->set_keys({});
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void cardex_screen::input_clicked(bool ticked)
{
    // switching_ is set while this handler moves the other box, so that box's signal ends in
    // output_clicked() without starting a second switch.
    if (switching_)
        return;
    switching_ = true;
    output_->setChecked(!ticked);
    switching_ = false;
    state_in_ = ticked;
    apply_state();
    fetch();
}

void cardex_screen::output_clicked(bool ticked)
{
    if (switching_)
        return;
    // The incoming box follows, running its own click.
    input_->setChecked(!ticked);
}

void cardex_screen::set_incoming(bool in)
{
    if (!decl_.two_states)
        return;
    // setChecked() sends no signal when the box already stands as asked, so with both boxes in
    // place the last branch runs the click's work directly and the list is read again.
    if (input_->isChecked() != in)
        input_->setChecked(in);
    else if (output_->isChecked() == in)
        output_->setChecked(!in);
    else
        input_clicked(in);
}

void cardex_screen::copy_from_date()
{
    // Changes the box alone; the list follows at the next fetch.
    to_->set_date_text(from_->date_text());
}

bool cardex_screen::open_current()
{
    // Returns false without a message on an empty list, when the state has no form to open, when
    // the right is lacking or when the key is blank. A target that names no right is not checked
    // here.
    if (!model_ || grid_->row_count() == 0)
        return false;
    const cardex_open& target = incoming() ? decl_.open_in : decl_.open_out;
    if (target.form.isEmpty())
        return false;
    if (!target.right.isEmpty() && !has_right(target.right))
        return false;
    // No current row counts as the first. The grid's row is translated to the model's, since a
    // sorted grid shows the rows in another order.
    const int row = grid_->source_row(std::max(grid_->current_row(), 0));
    const int c = model_->column_of(QStringLiteral("daftar_num"));
    // Where the model has no such column, the row's own key is used.
    const QVariant key = c >= 0 ? model_->value(row, c) : model_->key(row);
    if (!key.isValid() || key.toString().trimmed().isEmpty())
        return false;
    return open_form(target.form, {{QStringLiteral("key"), key}});
}

void register_cardex(const cardex_decl& decl)
{
    // The declaration is passed by reference, not copied, so it must outlive every opening of the
    // screen.
    add_child_screen<cardex_screen>(decl.form_name, std::cref(decl));
}

} // namespace kavon::kit
