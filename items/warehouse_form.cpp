#include "items/warehouse_form.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "items/item_texts.h"
#include "items/warehouse_store.h"
#include "kit/fields/declared_fields.h"
#include "kit/record/declared_rules.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"

namespace kavon::items {

using kit::field_kind;
using kit::field_row;

record::record_screen_declaration warehouse_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("stock_stock");
    d.caption = QStringLiteral("فرم تعريف انبار & انبارداري ");
    d.list_grid_name = QStringLiteral("SSDBGrid1");
    d.list_headers = {QStringLiteral("كد"), QStringLiteral("نام انبار"), QStringLiteral("روش واقعي"),
                      QStringLiteral("روش برآوردي")};
    d.delete_question = texts::stock_delete_question;
    d.reg = warehouse_register();
    d.table = QStringLiteral("stock_stock");
    d.key_column = QStringLiteral("serial");
    d.list_columns = {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("calculate"),
                      QStringLiteral("calculate_sec")};
    d.key_box = QStringLiteral("Mserial");
    d.fields = {kit::field(QStringLiteral("Mserial"), QStringLiteral("كد انبار"), QStringLiteral("serial"), 3),
                kit::field(QStringLiteral("Mname"), QStringLiteral("نام انبار"), QStringLiteral("name"), 30),
                kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 500,
                           field_kind::notes)};
    return d;
}

warehouse_form::warehouse_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state)
{
    set_child_form(this);
    set_login(state);
    auto* form = new QFormLayout;
    calculate_ = new QComboBox(entry_fields());
    calculate_->setObjectName(QStringLiteral("mcalculate"));
    calculate_->addItem(QString());
    calculate_->addItems(costing_methods());
    calculate_sec_ = new QComboBox(entry_fields());
    calculate_sec_->setObjectName(QStringLiteral("mcalculate_sec"));
    calculate_sec_->addItem(QString());
    calculate_sec_->addItems(estimated_costing_methods());
    form->addRow(QStringLiteral("روش محاسبه بهاي صادره ( واقعي )"), calculate_);
    form->addRow(QStringLiteral("روش محاسبه بهاي صادره ( برآوردي )"), calculate_sec_);
    auto account_row = [&](const char* name, const QString& caption, QLabel*& label, int level) {
        auto* combo = new refilling_combo(entry_fields());
        combo->setObjectName(QLatin1String(name));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->before_popup = [this, combo, level] { fill_accounts(combo, level); };
        combo->installEventFilter(this);
        label = new QLabel(entry_fields());
        label->setObjectName(level == 4 ? QStringLiteral("moein_name") : QStringLiteral("taf_name"));
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo, label, level](int i) {
            const QString number = combo->itemData(i).toString();
            (level == 4 ? chosen_moein_ : chosen_taf_) = number;
            combo->setEditText(number);
            label->setText(combo->itemData(i, Qt::UserRole + 1).toString());
        });
        auto* row = new QHBoxLayout;
        row->addWidget(combo);
        row->addWidget(label, 1);
        form->addRow(caption, row);
        return combo;
    };
    moein_ = account_row("moein_list", QStringLiteral("حساب معين"), moein_name_, 4);
    taf_ = account_row("taf_list", QStringLiteral("تفصيلي"), taf_name_, 5);
    auto* outer = new QVBoxLayout(entry_fields());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(form);
    outer->addStretch(1);
    QLineEdit* code = box(QStringLiteral("Mserial"));
    attach_number_filter(code);
    code->installEventFilter(this);
    resize(720, 460);
}

warehouse_form::~warehouse_form() = default;

QLineEdit* warehouse_form::box(const QString& name) const { return fields()->box_as<QLineEdit>(name); }

QComboBox* warehouse_form::list(const QString& name) const
{
    for (QComboBox* c : {calculate_, calculate_sec_, moein_, taf_})
        if (c && c->objectName() == name)
            return c;
    return nullptr;
}

connection& warehouse_form::conn() { return kit::session_connection(state_); }

