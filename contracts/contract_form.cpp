#include "contracts/contract_form.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "contracts/contract_register.h"
#include "database/store/register_store.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/line_grid.h"
#include "kit/record/declared_rules.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_field.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::contracts {

using kit::field_kind;

namespace {

enum tab { entry = 0, goods_tab = 1, schedule_tab = 2, deductions_tab = 3 };

QString l(const char* text) { return QString::fromLatin1(text); }
QString u(const char* text) { return QString::fromUtf8(text); }

// The company's items as the goods lines pick them: code and name.
std::vector<QStringList> item_rows()
{
    login_state& state = current_login();
    connection& conn = kit::session_connection(state);
    const lookup_rows& rows = kit::session_lookup(conn, state).use(conn, lookup_list::part);
    const int code = rows.column(QStringLiteral("number"));
    const int name = rows.column(QStringLiteral("name"));
    std::vector<QStringList> out;
    out.reserve(rows.rows.size());
    for (const QVariantList& r : rows.rows)
        out.push_back({r.value(code).toString().trimmed(), r.value(name).toString().trimmed()});
    return out;
}

} // namespace

record::record_screen_declaration contract_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("gharar_sanad");
    d.caption = QStringLiteral("اسناد قراردادها & قراردادها");
    d.reg = contract_register();
    d.table = QStringLiteral("gharar_sanad");
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("m_serial");
    d.right_key = contract_rights::update;
    d.escape_closes = false;
    d.delete_question = contract_texts::remove_question;
    d.save_as_new_question = contract_texts::save_as_new;
    d.own_tabs = {u("كالا و خدمات"), u("نحوه دريافت / پرداخت مبلغ قرارداد"),
                  u("کسر قانوني بمانند بيمه و ماليات و 000")};
    d.list_headers = {u("شماره سريال"), u("شماره قرارداد"), u("تاريخ قرارداد"), u("نوع قرارداد"), u("وضعيت"),
                      u("مبلغ قرارداد")};
    d.list_columns = {l("serial"), l("number"), l("date"), l("no"), l("situation"), l("money")};

    const auto group = [](kit::field_decl f, const char* g) {
        f.group = QString::fromLatin1(g);
        return f;
    };
    kit::field_decl rasmi = kit::field(l("m_rasmi"), QString(), l("rasmi"), 0, field_kind::checks);
    rasmi.choices = {u("قرارداد رسمي"), u("قرارداد غير رسمي")};
    d.fields = {
        group(kit::field(d.key_box, u("شماره سريال"), l("serial"), 10, field_kind::code), "g_head"),
        group(kit::line_field(l("m_number"), u("شماره قرارداد"), l("number"), 20), "g_head"),
        group(kit::line_field(l("m_number_main"), u("شماره قرارداد اصلي"), l("number_main"), 50), "g_head"),
        group(rasmi, "g_head"),
        group(kit::date_field(l("m_date"), u("تاريخ قرارداد"), l("date")), "g_head"),
        group(kit::date_field(l("m_date_begin"), u("تاريخ شروع"), l("date_begin")), "g_head"),
        group(kit::date_field(l("m_date_end"), u("تاريخ خاتمه"), l("date_end")), "g_head"),
        group(kit::account_field(l("m_person"), u("طرف قرارداد"), l("person"), 10, lookup_list::file_person,
                                 {l("serial"), l("name")}),
              "g_head"),
        group(kit::text_choice_field(l("m_no"), u("نوع قرارداد"), l("no"), contract_kinds()), "g_head"),
        group(kit::text_choice_field(l("m_situation"), u("وضعيت"), l("situation"), contract_situations()), "g_head"),
        group(kit::field(l("m_money"), u("مبلغ قرارداد"), l("money"), 12, field_kind::amount), "g_money"),
        group(kit::line_field(l("m_dollar"), u("مبلغ ارز"), l("dollar"), 15), "g_money"),
        group(masterdata::base_list_field(l("m_no_dollar"), u("نوع ارز"), l("no_dollar"), 20,
                                          masterdata::list_store::list_group, 20),
              "g_money"),
        group(kit::field(l("m_dollar_change"), u("نرخ تبديل"), l("dollar_change"), 9, field_kind::amount), "g_money"),
        group(kit::line_field(l("m_takhir"), u("جريمه تاخير"), l("takhir"), 50), "g_money"),
        group(kit::line_field(l("m_payman"), u("پيمان"), l("payman"), 30), "g_money"),
        group(masterdata::base_list_field(l("m_mozoh"), u("موضوع"), l("mozoh"), 40, masterdata::list_store::list_desc,
                                          6),
              "g_money"),
        group(kit::account_field(l("m_center"), u("مركز"), l("center"), 5, lookup_list::center,
                                 {l("center_code"), l("center_name")}),
              "g_more"),
        group(kit::account_field(l("m_projeh"), u("پروژه"), l("projeh"), 5, lookup_list::projeh,
                                 {l("projeh_code"), l("projeh_name")}),
              "g_more"),
        group(kit::number_field(l("m_kavon"), u("رديف انديكاتور"), l("kavon"), 10), "g_more"),
        group(kit::text_choice_field(l("m_no_kavon"), u("نوع نامه"), l("no_kavon"),
                                     {u("وارده"), u("صادره"), u("داخلي")}),
              "g_more"),
        group(kit::field(l("m_attach"), u("ملاحظات"), l("attach"), 500, field_kind::notes), "g_more"),
    };

    using column = kit::line_grid::column;
    const QStringList item_captions{u("كد كالا"), u("نام كالا")};
    column code{l("part"), item_captions[0], 20};
    code.list = kit::line_grid::pick_list{item_captions, 0, item_rows, {{1, 1}}};
    column name{l("part_name"), item_captions[1], 40};
    name.list = kit::line_grid::pick_list{item_captions, 1, item_rows, {{0, 0}}};
    name.looked_up = true;
    column quantity{l("quantity"), u("مقدار"), 15};
    quantity.number_keys = true;
    column fee{l("fee"), u("في"), 15};
    fee.number_keys = true;
    column amount{l("amount"), u("مبلغ"), 15};
    amount.number_keys = true;
    d.fields.push_back(kit::lines_field(l("SSDBGrid_part"), QString(), contract_lines::goods,
                                        {code, name, quantity, fee, amount, column{l("explain"), u("شرح"), 50}})
                           .on_tab(goods_tab));
    column due{l("date"), u("تاريخ"), 10};
    due.date = true;
    column money{l("money"), u("مبلغ"), 15};
    money.number_keys = true;
    d.fields.push_back(kit::lines_field(l("SSDBGrid_money"), QString(), contract_lines::schedule,
                                        {due, money, column{l("attach"), u("شرح"), 100}})
                           .on_tab(schedule_tab));
    column deduction{l("name"), u("نوع كسر"), 50};
    deduction.choices = [] {
        QStringList names;
        for (const QStringList& r : masterdata::base_list_rows(masterdata::list_store::list_group, 107)())
            names << r.value(0);
        return names;
    };
    column deducted{l("money"), u("مبلغ"), 15};
    deducted.number_keys = true;
    d.fields.push_back(kit::lines_field(l("SSDBGrid_kasr"), QString(), contract_lines::deductions,
                                        {deduction, deducted, column{l("attach"), u("شرح"), 100}})
                           .on_tab(deductions_tab));
    return d;
}

