/*
 * Fills the person form's pick lists and turns what is typed or picked in them into field values.
 * An editable list is emptied and refilled around the typed text, which is read first and put back
 * last, also after a failed query. The event filter watches the code box, the pick lists and the
 * title, and decides which keys get in and when a box must be put right before it is left. Goods
 * names go through goods_list(), which refilling, lookup by full name and narrowing share.
 * Database errors are reported here, except in agent_rows, which lets them through to its caller.
 */
#include "parties/person_form.h"
#include "parties/person_screen_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QShortcut>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/widgets/boxes.h"
#include "kit/widgets/table_combo.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "kit/search/search_panel.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "database/whole_file.h"
#include "parties/code_keys.h"
#include "parties/party_settings_form.h"
#include "parties/person_collections.h"
#include "parties/person_search.h"
#include "parties/phone_tools.h"
#include "services/data/persian_date.h"
#include "services/data/pick_lists.h"
#include "services/data_root.h"
#include "services/ui/key_filters.h"
#include "services/login_state.h"
#include "services/scan/scanner.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"
namespace kavon::parties {

using namespace person_screen;
using kit::field_kind;
using kit::field_row;
using store::save_outcome;

// ------------------------------------------------------------------- lists

void person_form::fill_agents(QComboBox* box) const
{
    const QString typed = box->currentText();
    box->clear();
    box->addItem(QString());
    try {
        for (const QVariantList& r : agent_rows())
            box->addItem((cell_text(r[1]) + u' ' + cell_text(r[2]) + u' ' + cell_text(r[3])).trimmed(), r[0]);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    box->setEditText(typed);
}

// The inner join drops a visitor whose person has no card in the same company. Columns come as
// serial, family, name, laghab, and fill_agents reads them by that position.
std::vector<QVariantList> person_form::agent_rows() const
{
    return conn().rows(QStringLiteral("SELECT p.serial, p.family, p.name, p.laghab FROM sale_visitor v JOIN file_person p "
                                      "ON p.company = v.company AND p.serial = v.person WHERE v.company = ? ORDER BY "
                                      "p.serial"),
                       {state_.current_company});
}

QStringList person_form::entries(int list_code) const
{
    try {
        return lists_->use(conn(), masterdata::list_store::list_group, list_code, state_.current_company)->names();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return {};
}

QStringList person_form::index_names() const
{
    QStringList out;
    for (const QString& n : entries(72))
        out << n.trimmed();
    return out;
}

bool person_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fields()->box(QStringLiteral("mserial"))) {
        auto* code = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::MouseButtonDblClick && !machine().adding()) {
            find_serial_->clear();
            find_serial_->show();
            find_serial_->setFocus();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            // Enter, Tab and Escape carry a control character as their text, so the test for empty
            // text does not sort them out; without this one they would be stopped below as
            // non-number keys.
            const bool moves = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab
                               || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape;
            if (!typed.isEmpty() && !moves && !code->isReadOnly()) {
                // A key typed into a complete code begins a new one; only
                // number keys reach the box.
                const QString before = code_before_key(code->text(), store().code_width());
                if (before != code->text())
                    code->setText(before);
                if (!is_number_key(typed.at(0).unicode()))
                    return true;
            }
        }
    }
    if (auto* picked = qobject_cast<QComboBox*>(watched);
        picked && event->type() == QEvent::FocusOut && !picked_list_caption(picked->objectName()).isEmpty()) {
        // The combo's own list opening, or another window, does not leave it.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        const bool own_list = picked->view()->isVisible();
        const QString text = picked->currentText().trimmed();
        // findText gives -1 for an unknown name and 0 for a blank first row such as fill_agents
        // adds, so only a result above 0 is a real entry. The part list does more than test: a
        // full name typed there is picked on the way.
        const bool taken = picked == part_list_ ? take_part_list_text() : text.isEmpty() || picked->findText(text) > 0;
        if (!own_list && why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason && picked->isEnabled() && !taken)
            refuse_in_box(picked, naming_box(state_.invalid_value_message, picked_list_caption(picked->objectName())));
    }
    // Holds for natural persons only, on the card as well as in the search panel. The event itself
    // still goes on to the base screen.
    if (event->type() == QEvent::FocusOut && natural(kind_)
        && (watched == fields()->box(QStringLiteral("mlaghab")) || watched == search_panel()->box(QStringLiteral("m_laghab")))) {
        // The title's own list opening, or another window, does not leave it.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        auto* box = static_cast<QWidget*>(watched);
        if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason && box->isEnabled() && !title_fits(box))
            box->setFocus();
    }
    return record_screen::eventFilter(watched, event);
}