QString warehouse_form::delete_refusal(const QVariant& key)
{
    // Where the warehouse is used is said first, then that it stays.
    const std::optional<QString> use = static_cast<record::declared_rules&>(rules()).store().use_of(key);
    if (!use)
        return {};
    if (!use->isEmpty())
        msg_box(*use, this);
    return texts::stock_delete_refused;
}

record::record_rights warehouse_form::rights_now()
{
    if (access().first_run)
        return {};
    const right_flags& flags = current_rights().flags();
    return {flags.right_stock_updateable, flags.right_stock_deleteable};
}

void warehouse_form::fill_accounts(QComboBox* combo, int level)
{
    try {
        const QString typed = combo->currentText();
        combo->clear();
        for (const QVariantList& r : conn().rows(
                 QStringLiteral("SELECT number, name, taf_ok FROM hasab_hasab WHERE company = ? AND level_hasab = ? "
                                "ORDER BY name"),
                 {state_.current_company, level})) {
            QString text = r[0].toString().trimmed() + QStringLiteral("  ") + r[1].toString().trimmed();
            if (level == 4)
                text += QStringLiteral("  ") + (r[2].toInt() == 1 ? QStringLiteral("بله") : QStringLiteral("خير"));
            combo->addItem(text, r[0].toString().trimmed());
            combo->setItemData(combo->count() - 1, r[1].toString().trimmed(), Qt::UserRole + 1);
        }
        combo->setEditText(typed);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool warehouse_form::account_picked(QComboBox* combo)
{
    const QString text = combo->currentText().trimmed();
    const QString chosen = combo == moein_ ? chosen_moein_ : chosen_taf_;
    if (text.isEmpty() || text == chosen.trimmed())
        return true;
    msg_box(state_.invalid_value_message);
    return false;
}

void warehouse_form::after_show(const field_row& row)
{
    calculate_->setCurrentText(row.value(QStringLiteral("calculate")).toString());
    calculate_sec_->setCurrentText(row.value(QStringLiteral("calculate_sec")).toString());
    chosen_moein_ = row.value(QStringLiteral("moein")).toString().trimmed();
    chosen_taf_ = row.value(QStringLiteral("taf")).toString().trimmed();
    moein_->setEditText(chosen_moein_);
    taf_->setEditText(chosen_taf_);
    try {
        moein_name_->setText(account_name(conn(), state_.current_company, 4, chosen_moein_));
        taf_name_->setText(account_name(conn(), state_.current_company, 5, chosen_taf_));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void warehouse_form::clear_fields()
{
    record_screen::clear_fields();
    if (!calculate_)
        return;
    calculate_->setCurrentIndex(0);
    calculate_sec_->setCurrentIndex(0);
    moein_->setEditText(QString());
    taf_->setEditText(QString());
    moein_name_->clear();
    taf_name_->clear();
    chosen_moein_.clear();
    chosen_taf_.clear();
}

void warehouse_form::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    for (QComboBox* c : {calculate_, calculate_sec_, moein_, taf_})
        if (c)
            c->setEnabled(on);
}

bool warehouse_form::before_save(field_row& row, bool)
{
    for (QComboBox* c : {moein_, taf_})
        if (!account_picked(c)) {
            c->setFocus();
            return false;
        }
    row.insert(QStringLiteral("calculate"), calculate_->currentText());
    row.insert(QStringLiteral("calculate_sec"), calculate_sec_->currentText());
    row.insert(QStringLiteral("moein"), moein_->currentText().trimmed());
    row.insert(QStringLiteral("taf"), taf_->currentText().trimmed());
    return true;
}

bool warehouse_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (QLineEdit* code = box(QStringLiteral("Mserial")); watched == code && code->isEnabled())
            code->setText(padded_warehouse_code(code->text()));
        else if (watched == moein_ || watched == taf_) {
            auto* combo = static_cast<QComboBox*>(watched);
            if (!account_picked(combo))
                combo->setFocus();
        }
    }
    return record_screen::eventFilter(watched, event);
}

} // namespace kavon::items