contract_form::contract_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state)
{
    set_child_form(this);
    set_login(state);
    if (auto* notes = field_as<QPlainTextEdit>(l("m_attach")))
        notes->setMaximumHeight(70);
}

contract_form::~contract_form() = default;

kit::line_grid* contract_form::goods() const { return field_as<kit::line_grid>(l("SSDBGrid_part")); }
kit::line_grid* contract_form::schedule() const { return field_as<kit::line_grid>(l("SSDBGrid_money")); }
kit::line_grid* contract_form::deductions() const { return field_as<kit::line_grid>(l("SSDBGrid_kasr")); }

record::record_rights contract_form::rights_now()
{
    return {kit::may(access(), contract_rights::update), kit::may(access(), contract_rights::remove)};
}

void contract_form::prepare_new()
{
    // A new contract keeps the deductions of the one shown before.
    const std::vector<QStringList> kept = deductions() ? deductions()->lines() : std::vector<QStringList>{};
    record_screen::prepare_new();
    if (deductions())
        deductions()->set_lines(kept);
}

bool contract_form::before_save(kit::field_row& row, bool adding)
{
    auto& rules = static_cast<record::declared_rules&>(this->rules());
    store::register_store contracts = rules.store();
    const store::declared_record typed = record::to_record(row, rules.decl());
    if (std::optional<contract_refusal> r = check_contract(contracts.conn(), contracts.who().company, typed, adding)) {
        show_message(r->message);
        if (!r->focus.isEmpty())
            if (QWidget* box = field(r->focus))
                box->setFocus();
        return false;
    }
    if (!adding && loaded_row()) {
        // A quoted number stays: the use is said, and a changed number goes
        // back to the one stored; the save goes on.
        const QString shown = loaded_row()->value(QStringLiteral("number")).toString().trimmed();
        if (const std::optional<QString> use = contracts.use_of(shown)) {
            if (!use->isEmpty())
                show_message(*use);
            if (row.value(QStringLiteral("number")).toString().trimmed() != shown) {
                show_message(contract_texts::number_kept);
                row.insert(QStringLiteral("number"), shown);
                if (auto* box = field_as<QLineEdit>(QStringLiteral("m_number")))
                    box->setText(shown);
            }
        }
    }
    return record_screen::before_save(row, adding);
}

QString contract_form::delete_refusal(const QVariant& key)
{
    auto& rules = static_cast<record::declared_rules&>(this->rules());
    store::register_store contracts = rules.store();
    const std::optional<QString> why = contract_delete_refusal(contracts, key.toLongLong());
    if (!why)
        return {};
    if (*why == contract_texts::final_remove)
        return *why;
    // The use first, then the refusal.
    show_message(*why);
    return contract_texts::quoted_remove;
}

} // namespace kavon::contracts
