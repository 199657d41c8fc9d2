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
            for (const company_record& c : company_register(session_connection(state_)).list())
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

} // namespace

record::record_screen_declaration company_collection_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("company_collection");
    d.caption = QStringLiteral("تعريف مجموعه شركت & امكانات");
    d.list_headers = {QStringLiteral("نام مجموعه"), QStringLiteral("كد مجموعه")};
    return d;
}

company_collection_form::company_collection_form(login_state& state, admin_access access, QWidget* parent)
    : record_screen(declaration(), parent), state_(state), access_(access)
{
    QWidget* fields = entry_fields();
    auto* outer = new QVBoxLayout(fields);
    auto* form = new QFormLayout;
    mserial = code_box(fields, 10);
    mname = text_box(fields, "mname", 30);
    mattach = remarks_box(fields, 1000);
    mattach->setMaximumHeight(80);
    form->addRow(QStringLiteral("كد مجموعه"), mserial);
    form->addRow(QStringLiteral("نام مجموعه"), mname);
    form->addRow(QStringLiteral("ملاحظات"), mattach);
    outer->addLayout(form);

    grid_ = new QTableWidget(0, 2, fields);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("كد شركت"), QStringLiteral("نام شركت")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setItemDelegateForColumn(code_column, new company_code_delegate(state_, this));
    outer->addWidget(grid_, 1);
    del_row = new QPushButton(QStringLiteral("حذف رديف"), fields);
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

    open();
}

company_collection_form::~company_collection_form() = default;

record::record_source& company_collection_form::source()
{
    if (!source_)
        source_ = std::make_unique<record::table_record_source>(
            session_connection(state_), QStringLiteral("company_collection"), QStringLiteral("serial"));
    return *source_;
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
    const std::optional<company_record> c = company_register(session_connection(state_)).load(company);
    if (!c) {
        show_message(state_.invalid_value_message);
        return false;
    }
    grid_->item(line, code_column)->setText(QString::number(company));
    grid_->item(line, name_column)->setText(c->name.trimmed());
    ensure_empty_last_line();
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
}

companies::company_collection company_collection_form::from_boxes() const
{
    company_collection c;
    c.serial = loaded_ ? loaded_->serial : 0;
    c.name = mname->text();
    c.attach = mattach->toPlainText();
    for (int row = 0; row < grid_->rowCount(); ++row)
        c.members.push_back({short(cell(grid_, row, code_column).trimmed().toInt()),
                             cell(grid_, row, name_column)});
    return c;
}

bool company_collection_form::show_record(const QVariant& key)
{
    const std::optional<company_collection> c = company_collections(session_connection(state_)).load(key.toInt());
    if (!c)
        return false;
    loaded_ = c;
    old_name_ = c->name;
    mserial->setText(QString::number(c->serial));
    mname->setText(c->name);
    mattach->setPlainText(c->attach);
    grid_->setRowCount(0);
    for (const collection_member& m : c->members) {
        ensure_empty_last_line();
        const int line = grid_->rowCount() - 1;
        grid_->item(line, code_column)->setText(QString::number(m.company));
        grid_->item(line, name_column)->setText(m.name);
    }
    ensure_empty_last_line();
    return true;
}

void company_collection_form::clear_fields()
{
    if (!machine().adding())
        loaded_.reset();
    mserial->setText(machine().adding() ? QString() : QStringLiteral("0"));
    mname->clear();
    mattach->clear();
    grid_->setRowCount(0);
    ensure_empty_last_line();
}

void company_collection_form::set_fields_enabled(bool on)
{
    mname->setEnabled(on);
    mattach->setEnabled(on);
    mserial->setEnabled(on);
    // New lines can be typed in the empty state too: "new" comes first.
    grid_->setEnabled(true);
}

void company_collection_form::prepare_new()
{
    mname->setFocus();
}

std::optional<QVariant> company_collection_form::save_record()
{
    // Leaving the line being edited commits it.
    grid_->setCurrentIndex(QModelIndex());
    if (mname->text().trimmed().isEmpty()) {
        show_message(collection_texts::name_missing);
        mname->setFocus();
        return std::nullopt;
    }
    const company_collection typed = from_boxes();
    bool any_line = false;
    for (const collection_member& m : typed.members)
        any_line = any_line || (m.company != 0 && !m.name.trimmed().isEmpty());
    if (!any_line) {
        show_message(collection_texts::no_member);
        return std::nullopt;
    }
    company_collections col(session_connection(state_));
    const bool adding = machine().adding() || !loaded_;
    const QString taken = record::texts::two_part(collection_texts::name_taken_1, collection_texts::name_taken_2);
    if ((adding || mname->text() != old_name_) && col.name_taken(mname->text(), adding ? 0 : loaded_->serial)) {
        show_message(taken);
        mname->setFocus();
        return std::nullopt;
    }
    const companies::log_actor actor = actor_of(state_);
    collection_result r;
    if (adding) {
        r = col.create(typed, actor);
    } else {
        r = col.update(typed, *loaded_, actor);
        if (r.outcome == collection_outcome::vanished) {
            if (!ask_question(record::texts::save_as_new_question))
                return std::nullopt;
            edit_machine().begin_new();
            r = col.create(typed, actor);
        } else if (r.outcome == collection_outcome::changed) {
            show_message(changed_meanwhile_text);
            display(QVariant(loaded_->serial));
            return std::nullopt;
        }
    }
    switch (r.outcome) {
    case collection_outcome::done:
        mserial->setText(QString::number(r.serial));
        return QVariant(r.serial);
    case collection_outcome::name_missing:
        show_message(collection_texts::name_missing);
        break;
    case collection_outcome::no_member:
        show_message(collection_texts::no_member);
        break;
    case collection_outcome::name_taken:
        show_message(taken);
        break;
    default:
        show_message(changed_meanwhile_text);
        break;
    }
    return std::nullopt;
}

bool company_collection_form::delete_record(const QVariant&)
{
    if (!loaded_)
        return false;
    const collection_result r = company_collections(session_connection(state_)).remove(*loaded_, actor_of(state_));
    if (r.outcome == collection_outcome::done)
        return true;
    show_message(changed_meanwhile_text);
    display(navigator().reshow(QVariant(loaded_->serial)));
    return false;
}

std::vector<record::list_row> company_collection_form::list_rows()
{
    std::vector<record::list_row> rows;
    for (const collection_entry& e : company_collections(session_connection(state_)).list())
        rows.push_back({QVariant(e.serial), {e.name, QString::number(e.serial)}});
    return rows;
}

record::record_rights company_collection_form::rights_now()
{
    const bool change = may(access_, QStringLiteral("menu_amkan_company_collection")) && may_change_tools(access_);
    return {change, change};
}

} // namespace kavon::admin
