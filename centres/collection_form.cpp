#include "centres/collection_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "centres/centre_kind.h"
#include "centres/shared_list.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/fields/declared_fields.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"

namespace kavon::centres {

using kit::field_row;
using record::ask_question;
using record::show_message;
using store::save_outcome;

namespace {

constexpr int code_column = 0;
constexpr int name_column = 1;

QString cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

QString invalid_value(const login_state& state)
{
    return state.invalid_value_message.isEmpty()
               ? QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")
               : state.invalid_value_message;
}

// The code cell drops down the shared list, read again when the register
// changed since; what is typed or picked is checked by the screen.
class code_delegate : public QStyledItemDelegate {
public:
    code_delegate(const centre_kind& kind, login_state& state, collection_form* form)
        : QStyledItemDelegate(form), kind_(kind), state_(state), form_(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new refilling_combo(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->before_popup = [this, combo] { fill(combo); };
        fill(combo);
        // What is typed stays as typed (no completion over it); the list's
        // current row follows it.
        combo->setCompleter(nullptr);
        connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this, combo] { follow(combo); });
        combo->popup_shown = [this, combo] { follow(combo); };
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        combo->setEditText(index.data(Qt::DisplayRole).toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        QString code = combo->currentText();
        // A row picked from the list shows "code  name"; its code is its data.
        if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == code)
            code = combo->currentData().toString();
        form_->set_line(index.row(), code);
    }

private:
    // Moves the list's current row to the first code that holds the typed
    // text (for projects: that begins with it), or to the first row when
    // none does; a blank text leaves it.
    void follow(QComboBox* combo) const
    {
        const QString typed = trim_blanks(combo->currentText());
        if (typed.isEmpty() || combo->count() == 0)
            return;
        const bool anywhere = kind_.use_column == QLatin1String("center");
        int at = 0;
        for (int i = 0; i < combo->count(); ++i) {
            const QString code = combo->itemData(i).toString();
            if (anywhere ? code.contains(typed) : code.startsWith(typed)) {
                at = i;
                break;
            }
        }
        combo->view()->setCurrentIndex(combo->model()->index(at, combo->modelColumn()));
    }

    void fill(QComboBox* combo) const
    {
        const QString typed = combo->currentText();
        combo->clear();
        try {
            for (const auto& [code, name] : shared_list(kit::session_connection(state_), state_, kind_))
                combo->addItem(code + QStringLiteral("  ") + name, code);
        } catch (const db_error& e) {
            report_db_error(e);
        }
        combo->setCurrentIndex(-1);
        combo->setEditText(typed);
    }

    const centre_kind& kind_;
    login_state& state_;
    collection_form* form_;
};

field_row to_row(const code_collection& c)
{
    field_row row;
    row.insert(QStringLiteral("serial"), c.serial);
    row.insert(QStringLiteral("name"), c.name);
    row.insert(QStringLiteral("attach"), c.attach);
    return row;
}

} // namespace

// The collections' rules as the record screen asks for them; the lines come
// from the screen's grid.
class collection_rules : public record::record_rules {
public:
    collection_rules(const centre_kind& kind, login_state& state) : kind_(kind), state_(state) {}

    std::vector<collection_line> lines;     // of the save under way
    std::optional<code_collection> loaded;  // as the screen loaded it

    connection& conn() { return kit::session_connection(state_); }
    centre_collections store() { return centre_collections(conn(), kind_, state_.current_company); }

    record::record_source& keys() override
    {
        return record::company_keys(keys_, conn(), texts_of_collections(kind_).form_name, QStringLiteral("serial"), state_.current_company);
    }

    std::optional<field_row> load(const QVariant& key) override
    {
        loaded = store().load(key.toInt());
        return loaded ? std::optional<field_row>(to_row(*loaded)) : std::nullopt;
    }

    save_outcome save(const field_row& row, const std::optional<field_row>& was) override
    {
        code_collection typed;
        typed.name = row.value(QStringLiteral("name")).toString();
        typed.attach = row.value(QStringLiteral("attach")).toString();
        typed.lines = lines;
        if (was && loaded)
            return store().update(typed, *loaded, kit::actor_of(state_));
        return store().create(typed, kit::actor_of(state_));
    }

    save_outcome remove(const field_row&) override
    {
        if (!loaded)
            return save_outcome::vanished();
        return store().remove(*loaded, kit::actor_of(state_));
    }

    QString delete_refusal(const QVariant& key) override { return store().delete_refusal(key.toInt()).value_or(QString()); }

    std::vector<record::list_row> list(const QStringList&) override
    {
        std::vector<record::list_row> rows;
        for (const collection_entry& e : store().list())
            rows.push_back({QVariant(e.serial), {e.name, QString::number(e.serial)}});
        return rows;
    }

private:
    const centre_kind& kind_;
    login_state& state_;
    std::unique_ptr<record::record_source> keys_;
};

record::record_screen_declaration collection_form::declaration(const centre_kind& kind)
{
    const collection_texts& t = texts_of_collections(kind);
    record::record_screen_declaration d;
    d.form_name = t.form_name;
    d.caption = t.caption;
    d.list_headers = {QStringLiteral("نام مجموعه"), QStringLiteral("كد مجموعه")};
    d.table = t.form_name;
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("mserial");
    d.right_key = QStringLiteral("MENU_AMKAN_UPDATEABLE");
    kit::field_decl serial = kit::field(QStringLiteral("mserial"), QStringLiteral("كد مجموعه"), QStringLiteral("serial"),
                                        10, kit::field_kind::code);
    serial.owned = false;
    serial.listed = 2;
    kit::field_decl name = kit::field(QStringLiteral("mname"), QStringLiteral("نام مجموعه"), QStringLiteral("name"), 30);
    name.required = true;
    name.required_message = collection_name_missing();
    name.listed = 1;
    kit::field_decl attach = kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"),
                                        1000, kit::field_kind::notes);
    d.fields = {serial, name, attach};
    return d;
}

