#include "admin/company_collection_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "admin/company_register.h"
#include "database/connection.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "kit/fields/declared_fields.h"

namespace kavon::admin {

using namespace kavon::companies;
using record::ask_question;
using record::show_message;

namespace {

constexpr int code_column = 0;
constexpr int name_column = 1;

// The code cell opens a drop-down of every company; picking one fills the
// line's code and name.
class company_code_delegate : public QStyledItemDelegate {
public:
    company_code_delegate(login_state& state, company_collection_form* form)
        : QStyledItemDelegate(form), state_(state), form_(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->addItem(QString(), 0);
        // Called from the view's event handling: a failed read leaves only the blank choice.
        try {
            for (const company_record& c : company_register(kit::session_connection(state_)).list())
                combo->addItem(QString::number(c.serial) + QStringLiteral(" - ") + c.name.trimmed(), int(c.serial));
        } catch (const db_error& e) {
            report_db_error(e);
        }
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        const int at = combo->findData(index.data(Qt::DisplayRole).toInt());
        combo->setCurrentIndex(at < 0 ? 0 : at);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        try {
            form_->set_member(index.row(), short(combo->currentData().toInt()));
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }

private:
    login_state& state_;
    company_collection_form* form_;
};

QString cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

using kit::field_row;

// A collection as the screen's row: code, name and remarks, and the member
// lines the screen types (carried beside the row).
field_row to_row(const company_collection& c)
{
    field_row row;
    row.insert(QStringLiteral("serial"), c.serial);
    row.insert(QStringLiteral("name"), c.name);
    row.insert(QStringLiteral("attach"), c.attach);
    return row;
}

// The collections' rules as the record screen asks for them; the member
// lines come from the screen's grid.
class collection_rules : public record::record_rules {
public:
    explicit collection_rules(login_state& state) : state_(state) {}

    std::vector<collection_member> members;   // of the save under way
    std::optional<company_collection> loaded; // as the screen loaded it

    record::record_source& keys() override
    {
        if (!keys_)
            keys_ = std::make_unique<record::table_record_source>(
                conn(), QStringLiteral("company_collection"), QStringLiteral("serial"));
        return *keys_;
    }

    std::optional<field_row> load(const QVariant& key) override
    {
        loaded = company_collections(conn()).load(key.toInt());
        return loaded ? std::optional<field_row>(to_row(*loaded)) : std::nullopt;
    }

    store::save_outcome save(const field_row& row, const std::optional<field_row>& was) override
    {
        company_collection typed;
        typed.serial = was && loaded ? loaded->serial : 0;
        typed.name = row.value(QStringLiteral("name")).toString();
        typed.attach = row.value(QStringLiteral("attach")).toString();
        typed.members = members;
        company_collections col(conn());
        const collection_result r = was && loaded ? col.update(typed, *loaded, kit::actor_of(state_))
                                                  : col.create(typed, kit::actor_of(state_));
        return outcome_of(r);
    }

    store::save_outcome remove(const field_row&) override
    {
        if (!loaded)
            return store::save_outcome::vanished();
        const collection_result r = company_collections(conn()).remove(*loaded, kit::actor_of(state_));
        return r.outcome == collection_outcome::done ? store::save_outcome::done(r.serial)
                                                     : store::save_outcome::changed();
    }

    connection* list_connection() override { return &conn(); }

private:
    static store::save_outcome outcome_of(const collection_result& r)
    {
        switch (r.outcome) {
        case collection_outcome::done: return store::save_outcome::done(r.serial);
        case collection_outcome::name_missing: return store::save_outcome::refused(collection_texts::name_missing);
        case collection_outcome::no_member: return store::save_outcome::refused(collection_texts::no_member);
        case collection_outcome::name_taken:
            return store::save_outcome::refused(
                record::texts::two_part(collection_texts::name_taken_1, collection_texts::name_taken_2));
        case collection_outcome::vanished: return store::save_outcome::vanished();
        default: return store::save_outcome::changed();
        }
    }
    connection& conn() { return kit::session_connection(state_); }

    login_state& state_;
    std::unique_ptr<record::record_source> keys_;
};

} // namespace

record::record_screen_declaration company_collection_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("company_collection");
    d.caption = QStringLiteral("تعريف مجموعه شركت & امكانات");
    // One row per member company: each collection listed once.
    d.list_distinct = true;
    d.table = QStringLiteral("company_collection");
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("mserial");
    d.right_key = QStringLiteral("menu_amkan_company_collection");
    d.tools_right = true;
    kit::field_decl serial = kit::field(QStringLiteral("mserial"), QStringLiteral("كد مجموعه"),
                                        QStringLiteral("serial"), 10, kit::field_kind::code);
    serial.owned = false;
    serial.listed = 2;
    kit::field_decl name = kit::field(QStringLiteral("mname"), QStringLiteral("نام مجموعه"), QStringLiteral("name"), 30);
    name.required = true;
    name.required_message = collection_texts::name_missing;
    name.listed = 1;
    kit::field_decl attach = kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"),
                                        1000, kit::field_kind::notes);
    d.fields = {serial, name, attach};
    return d;
}

