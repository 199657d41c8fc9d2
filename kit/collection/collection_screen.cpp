/*
 * Shows one collection with an editable grid of its members and carries it between the grid and
 * the store. A code typed in the grid goes from the delegate to set_line, which has member_of look
 * it up in the shared list and put write the line. On the record side, load keeps the collection
 * in `loaded`, after_show fills the grid from it, and before_save copies the grid into `lines`,
 * which save needs filled beforehand. The grid keeps an empty last line for typing; typed_lines
 * leaves it out of what is saved.
 */
#include "kit/collection/collection_screen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/cell_refusal.h"
#include "kit/fields/field_order.h"
#include "services/ui/messages.h"
#include "kit/record/table_record_source.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

using store::save_outcome;

namespace {

constexpr int code_column = 0;
constexpr int name_column = 1;
constexpr int kind_column = 2;

// A cell without an item reads as empty text, the same as a blank one.
QString cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}


field_row to_row(const member_collection& c)
{
    field_row row;
    row.insert(QStringLiteral("serial"), c.serial);
    row.insert(QStringLiteral("name"), c.name);
    row.insert(QStringLiteral("attach"), c.attach);
    return row;
}

} // namespace

// The code cell drops down the shared list, read again when the register
// changed since; what is typed or picked is checked by the screen.
class collection_code_delegate : public QStyledItemDelegate {
public:
    using near_rows = std::function<std::vector<collection_member>(const QString& typed)>;
    // The form is the delegate's QObject parent and so owns it; the view does not take ownership
    // of a delegate. An empty `near` means the whole list is read through `members`.
    collection_code_delegate(std::function<std::vector<collection_member>()> members,
                             collection_screen_decl::typed_match follow, collection_screen* form, near_rows near = {})
        : QStyledItemDelegate(form), members_(std::move(members)), near_(std::move(near)), follow_(follow), form_(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* combo = new refilling_combo(parent);
        cell_refusal::remember_cell(combo, index);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The rows are filled once now, so that code_in can match a listed text before the list
        // was ever opened, and again by this hook.
        combo->before_popup = [this, combo] { fill(combo); };
        fill(combo);
        if (near_) {
            // The rows are read for what is typed; the first is the one
            // the list stands on.
            combo->setCompleter(nullptr);
            // textEdited comes only from the user's typing, so the setEditText inside fill does
            // not call this handler again.
            connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this, combo] {
                fill(combo);
                if (combo->count() > 0)
                    combo->view()->setCurrentIndex(combo->model()->index(0, combo->modelColumn()));
            });
        } else {
            // What is typed stays as typed: no completion writes a listed
            // row's "code  name" over a code typed whole. The list's current
            // row follows the text where the register declares it.
            combo->setCompleter(nullptr);
            if (follow_ != collection_screen_decl::typed_match::none) {
                connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this, combo] { follow(combo); });
                // Refilling rebuilds the rows and loses the marked one, so it is looked for again
                // when the list is shown.
                combo->popup_shown = [this, combo] { follow(combo); };
            }
        }
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Only the text is set; no list row becomes current, and code_in later finds the code from
        // the text.
        static_cast<QComboBox*>(editor)->setEditText(index.data(Qt::DisplayRole).toString());
    }

    // The model is not written here: set_line does it, because one code changes the name and kind
    // cells too and may add a line.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (cell_refusal::holder_going(editor) || refusal_.was_refused(editor))
            return;
        // A refusal's message runs while the view still holds the editor.
        refusal_.check([&] { return form_->set_line(index.row(), code_in(static_cast<QComboBox*>(editor))); });
    }