collection_form::collection_form(const centre_kind& kind, login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(kind), access, parent), kind_(kind), state_(state),
      rules_(std::make_unique<collection_rules>(kind, state))
{
    set_child_form(this);
    const collection_texts& t = texts_of_collections(kind);
    if (auto* note = fields()->box_as<QPlainTextEdit>(QStringLiteral("mattach")))
        note->setMaximumHeight(70);
    QWidget* area = entry_fields();
    auto* outer = new QVBoxLayout(area);
    outer->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(0, 2, area);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->setHorizontalHeaderLabels({t.code_heading, t.name_heading});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setItemDelegateForColumn(code_column, new code_delegate(kind, state, this));
    outer->addWidget(grid_, 1);
    auto* fill = new QPushButton(t.fill_button, area);
    fill->setObjectName(QStringLiteral("calc_amount"));
    connect(fill, &QPushButton::clicked, this, &collection_form::fill_all);
    auto* del_row = new QPushButton(QStringLiteral("حذف رديف"), area);
    del_row->setObjectName(QStringLiteral("del_row"));
    connect(del_row, &QPushButton::clicked, this, &collection_form::delete_selected_lines);
    auto* row = new QHBoxLayout;
    row->addWidget(fill);
    row->addWidget(del_row);
    row->addStretch(1);
    outer->addLayout(row);
    if (!load_saved_grid_layout(grid_)) {
        const QString path = grid_layout_path(grid_);
        if (!path.isEmpty())
            save_grid_layout(grid_, path);
    }
}

collection_form::~collection_form() = default;

QLineEdit* collection_form::name_box() const { return field_as<QLineEdit>(QStringLiteral("mname")); }

record::record_rules& collection_form::rules() { return *rules_; }

void collection_form::ensure_empty_last_line()
{
    const int rows = grid_->rowCount();
    if (rows > 0 && cell(grid_, rows - 1, code_column).isEmpty())
        return;
    grid_->insertRow(rows);
    for (int c = 0; c < 2; ++c) {
        auto* item = new QTableWidgetItem;
        if (c == name_column)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(rows, c, item);
    }
}

void collection_form::put(int line, const QString& code, const QString& name)
{
    grid_->item(line, code_column)->setText(code);
    grid_->item(line, name_column)->setText(name);
}

bool collection_form::set_line(int line, const QString& code)
{
    if (line < 0 || line >= grid_->rowCount())
        return false;
    const QString typed = trim_blanks(code);
    if (typed.isEmpty()) {
        put(line, QString(), QString());
        lines_typed_ = true;
        return true;
    }
    std::optional<QString> name;
    try {
        name = shared_name(shared_list(rules_->conn(), state_, kind_), typed);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (!name) {
        show_message(invalid_value(state_));
        return false;
    }
    put(line, typed, *name);
    ensure_empty_last_line();
    lines_typed_ = true;
    return true;
}

void collection_form::fill_all()
{
    std::vector<std::pair<QString, QString>> list;
    try {
        list = shared_list(rules_->conn(), state_, kind_);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    if (list.empty())
        return;
    grid_->setRowCount(0);
    for (const auto& [code, name] : list) {
        ensure_empty_last_line();
        put(grid_->rowCount() - 1, code, name);
    }
    ensure_empty_last_line();
    lines_typed_ = true;
}

void collection_form::delete_selected_lines()
{
    QList<int> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty() || !ask_question(collection_delete_rows_question()))
        return;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows)
        grid_->removeRow(row);
    ensure_empty_last_line();
    lines_typed_ = true;
}

std::vector<collection_line> collection_form::typed_lines() const
{
    std::vector<collection_line> out;
    for (int row = 0; row < grid_->rowCount(); ++row)
        out.push_back({cell(grid_, row, code_column), cell(grid_, row, name_column)});
    // The empty line kept for typing is not a line of the collection.
    while (!out.empty() && trim_blanks(out.back().code).isEmpty() && trim_blanks(out.back().name).isEmpty())
        out.pop_back();
    return out;
}

void collection_form::after_show(const field_row&)
{
    grid_->setRowCount(0);
    if (const auto& loaded = rules_->loaded)
        for (const collection_line& l : loaded->lines) {
            ensure_empty_last_line();
            put(grid_->rowCount() - 1, l.code, l.name);
        }
    ensure_empty_last_line();
    lines_typed_ = false;
}

void collection_form::clear_fields()
{
    record_screen::clear_fields();
    if (!machine().adding())
        rules_->loaded.reset();
    fields()->box_as<QLineEdit>(QStringLiteral("mserial"))->setText(machine().adding() ? QString() : QStringLiteral("0"));
    grid_->setRowCount(0);
    ensure_empty_last_line();
    lines_typed_ = false;
}

void collection_form::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    grid_->setEnabled(true);
}

bool collection_form::before_save(field_row&, bool)
{
    // Leaving the cell being edited commits it.
    grid_->setCurrentIndex(QModelIndex());
    rules_->lines = typed_lines();
    return true;
}

void register_collection_forms()
{
    form_registry& r = form_registry::instance();
    r.add(QStringLiteral("center_collection"), [](const form_args& args) -> QWidget* {
        auto* form = new collection_form(centre(), current_login());
        form->set_opening_key(args.value(QStringLiteral("key")));
        return form;
    });
    r.add(QStringLiteral("projeh_collection"), [](const form_args& args) -> QWidget* {
        auto* form = new collection_form(project(), current_login());
        form->set_opening_key(args.value(QStringLiteral("key")));
        return form;
    });
}

} // namespace kavon::centres
