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
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"

namespace kavon::items {

using kit::field_kind;
using kit::field_row;
using store::save_outcome;

namespace {

warehouse_record to_record(const field_row& row)
{
    return {row.value(QStringLiteral("serial")).toString(),        row.value(QStringLiteral("name")).toString(),
            row.value(QStringLiteral("calculate")).toString(),     row.value(QStringLiteral("calculate_sec")).toString(),
            row.value(QStringLiteral("attach")).toString(),        row.value(QStringLiteral("moein")).toString(),
            row.value(QStringLiteral("taf")).toString()};
}

field_row to_row(const warehouse_record& w)
{
    field_row row;
    row.insert(QStringLiteral("serial"), w.serial);
    row.insert(QStringLiteral("name"), w.name);
    row.insert(QStringLiteral("calculate"), w.calculate);
    row.insert(QStringLiteral("calculate_sec"), w.calculate_sec);
    row.insert(QStringLiteral("attach"), w.attach);
    row.insert(QStringLiteral("moein"), w.moein);
    row.insert(QStringLiteral("taf"), w.taf);
    return row;
}

} // namespace

class warehouse_rules : public record::record_rules {
public:
    explicit warehouse_rules(login_state& state) : state_(state) {}
    bool used_confirmed = false;

    connection& conn() { return kit::session_connection(state_); }
    warehouse_register reg() { return warehouse_register(conn(), state_.current_company); }

    record::record_source& keys() override
    {
        return record::company_keys(keys_, conn(), QStringLiteral("stock_stock"), QStringLiteral("serial"), state_.current_company);
    }

    std::optional<field_row> load(const QVariant& key) override
    {
        const std::optional<warehouse_record> w = reg().load(key.toString());
        return w ? std::optional<field_row>(to_row(*w)) : std::nullopt;
    }

    static save_outcome outcome(const warehouse_result& r)
    {
        switch (r.outcome) {
        case warehouse_result::saved: return save_outcome::done(r.serial);
        case warehouse_result::vanished: return save_outcome::vanished();
        case warehouse_result::changed: return save_outcome::changed();
        default: break;
        }
        return save_outcome::refused(r.message);
    }

    save_outcome save(const field_row& row, const std::optional<field_row>& loaded) override
    {
        const bool confirmed = used_confirmed;
        used_confirmed = false;
        return outcome(reg().save(to_record(row), loaded ? std::optional<warehouse_record>(to_record(*loaded)) : std::nullopt,
                                  confirmed, kit::actor_of(state_)));
    }

    save_outcome remove(const field_row& loaded) override
    {
        return outcome(reg().remove(to_record(loaded), kit::actor_of(state_)));
    }

    QString delete_refusal(const QVariant& key) override
    {
        const std::optional<QString> use = reg().use_of(key.toString());
        if (!use)
            return {};
        if (!use->isEmpty())
            msg_box(*use);
        return texts::stock_delete_refused;
    }

    std::vector<record::list_row> list(const QStringList&) override
    {
        std::vector<record::list_row> rows;
        for (const warehouse_record& w : reg().list())
            rows.push_back({w.serial, {w.serial, w.name, w.calculate, w.calculate_sec}});
        return rows;
    }

private:
    login_state& state_;
    std::unique_ptr<record::record_source> keys_;
};

record::record_screen_declaration warehouse_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("stock_stock");
    d.caption = QStringLiteral("فرم تعريف انبار & انبارداري ");
    d.list_grid_name = QStringLiteral("SSDBGrid1");
    d.list_headers = {QStringLiteral("كد"), QStringLiteral("نام انبار"), QStringLiteral("روش واقعي"),
                      QStringLiteral("روش برآوردي")};
    d.delete_question = texts::stock_delete_question;
    d.table = QStringLiteral("stock_stock");
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("Mserial");
    d.fields = {kit::field(QStringLiteral("Mserial"), QStringLiteral("كد انبار"), QStringLiteral("serial"), 3),
                kit::field(QStringLiteral("Mname"), QStringLiteral("نام انبار"), QStringLiteral("name"), 30),
                kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 500,
                           field_kind::notes)};
    return d;
}

warehouse_form::warehouse_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state), rules_(std::make_unique<warehouse_rules>(state))
{
    set_child_form(this);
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

record::record_rules& warehouse_form::rules() { return *rules_; }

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
        for (const QVariantList& r : rules_->conn().rows(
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
        warehouse_register reg(rules_->conn(), state_.current_company);
        moein_name_->setText(reg.account_name(4, chosen_moein_));
        taf_name_->setText(reg.account_name(5, chosen_taf_));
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

bool warehouse_form::before_save(field_row& row, bool adding)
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
    rules_->used_confirmed = false;
    if (adding || !loaded_row())
        return true;
    warehouse_register reg(rules_->conn(), state_.current_company);
    const QString loaded_serial = loaded_row()->value(QStringLiteral("serial")).toString();
    const std::optional<QString> use = reg.use_of(loaded_serial);
    if (!use)
        return true;
    if (!use->isEmpty())
        msg_box(*use, this);
    if (!record::ask_question(texts::stock_used_question))
        return false;
    rules_->used_confirmed = true;
    row.insert(QStringLiteral("serial"), loaded_serial);
    row.insert(QStringLiteral("name"), loaded_row()->value(QStringLiteral("name")));
    box(QStringLiteral("Mserial"))->setText(loaded_serial);
    box(QStringLiteral("Mname"))->setText(loaded_row()->value(QStringLiteral("name")).toString());
    return true;
}

bool warehouse_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (QLineEdit* code = box(QStringLiteral("Mserial")); watched == code && code->isEnabled())
            code->setText(warehouse_register::padded(code->text()));
        else if (watched == moein_ || watched == taf_) {
            auto* combo = static_cast<QComboBox*>(watched);
            if (!account_picked(combo))
                combo->setFocus();
        }
    }
    return record_screen::eventFilter(watched, event);
}

} // namespace kavon::items