protected:
    // Leaving the cell with a code the list lacks shows the message and
    // keeps the focus in the cell, the code kept.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A screen or grid being destroyed: the editor goes untaken.
        if (auto* going = qobject_cast<QWidget*>(object); going && cell_refusal::holder_going(going))
            return false;
        auto* combo = qobject_cast<QComboBox*>(object);
        if (combo && cell_refusal::cell_of(combo).isValid())
            if (const std::optional<bool> taken = refusal_.filter(combo, event, [&] {
                    const QString code = code_in(combo);
                    // A blank text passes, as set_line takes it for emptying the line. member_of
                    // shows the message itself when the code is not listed.
                    return trim_blanks(code).isEmpty() || form_->member_of(code).has_value();
                }))
                return *taken;
        // Without an answer from the refusal check the event gets the usual delegate handling,
        // which commits and closes the editor.
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // A row picked from the list shows "code  name"; its code is its data.
    static QString code_in(const QComboBox* combo)
    {
        const QString code = combo->currentText();
        // The current row is asked first, since two rows may show the same text with different
        // codes. With a row "12  Ali" whose data is "12", the text "12  Ali" gives "12"; a typed
        // "12" matches no row text and is returned as it stands.
        if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == code)
            return combo->currentData().toString();
        if (const int listed = combo->findText(code, Qt::MatchExactly); listed >= 0)
            return combo->itemData(listed).toString();
        return code;
    }

    // Moves the list's current row to the first code that holds the typed
    // text (begins with it, equals it), or to the first row when none does;
    // a blank text leaves it.
    void follow(QComboBox* combo) const
    {
        const QString typed = trim_blanks(combo->currentText());
        if (typed.isEmpty() || combo->count() == 0)
            return;
        // With the codes 3, 112, 120 and "12" typed, `contains` stops at row 1 (112), `prefix` at
        // row 2 (120), and `exact` finds none and falls back to row 0.
        const auto matches = [this, &typed](const QString& code) {
            switch (follow_) {
            case collection_screen_decl::typed_match::contains: return code.contains(typed);
            case collection_screen_decl::typed_match::prefix: return code.startsWith(typed);
            default: return code == typed;
            }
        };
        int at = 0;
        for (int i = 0; i < combo->count(); ++i) {
            if (matches(combo->itemData(i).toString())) {
                at = i;
                break;
            }
        }
        // Only the view's current row moves. Setting the combo's own index would replace the typed
        // text with the row's.
        combo->view()->setCurrentIndex(combo->model()->index(at, combo->modelColumn()));
    }

    void fill(QComboBox* combo) const
    {
        // The text is saved first because clear() empties the edit line too.
        const QString typed = combo->currentText();
        combo->clear();
        for (const collection_member& m : near_ ? near_(typed) : members_())
            combo->addItem(m.listed.isEmpty() ? m.code + QStringLiteral("  ") + m.name : m.listed, m.code);
        // Adding to an empty combo makes its first row current and writes that row's text in the
        // edit line. Dropping the current row and then restoring the text undoes both.
        combo->setCurrentIndex(-1);
        combo->setEditText(typed);
        // The list shows its rows whole, wider than the cell when it must.
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
    }

    std::function<std::vector<collection_member>()> members_;
    near_rows near_;
    collection_screen_decl::typed_match follow_;
    // Mutable because setModelData is const, yet the refusal's state has to outlast the call.
    mutable cell_refusal refusal_;
    collection_screen* form_;
};

// The collections' rules as the record screen asks for them; the lines come
// from the screen's grid.
class collection_rules : public record::record_rules {
public:
    // Both arguments are kept by reference, so they must outlive the rules; the screen passes its
    // own decl_.store, not the constructor's argument.
    collection_rules(const collection_decl& decl, login_state& state) : decl_(decl), state_(state) {}

    std::vector<collection_member> lines;    // of the save under way
    std::optional<member_collection> loaded;  // as the screen loaded it

    connection& conn() { return session_connection(state_); }
    // Made anew for each call, so it works with the company current at that moment.
    member_collections store() { return member_collections(conn(), decl_, state_.current_company); }

    record::record_source& keys() override
    {
        if (decl_.of_company)
            return record::company_keys(keys_, conn(), decl_.table, QStringLiteral("serial"), state_.current_company);
        // The source is made at the first request and kept in keys_, which owns it; callers get a
        // reference.
        if (!keys_)
            keys_ = std::make_unique<record::table_record_source>(conn(), decl_.table, QStringLiteral("serial"));
        return *keys_;
    }

    std::optional<field_row> load(const QVariant& key) override
    {
        // An absent collection also resets `loaded`, so a later update or remove cannot act on the
        // one shown before.
        loaded = store().load(key.toInt());
        return loaded ? std::optional<field_row>(to_row(*loaded)) : std::nullopt;
    }