void person_form::build_code_box()
{
    // Beside the code: the detail accounts to take a code from, and the
    // hidden code-search box.
    QWidget* code = fields()->box(QStringLiteral("mserial"));
    auto* form = code ? qobject_cast<QFormLayout*>(code->parentWidget()->layout()) : nullptr;
    int at = -1;
    QFormLayout::ItemRole role = QFormLayout::FieldRole;
    if (form)
        form->getWidgetPosition(code, &at, &role);
    QWidget* holder = new QWidget(code->parentWidget());
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    accounts_ = new refilling_combo(holder);
    accounts_->setObjectName(QStringLiteral("mserial_list"));
    accounts_->setToolTip(QStringLiteral("نام حساب / تفصيلي"));
    accounts_->setMinimumWidth(180);
    accounts_->setEditable(true);
    accounts_->setInsertPolicy(QComboBox::NoInsert);
    accounts_->before_popup = [this] { fill_accounts(); };
    // Row 0 is the blank one. The number sits in the default data role and the name one role
    // further, as fill_accounts stores them.
    connect(accounts_, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            choose_account(accounts_->itemData(index).toString(), accounts_->itemData(index, Qt::UserRole + 1).toString());
    });
    find_serial_ = new QLineEdit(holder);
    find_serial_->setObjectName(QStringLiteral("find_serial"));
    find_serial_->setMaximumWidth(120);
    find_serial_->hide();
    // editingFinished comes on Enter and on losing focus; find_code hides the box first, so a
    // signal that arrives after that is dropped by the visibility test.
    connect(find_serial_, &QLineEdit::editingFinished, this, [this] {
        if (find_serial_->isVisible())
            find_code(find_serial_->text());
    });
    if (form && at >= 0) {
        // takeRow hands over the layout items but leaves the widgets alive, so the label is read
        // out before its item is deleted. Label and code box then go back at the same row, the
        // code now inside the holder.
        const QFormLayout::TakeRowResult taken = form->takeRow(at);
        QWidget* label = taken.labelItem ? taken.labelItem->widget() : nullptr;
        delete taken.labelItem;
        delete taken.fieldItem;
        row->addWidget(code);
        row->addWidget(accounts_);
        row->addWidget(find_serial_);
        row->addStretch(1);
        form->insertRow(at, label, holder);
    }
    code->installEventFilter(this);
}

void person_form::fill_accounts()
{
    // The detailed accounts are many: the list shows a page of those
    // matching what is typed in it.
    const QString typed = accounts_->isEditable() ? accounts_->currentText() : QString();
    accounts_->clear();
    accounts_->addItem(QString());
    try {
        const std::shared_ptr<const lookup_rows> rows =
            kit::session_lookup(conn(), state_).page(conn(), lookup_list::hasab_taf, typed);
        for (size_t i = 0; i < rows->rows.size(); ++i) {
            const QString number = rows->value(i, QStringLiteral("number")).toString().trimmed();
            const QString name = rows->value(i, QStringLiteral("name")).toString().trimmed();
            accounts_->addItem(name + QStringLiteral("  ") + number, number);
            accounts_->setItemData(accounts_->count() - 1, name, Qt::UserRole + 1);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    accounts_->setEditText(typed);
}

// Copies a detail account into the card: the number as code, the name into the name box for a
// natural person and the family box for a legal one. The number goes in as given; shape_row pads a
// new or changed code on saving.
void person_form::choose_account(const QString& number, const QString& name)
{
    field_as<QLineEdit>(QStringLiteral("mserial"))->setText(number);
    if (auto* account = field_as<kit::pick_box>(QStringLiteral("hasab_list")))
        account->set_code(number);
    field_as<QLineEdit>(natural(kind_) ? QStringLiteral("mname") : QStringLiteral("mfamily"))->setText(name);
    // setCurrentIndex does not send activated, so going back to the blank row does not run the
    // pick handler again.
    accounts_->setCurrentIndex(0);
}

// True only when show_key says so. Blank text, or the code already in the box, ends quietly; the
// store is asked first, so an unknown code gives a notice and leaves the present card alone.
bool person_form::find_code(const QString& typed)
{
    find_serial_->hide();
    const QString code = typed.trimmed();
    if (code.isEmpty() || typed == field_as<QLineEdit>(QStringLiteral("mserial"))->text())
        return false;
    bool stored = false;
    try {
        stored = store().row(code).has_value();
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (!stored) {
        record::show_notice_text(person_texts::code_not_found);
        return false;
    }
    return show_key(code);
}

goods_choice& person_form::goods_list() const { return goods_source_->use(); }

void person_form::fill_part_list(QComboBox* goods) const
{
    const QString typed = goods->currentText();
    goods->blockSignals(true);
    goods->clear();
    goods->addItem(QString());
    for (const goods_item& i : goods_list().offered_items())
        goods->addItem(i.name.trimmed(), i.number.trimmed());
    // The first item added becomes current by itself; -1 takes that back so no row counts as
    // picked. It also clears the edit text, so the typed text must follow.
    goods->setCurrentIndex(-1);
    goods->setEditText(typed);
    goods->blockSignals(false);
}

bool person_form::take_part_list_text()
{
    const QString text = part_list_->currentText().trimmed();
    if (text.isEmpty())
        return true;
    const int at = part_list_->currentIndex();
    // Editing the text can leave the current index where it was, so the row counts only while its
    // text still matches. With row 3 picked and its name then changed, the lookup by name below
    // decides.
    if (at > 0 && part_list_->itemText(at).trimmed() == text)
        return true;
    // A name typed in full names its item as a pick does.
    const goods_item* item = goods_list().by_name(text);
    if (!item)
        return false;
    // The number is copied out before the list is refilled. An item the offered list does not hold
    // gives -1 from findData, and the text is then refused.
    const QString number = item->number.trimmed();
    fill_part_list(part_list_);
    part_list_->setCurrentIndex(part_list_->findData(number));
    return part_list_->currentIndex() > 0;
}

void person_form::narrow_goods()
{
    // The name being typed, else the name cell of the current row; the
    // by-name list then drops down narrowed.
    kit::table_combo* editor = nullptr;
    for (QWidget* w = QApplication::focusWidget(); w && w != goods_; w = w->parentWidget())
        if ((editor = qobject_cast<kit::table_combo*>(w)))
            break;
    // Names are taken from column 1 only; with an editor open in another column, the current row's
    // name cell is used instead.
    if (goods_->currentColumn() != 1)
        editor = nullptr;
    const QString text = editor ? editor->currentText() : goods_->cell(goods_->currentRow(), 1);
    goods_list().narrow(text, kind_);
    if (editor) {
        editor->showPopup();
        // Set again after opening, so the typed text stands whatever the popup did to it.
        editor->setEditText(text);
    }
}

} // namespace kavon::parties