company_collection_form::company_collection_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state), rules_(std::make_unique<collection_rules>(state))
{
    note()->setMaximumHeight(80);
    QWidget* fields = entry_fields();
    auto* outer = new QVBoxLayout(fields);
    outer->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(0, 2, fields);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("كد شركت"), QStringLiteral("نام شركت")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setItemDelegateForColumn(code_column, new company_code_delegate(state_, this));
    outer->addWidget(grid_, 1);
    auto* del_row = new QPushButton(QStringLiteral("حذف رديف"), fields);
    del_row->setObjectName(QStringLiteral("del_row"));
    connect(del_row, &QPushButton::clicked, this, &company_collection_form::delete_selected_lines);
    auto* row = new QHBoxLayout;
    row->addWidget(del_row);
    row->addStretch(1);
    outer->addLayout(row);
    if (!load_saved_grid_layout(grid_)) {
        const QString path = grid_layout_path(grid_);
        if (!path.isEmpty())
            save_grid_layout(grid_, path);
    }
}

company_collection_form::~company_collection_form() = default;

QLineEdit* company_collection_form::name_box() const
{
    return field_as<QLineEdit>(QStringLiteral("mname"));
}

QPlainTextEdit* company_collection_form::note() const
{
    return fields()->box_as<QPlainTextEdit>(QStringLiteral("mattach"));
}

record::record_rules& company_collection_form::rules()
{
    return *rules_;
}

void company_collection_form::ensure_empty_last_line()
{
    const int rows = grid_->rowCount();
    if (rows == 0 || !cell(grid_, rows - 1, code_column).isEmpty()) {
        grid_->insertRow(rows);
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem;
            if (c == name_column)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(rows, c, item);
        }
    }
}

bool company_collection_form::set_member(int line, short company)
{
    if (line < 0 || line >= grid_->rowCount())
        return false;
    if (company == 0) {
        grid_->item(line, code_column)->setText(QString());
        grid_->item(line, name_column)->setText(QString());
        return true;
    }
    const std::optional<company_record> c = company_register(kit::session_connection(state_)).load(company);
    if (!c) {
        show_message(state_.invalid_value_message);
        return false;
    }
    grid_->item(line, code_column)->setText(QString::number(company));
    grid_->item(line, name_column)->setText(c->name.trimmed());
    ensure_empty_last_line();
    members_typed_ = true;
    return true;
}

void company_collection_form::delete_selected_lines()
{
    QList<int> lines;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        lines << index.row();
    if (lines.isEmpty() || !ask_question(collection_texts::delete_rows_question))
        return;
    std::sort(lines.begin(), lines.end(), std::greater<>());
    for (int line : lines)
        grid_->removeRow(line);
    ensure_empty_last_line();
    members_typed_ = true;
}

std::vector<companies::collection_member> company_collection_form::typed_members() const
{
    std::vector<collection_member> members;
    for (int row = 0; row < grid_->rowCount(); ++row)
        members.push_back({short(cell(grid_, row, code_column).trimmed().toInt()), cell(grid_, row, name_column)});
    return members;
}

void company_collection_form::after_show(const kit::field_row&)
{
    const auto& loaded = static_cast<collection_rules&>(*rules_).loaded;
    grid_->setRowCount(0);
    if (loaded)
        for (const collection_member& m : loaded->members) {
            ensure_empty_last_line();
            const int line = grid_->rowCount() - 1;
            grid_->item(line, code_column)->setText(QString::number(m.company));
            grid_->item(line, name_column)->setText(m.name);
        }
    ensure_empty_last_line();
    members_typed_ = false;
}

void company_collection_form::clear_fields()
{
    record_screen::clear_fields();
    if (!machine().adding())
        static_cast<collection_rules&>(*rules_).loaded.reset();
    fields()->box_as<QLineEdit>(QStringLiteral("mserial"))->setText(machine().adding() ? QString()
                                                                                       : QStringLiteral("0"));
    grid_->setRowCount(0);
    ensure_empty_last_line();
    members_typed_ = false;
}

void company_collection_form::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    // New lines can be typed in the empty state too: "new" comes first.
    grid_->setEnabled(true);
}

bool company_collection_form::before_save(kit::field_row&, bool)
{
    // Leaving the line being edited commits it.
    grid_->setCurrentIndex(QModelIndex());
    const std::vector<collection_member> members = typed_members();
    bool any_line = false;
    for (const collection_member& m : members)
        any_line = any_line || (m.company != 0 && !m.name.trimmed().isEmpty());
    if (!any_line) {
        show_message(collection_texts::no_member);
        return false;
    }
    static_cast<collection_rules&>(*rules_).members = members;
    members_typed_ = false;
    return true;
}

} // namespace kavon::admin