    save_outcome save(const field_row& row, const std::optional<field_row>& was) override
    {
        member_collection typed;
        typed.name = row.value(QStringLiteral("name")).toString();
        typed.attach = row.value(QStringLiteral("attach")).toString();
        typed.lines = lines;
        // Both are needed: clear_fields leaves `loaded` in place while adding, so `loaded` alone
        // does not tell an update from a new collection.
        if (was && loaded)
            return store().update(typed, *loaded, actor_of(state_));
        return store().create(typed, actor_of(state_));
    }

    save_outcome remove(const field_row&) override
    {
        // With nothing loaded there is no earlier state to hand to the store, so the record is
        // reported as gone.
        if (!loaded)
            return save_outcome::vanished();
        return store().remove(*loaded, actor_of(state_));
    }

    QString delete_refusal(const QVariant& key) override { return store().delete_refusal(key.toInt()).value_or(QString()); }

    std::vector<record::list_row> list(const QStringList&) override
    {
        // The texts stand in the order of list_headers: name, then number. The fields' `listed`
        // values, 1 for the name and 2 for the number, follow the same order.
        return made_of(store().list(), [](const collection_entry& e) {
            return record::list_row{QVariant(e.serial), {e.name, QString::number(e.serial)}};
        });
    }

private:
    const collection_decl& decl_;
    login_state& state_;
    std::unique_ptr<record::record_source> keys_;
};

record::record_screen_declaration collection_screen_declaration(const QString& form_name, const QString& caption,
                                                                const QString& right_key)
{
    record::record_screen_declaration d;
    d.form_name = form_name;
    d.caption = caption;
    d.list_headers = {QStringLiteral("نام مجموعه"), QStringLiteral("كد مجموعه")};
    d.table = form_name;
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("mserial");
    d.right_key = right_key;
    field_decl serial = field(QStringLiteral("mserial"), QStringLiteral("كد مجموعه"), QStringLiteral("serial"), 10,
                              field_kind::code);
    // The number is not taken from the box: save() passes on only the name, remarks and lines.
    serial.owned = false;
    serial.listed = 2;
    field_decl name = field(QStringLiteral("mname"), QStringLiteral("نام مجموعه"), QStringLiteral("name"), 30);
    name.required = true;
    name.required_message = collection_name_missing();
    name.listed = 1;
    field_decl attach = field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 1000,
                              field_kind::notes);
    d.fields = {serial, name, attach};
    return d;
}

// The base takes its part of `decl` before decl_ is moved from it, and rules_ refers to
// decl_.store, so decl_ has to stay declared before rules_.
collection_screen::collection_screen(collection_screen_decl decl, login_state& state, screen_access access,
                                     QWidget* parent)
    : record_screen(decl.screen, access, parent), decl_(std::move(decl)), state_(state),
      rules_(std::make_unique<collection_rules>(decl_.store, state))
{
    set_child_form(this);
    if (auto* note = fields()->box_as<QPlainTextEdit>(QStringLiteral("mattach")))
        note->setMaximumHeight(70);
    QWidget* area = entry_fields();
    auto* outer = new QVBoxLayout(area);
    outer->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(0, 3, area);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->setHorizontalHeaderLabels({decl_.code_heading, decl_.name_heading, QStringLiteral("no_person")});
    // The hidden column is storage: put writes each member's kind there and line() reads it back
    // for the save.
    grid_->setColumnHidden(kind_column, true);
    // The name takes the width the code leaves, whatever width a saved
    // layout gives it: a stretched last section keeps a width set on it, and
    // a layout saved while the grid was wider would push the code out of view.
    grid_->horizontalHeader()->setSectionResizeMode(name_column, QHeaderView::Stretch);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    collection_code_delegate::near_rows near;
    if (decl_.listed_near)
        near = [this](const QString& typed) -> std::vector<collection_member> {
            // The delegate calls this from Qt signal handlers, which an exception must not leave.
            // A failed read is reported and gives an empty list.
            try {
                return decl_.listed_near(rules_->conn(), state_, trim_blanks(typed));
            } catch (const db_error& e) {
                report_db_error(e);
            }
            return {};
        };
    grid_->setItemDelegateForColumn(
        code_column, new collection_code_delegate([this] { return members(); }, decl_.follow_typed, this, near));
    outer->addWidget(grid_, 1);
    tools_ = new QHBoxLayout;
    if (!decl_.fill_button.isEmpty()) {
        auto* fill = new QPushButton(decl_.fill_button, area);
        fill->setObjectName(QStringLiteral("calc_amount"));
        connect(fill, &QPushButton::clicked, this, &collection_screen::fill_all);
        tools_->addWidget(fill);
    }
    auto* del_row = new QPushButton(QStringLiteral("حذف رديف"), area);
    del_row->setObjectName(QStringLiteral("del_row"));
    connect(del_row, &QPushButton::clicked, this, &collection_screen::delete_selected_lines);
    tools_->addWidget(del_row);
    if (!decl_.idle_button.isEmpty()) {
        auto* idle = new QPushButton(decl_.idle_button, area);
        idle->setObjectName(QStringLiteral("image_nameh"));
        tools_->addWidget(idle);
    }
    tools_->addStretch(1);
    outer->addLayout(tools_);
    // This comes after the columns, headings and object name are set. Without a saved layout the
    // present one is written as the first, provided the grid has a path for it.
    if (!load_saved_grid_layout(grid_)) {
        const QString path = grid_layout_path(grid_);
        if (!path.isEmpty())
            save_grid_layout(grid_, path);
    }
}

collection_screen::~collection_screen() = default;

QLineEdit* collection_screen::name_box() const { return field_as<QLineEdit>(QStringLiteral("mname")); }

record::record_rules& collection_screen::rules() { return *rules_; }

// A failed read is reported and looks like an empty list to the callers.
std::vector<collection_member> collection_screen::members() const
{
    try {
        return decl_.members(rules_->conn(), state_);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return {};
}

// An empty kind cell reads as 0.
collection_member collection_screen::line(int line) const
{
    if (line < 0 || line >= grid_->rowCount())
        return {};
    return {cell(grid_, line, code_column), cell(grid_, line, name_column), cell(grid_, line, kind_column).toInt()};
}

// Only the code cell decides whether the last line is empty. Every line is added here with all
// three items, which put relies on, since it uses them without a null check.
void collection_screen::ensure_empty_last_line()
{
    const int rows = grid_->rowCount();
    if (rows > 0 && cell(grid_, rows - 1, code_column).isEmpty())
        return;
    grid_->insertRow(rows);
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem;
        // Name and kind follow from the code, so the user can edit the code cell alone.
        if (c != code_column)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(rows, c, item);
    }
}

void collection_screen::put(int line, const collection_member& m)
{
    grid_->item(line, code_column)->setText(m.code);
    grid_->item(line, name_column)->setText(m.name);
    // A blank code leaves the kind blank too, so an emptied line shows no 0.
    grid_->item(line, kind_column)->setText(m.code.isEmpty() ? QString() : QString::number(m.kind));
}

bool collection_screen::set_line(int line, const QString& code)
{
    if (line < 0 || line >= grid_->rowCount())
        return false;
    const QString typed = trim_blanks(code);
    // Emptying keeps the row in the grid; delete_selected_lines is what takes rows out.
    if (typed.isEmpty()) {
        put(line, {});
        lines_typed_ = true;
        return true;
    }
    const std::optional<collection_member> found = member_of(typed);
    if (!found)
        return false;
    put(line, *found);
    ensure_empty_last_line();
    lines_typed_ = true;
    return true;
}

std::optional<collection_member> collection_screen::member_of(const QString& code)
{
    const QString typed = trim_blanks(code);
    // The code must be the shared list's exactly.
    if (decl_.listed_member) {
        // One indexed read replaces the search through the list. A failed read shows only its own
        // error, not the invalid-value message as well.
        std::optional<collection_member> found;
        try {
            found = decl_.listed_member(rules_->conn(), state_, typed);
        } catch (const db_error& e) {
            report_db_error(e);
            return std::nullopt;
        }
        if (!found)
            show_message(naming_box(state_.invalid_value_message, decl_.code_heading));
        return found;
    }
    // The comparison is of the whole code, and the first match in the list's order wins.
    for (const collection_member& m : members())
        if (m.code == typed)
            return m;
    show_message(naming_box(state_.invalid_value_message, decl_.code_heading));
    return std::nullopt;
}

void collection_screen::fill_all()
{
    const std::vector<collection_member> list = members();
    // An empty list, which is also what a failed read gives, leaves the lines as they are.
    if (list.empty())
        return;
    grid_->setRowCount(0);
    for (const collection_member& m : list) {
        ensure_empty_last_line();
        put(grid_->rowCount() - 1, m);
    }
    ensure_empty_last_line();
    lines_typed_ = true;
}

void collection_screen::delete_selected_lines()
{
    QList<int> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        rows << index.row();
    // The question is asked only when something is selected and the declaration wants it.
    if (rows.isEmpty() || (decl_.ask_before_removing_lines && !ask_question(collection_delete_rows_question())))
        return;
    // Rows go from the bottom up, because removing one shifts those below it. With 1 and 3
    // selected, removing 1 first would turn old row 3 into row 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows)
        grid_->removeRow(row);
    // The empty last line may have been among those removed.
    ensure_empty_last_line();
    lines_typed_ = true;
}

// Only blank lines at the end are dropped; one between filled lines stays in the result, and so do
// the order and any repeated codes.
std::vector<collection_member> collection_screen::typed_lines() const
{
    std::vector<collection_member> out;
    for (int row = 0; row < grid_->rowCount(); ++row)
        out.push_back(line(row));
    // The empty line kept for typing is not a line of the collection.
    while (!out.empty() && trim_blanks(out.back().code).isEmpty() && trim_blanks(out.back().name).isEmpty())
        out.pop_back();
    return out;
}

void collection_screen::after_show(const field_row&)
{
    grid_->setRowCount(0);
    if (const auto& loaded = rules_->loaded) {
        // Unnamed lines take their name and kind from the shared list (one
        // look-up in memory per line); a code it lacks shows unnamed, kind 0.
        // A list read as typed names each line by its own read.
        QHash<QString, collection_member> listed;
        // The shared list is read only when the lines bring no names of their own and name_of is
        // not declared.
        if (decl_.store.register_table.isEmpty() && !decl_.name_of)
            for (const collection_member& m : members())
                listed.insert(m.code, m);
        // The line is a copy, so the looked-up names do not alter `loaded`, which update later
        // receives as the stored state.
        for (collection_member l : loaded->lines) {
            if (decl_.name_of) {
                try {
                    // If this read fails, the line is still shown, with the name it was loaded
                    // with.
                    l.name = decl_.name_of(rules_->conn(), state_, l.code);
                } catch (const db_error& e) {
                    report_db_error(e);
                }
            } else if (decl_.store.register_table.isEmpty()) {
                const collection_member found = listed.value(l.code);
                l.name = found.name;
                l.kind = found.kind;
            }
            ensure_empty_last_line();
            put(grid_->rowCount() - 1, l);
        }
    }
    ensure_empty_last_line();
    // Filling the grid is not the user's input, so own_input_changed starts again from false.
    lines_typed_ = false;
}

void collection_screen::clear_fields()
{
    record_screen::clear_fields();
    // While adding, `loaded` is kept; otherwise it is dropped, as the screen then shows no
    // collection.
    if (!machine().adding())
        rules_->loaded.reset();
    // The box is used without a null check, so the declaration must hold an mserial field, as
    // collection_screen_declaration makes it.
    fields()->box_as<QLineEdit>(QStringLiteral("mserial"))->setText(machine().adding() ? QString() : QStringLiteral("0"));
    grid_->setRowCount(0);
    ensure_empty_last_line();
    lines_typed_ = false;
}

void collection_screen::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    // Set after the base's work, so the grid's own flag ends enabled for either value of `on`.
    grid_->setEnabled(true);
}

bool collection_screen::before_save(field_row&, bool)
{
    // Leaving the cell being edited commits it.
    grid_->setCurrentIndex(QModelIndex());
    // Read only after the editor was closed: a code still being typed reaches the cells through
    // setModelData and set_line, and would be missing from the lines if they were read earlier.
    rules_->lines = typed_lines();
    return true;
}

} // namespace kavon::kit
