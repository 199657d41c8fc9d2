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
#include "kit/record/declared_rules.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "kit/search/search_panel.h"
#include "masterdata/lists/base_list_field.h"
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

namespace {

const person_form::pick_decl all_picks[] = {
    {"mlaghab", "عنوان", "laghab", 5, 0, 3},
    {"msex", "", "sex", 0, 0, 1},
    {"hasab_list", "تفصيلي", "hasab", -1, details_tab, 3},
    {"mtob", "نوع شخص", "tob", 0, register_tab, 3},
    {"mmatrix", "جدول پورسانت", "matrix", -2, register_tab, 3},
    {"person_sale_list", "نماينده فروش", "person_sale", -3, register_tab, 3},
};

// The card's boxes picking a name from a base list (declared fields).
const person_form::pick_decl base_picks[] = {
    {"mtabag", "طبقه بندي", "tabag", 6, details_tab, 3},
    {"martabat", "ارتباط", "artabat", 8, details_tab, 3},
    {"mshoghol", "شغل", "shoghol", 14, details_tab, 1},
    {"mfaliat", "نوع فعاليت", "faliat", 7, details_tab, 2},
    {"mbakhsh", "بخش", "bakhsh", 11, details_tab, 2},
    {"mostan", "استان", "ostan", 10, address_tab, 3},
    {"mcity", "شهر", "city", 9, address_tab, 3},
    {"mmantageh", "منطقه", "mantageh", 104, address_tab, 3},
    {"mnahiyeh", "ناحيه", "nahiyeh", 105, address_tab, 3},
};

} // namespace

namespace person_screen {

std::vector<std::pair<QString, QString>> list_columns(person_kind k)
{
    const bool n = natural(k);
    std::vector<std::pair<QString, QString>> c{
        {QStringLiteral("سريال"), QStringLiteral("serial")},
        {QStringLiteral("عنوان"), QStringLiteral("laghab")},
    };
    if (n) {
        c.push_back({QStringLiteral("نام"), QStringLiteral("name")});
        c.push_back({QStringLiteral("نام خانوادگي"), QStringLiteral("family")});
        c.push_back({QStringLiteral("طبقه"), QStringLiteral("tabag")});
        c.push_back({QStringLiteral("شغل"), QStringLiteral("shoghol")});
    } else {
        c.push_back({QStringLiteral("نام"), QStringLiteral("family")});
        c.push_back({QStringLiteral("طبقه"), QStringLiteral("tabag")});
        c.push_back({QStringLiteral("فعاليت"), QStringLiteral("faliat")});
        c.push_back({QStringLiteral("بخش"), QStringLiteral("bakhsh")});
    }
    const std::pair<const char*, const char*> rest[] = {
        {"ارتباط", "artabat"},       {"استان", "ostan"},          {"شهر", "city"},
        {"منطقه", "mantageh"},       {"ناحيه", "nahiyeh"},        {"كد پستي", "post_code"},
        {"آدرس", "address"},         {"e_mail", "e_mail"},        {"سايت", "internet"},
        {"حساب تفصيلي", "hasab"},    {"مبلغ اعتبار", "atabar"},   {"کد اقتصادي", "economy"},
        {"تلفن", "tel"},             {"توضيحات", "attach"},       {"موبايل", "mobile"},
        {"فاکس", "fax"},             {"شناسه ملي", "shenaseh"},   {"تاريخ ايجاد", "date"},
    };
    for (const auto& [caption, column] : rest)
        c.push_back({QString::fromUtf8(caption), QLatin1String(column)});
    c.push_back({n ? QStringLiteral("خارجي") : QStringLiteral("شرکت خارجي"), QStringLiteral("kharej")});
    c.push_back({QStringLiteral("فعال"), QStringLiteral("active")});
    for (int i = 1; i <= 30; ++i)
        c.push_back({QString(), QStringLiteral("shakhes%1").arg(i)});
    return c;
}


const person_form::pick_decl* pick_decls(size_t& count)
{
    count = std::size(all_picks);
    return all_picks;
}

} // namespace person_screen

QString person_form::form_name(person_kind kind)
{
    return natural(kind) ? QStringLiteral("FILE_real") : QStringLiteral("FILE_unreal");
}

record::record_screen_declaration person_form::declaration(person_kind kind)
{
    const bool n = natural(kind);
    record::record_screen_declaration d;
    d.form_name = form_name(kind);
    d.caption = n ? QStringLiteral("اشخاص حقيقي & اشخاص تجاري") : QStringLiteral("اشخاص حقوقي & اشخاص تجاري");
    d.list_grid_name = QStringLiteral("SSDBGrid3");
    for (const auto& [caption, column] : list_columns(kind))
        d.list_headers << (caption.isEmpty() ? column : caption);
    d.exit_button = true;
    // Esc does not close a party screen; deleting a legal person ends
    // without the notice a natural person's delete gives.
    d.escape_closes = false;
    d.deleted_notice = n;
    d.delete_question = person_texts::delete_question;
    d.reg = person_register(kind);
    // Picked through the card's own pick boxes, or derived by the register
    // (the other kind's columns blanked, the sort key from the name).
    d.hook_columns = {QStringLiteral("laghab"), QStringLiteral("sex"), QStringLiteral("hasab"),
                      QStringLiteral("person_sale"), QStringLiteral("matrix"), QStringLiteral("tob"),
                      QStringLiteral("char_name")};
    if (kind == person_kind::natural)
        d.hook_columns << QStringLiteral("faliat") << QStringLiteral("bakhsh") << QStringLiteral("sabat")
                       << QStringLiteral("dollat");
    else
        d.hook_columns << QStringLiteral("name") << QStringLiteral("shoghol") << QStringLiteral("person");
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("mserial");

    auto add = [&d](const char* box, const QString& caption, const char* column, int longest,
                    field_kind k = field_kind::line, int tab = 0) {
        d.fields.push_back(kit::field(QLatin1String(box), caption, QLatin1String(column), longest, k, tab));
    };
    add("mserial", QStringLiteral("كد"), "serial", 10);
    if (n) {
        add("mname", QStringLiteral("نام"), "name", 20);
        add("mfamily", QStringLiteral("فاميلي"), "family", 100);
    } else {
        add("mfamily", QStringLiteral("نام"), "family", 100);
    }
    add("mactive", QStringLiteral("فعال"), "active", 0, field_kind::check);
    add("matabar", QStringLiteral("حد اعتبار"), "atabar", 0, field_kind::amount, details_tab);
    add("matabar2", QStringLiteral("تنظيم اعتبار 2"), "atabar2", 19, field_kind::line, details_tab);
    add("matabar3", QStringLiteral("تنظيم اعتبار 3"), "atabar3", 19, field_kind::line, details_tab);
    add("matabar4", QStringLiteral("تنظيم اعتبار 4"), "atabar4", 19, field_kind::line, details_tab);
    add("matabar5", QStringLiteral("تنظيم اعتبار 5"), "atabar5", 19, field_kind::line, details_tab);
    add("matabar_date", QStringLiteral("تاريخ اعتبار"), "atabar_date", 0, field_kind::date, details_tab);
    add("meconomy", QStringLiteral("كد اقتصادي"), "economy", 100, field_kind::line, details_tab);
    add("mpost_code", QStringLiteral("كد پستي"), "post_code", 100, field_kind::line, details_tab);
    add("me_mail", QStringLiteral("ايميل"), "e_mail", 100, field_kind::line, details_tab);
    add("minternet", QStringLiteral("سايت"), "internet", 100, field_kind::line, details_tab);
    add("maddress", QStringLiteral("آدرس"), "address", 1000, field_kind::notes, address_tab);
    add("mshenaseh", n ? QStringLiteral("کد ملي") : QStringLiteral("شناسه ملي"), "shenaseh", 50, field_kind::line,
        register_tab);
    if (n)
        add("mperson", QStringLiteral("كد پرسنلي"), "person", 20, field_kind::line, register_tab);
    else
        add("msabat", QStringLiteral("شماره ثبت"), "sabat", 50, field_kind::line, register_tab);
    add("mkharej", n ? QStringLiteral("شخص خارجي ميباشد") : QStringLiteral("شرکت خارجي ميباشد"), "kharej", 0,
        field_kind::check, register_tab);
    if (!n)
        add("mdollat", QStringLiteral("شرکت دولتي ميباشد"), "dollat", 0, field_kind::check, register_tab);
    add("MFAX1", QStringLiteral("فاكس مستقيم"), "FAX1", 20, field_kind::line, register_tab);
    add("MFAX2", QStringLiteral("شماره فاكس"), "FAX2", 20, field_kind::line, register_tab);
    add("MFAX3", QStringLiteral("شماره داخلي فکس"), "FAX3", 20, field_kind::line, register_tab);
    add("MMOBILE", QStringLiteral("موبايل مستقيم"), "mobile", 20, field_kind::line, register_tab);
    add("mnagsh", QStringLiteral("کد نقش"), "nagsh", 50, field_kind::line, register_tab);
    add("mdate", QStringLiteral("تاريخ ايجاد"), "date", 0, field_kind::date, register_tab);
    add("mattach", QStringLiteral("ملاحظات"), "attach", 1000, field_kind::notes, remarks_tab);
    // The side grids of the child lines, each built where the card puts it.
    const auto names_of = [](int list) {
        return [rows = masterdata::base_list_rows(masterdata::list_store::list_group, list)] {
            QStringList out;
            for (const QStringList& r : rows())
                out << r.value(0);
            return out;
        };
    };
    using column = kit::line_grid::column;
    d.fields.push_back(kit::lines_field(QStringLiteral("SSDBGrid2"), QString(), person_lines::phones,
                                        {column{QStringLiteral("tel"), QStringLiteral("شماره"), 20, {}},
                                         column{QStringLiteral("mahal"), QStringLiteral("محل"), 40, names_of(12)}})
                           .on_tab(phones_tab));
    d.fields.push_back(kit::lines_field(QStringLiteral("SSDBGrid_shakhes"), QString(), person_lines::indices,
                                        {column{QStringLiteral("shakhes"), QStringLiteral("شاخص اشخاص"), 25, names_of(72)},
                                         column{QStringLiteral("description"), QStringLiteral("تعريف"), 50, {}}})
                           .on_tab(indices_tab));
    if (!n)
        d.fields.push_back(
            kit::lines_field(
                QStringLiteral("SSDBGrid1"), QString(), person_lines::members,
                {column{QStringLiteral("sex"), QStringLiteral("عنوان"), 5,
                        [] { return QStringList{QStringLiteral("آقاي"), QStringLiteral("خانم")}; }},
                 column{QStringLiteral("laghab"), QStringLiteral("لقب"), 20, {}},
                 column{QStringLiteral("name"), QStringLiteral("نام"), 20, {}},
                 column{QStringLiteral("family"), QStringLiteral("نام خانوادگي"), 20, {}},
                 column{QStringLiteral("samat"), QStringLiteral("سمت"), 20, names_of(13)},
                 column{QStringLiteral("inner_tel"), QStringLiteral("داخلي"), 5, {}},
                 column{QStringLiteral("tel_new"), QStringLiteral("شماره"), 50, {}}})
                .on_tab(members_tab));
    for (const pick_decl& p : base_picks)
        if (p.kinds & int(kind))
            d.fields.push_back(masterdata::base_list_field(QLatin1String(p.box), QString::fromUtf8(p.caption),
                                                           QLatin1String(p.column), 20,
                                                           masterdata::list_store::list_group, p.list_code)
                                   .on_tab(p.tab));

    using f = kit::filter_decl;
    auto filter = [&d](f::kind what, const char* box, const QString& caption, const char* column) -> f& {
        f x;
        x.what = what;
        x.box = QLatin1String(box);
        x.caption = caption;
        x.column = QLatin1String(column);
        d.search_filters.push_back(x);
        return d.search_filters.back();
    };
    filter(f::kind::equal, "m_laghab", n ? QStringLiteral("لقب") : QStringLiteral("عنوان"), "laghab");
    if (n) {
        filter(f::kind::equal, "m_sex", QStringLiteral("آقاي / خانم"), "sex");
        filter(f::kind::contains, "m_name", QStringLiteral("نام"), "name");
    }
    filter(f::kind::contains, "m_family", n ? QStringLiteral("فاميلي") : QStringLiteral("نام"), "family");
    filter(f::kind::equal, "m_tabag", QStringLiteral("طبقه بندي"), "tabag");
    if (n) {
        filter(f::kind::equal, "m_shoghol", QStringLiteral("شغل"), "shoghol");
    } else {
        filter(f::kind::equal, "m_faliat", QStringLiteral("فعاليت"), "faliat");
        filter(f::kind::equal, "m_bakhsh", QStringLiteral("بخش"), "bakhsh");
    }
    filter(f::kind::equal, "m_artabat", QStringLiteral("ارتباط"), "artabat");
    filter(f::kind::equal, "m_economy", QStringLiteral("كد اقتصادي"), "economy");
    filter(f::kind::equal, "m_post_code", QStringLiteral("كد پستي"), "post_code");
    filter(f::kind::equal, "m_e_mail", QStringLiteral("ايميل"), "e_mail");
    filter(f::kind::equal, "m_internet", QStringLiteral("سايت"), "internet");
    filter(f::kind::equal, "m_ostan", QStringLiteral("استان"), "ostan");
    filter(f::kind::equal, "m_city", QStringLiteral("شهر"), "city");
    filter(f::kind::equal, "mmantageh1", QStringLiteral("منطقه"), "mantageh");
    filter(f::kind::equal, "mnahiyeh1", QStringLiteral("ناحيه"), "nahiyeh");
    filter(f::kind::contains, "m_address", QStringLiteral("آدرس"), "address");
    filter(f::kind::contains, "m_attach", QStringLiteral("توضيحات"), "attach");
    filter(f::kind::custom, "m_tel", QStringLiteral("شماره تلفن"), "").condition = has_phone;
    if (!n)
        filter(f::kind::custom, "m_nafar", QStringLiteral("نام كاركنان"), "").condition = has_member_named;
    filter(f::kind::equal, "m_mobile", QStringLiteral("موبايل م"), "mobile");
    filter(f::kind::equal, "m_fax1", QStringLiteral("پيش شماره فاكس"), "FAX1");
    filter(f::kind::equal, "m_fax2", QStringLiteral("فاكس م"), "FAX2");
    filter(f::kind::equal, "m_shenaseh", n ? QStringLiteral("کد ملي") : QStringLiteral("شناسه ملي"), "shenaseh");
    if (!n)
        filter(f::kind::equal, "m_sabat", QStringLiteral("شماره ثبت"), "sabat");
    f dates;
    dates.what = f::kind::date_range;
    dates.box = QStringLiteral("mdate1");
    dates.to_box = QStringLiteral("mdate2");
    dates.caption = QStringLiteral("از تاريخ ايجاد");
    dates.column = QStringLiteral("date");
    d.search_filters.push_back(dates);
    auto pair = [&d](const char* first, const QString& first_caption, const char* second,
                     const QString& second_caption, const char* column, int first_value, int second_value) {
        f p;
        p.what = f::kind::check_pair;
        p.box = QLatin1String(first);
        p.caption = first_caption;
        p.second_box = QLatin1String(second);
        p.second_caption = second_caption;
        p.column = QLatin1String(column);
        p.first_value = first_value;
        p.second_value = second_value;
        d.search_filters.push_back(p);
        return &d.search_filters.back();
    };
    // "Has a fax" tests the second fax box only.
    pair("only_fax", QStringLiteral("فاكس دارد "), "notonly_fax", QStringLiteral("فاكس ندارند"), "", 1, 0)->condition =
        filled(QStringLiteral("FAX2"));
    pair("only_mail", QStringLiteral("ايميل دارد"), "notonly_mail", QStringLiteral(" ايميل ندارند"), "", 1, 0)
        ->condition = filled(QStringLiteral("e_mail"));
    pair("ONLY_MOBILE", QStringLiteral("موبايل دارد"), "notONLY_MOBILE", QStringLiteral("موبايل ندارند"), "", 1, 0)
        ->condition = filled(QStringLiteral("mobile"));
    pair("m_unactive", QStringLiteral("اشخاص فعال"), "m_active", QStringLiteral("اشخاص غير فعال"), "active", 1, 0);
    return d;
}

person_form::person_form(person_kind kind, login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(kind), access, parent), kind_(kind), codes_(codes_of(kind)), state_(state),
      lists_(std::make_unique<masterdata::base_lists>())
{
    set_child_form(this);
    maintenance_ = !natural(kind) && maintenance_tools_offered(data_root::path(), state_);
    build_card();
    build_code_box();
    build_search();
    build_list();
    build_scans();
    fill_fixed_lists();
    connect(findChild<QTabWidget*>(QStringLiteral("SSTab1")), &QTabWidget::currentChanged, this, &person_form::on_tab);
}

person_form::~person_form() = default;

connection& person_form::conn() const { return kit::session_connection(state_); }

namespace {

// The list tab shows the search result (list_rows), not the register's table.
class person_rules : public record::declared_rules {
public:
    using declared_rules::declared_rules;
    connection* list_connection() override { return nullptr; }
};

} // namespace

record::record_rules& person_form::rules()
{
    if (!rules_)
        rules_ = std::make_unique<person_rules>(
            person_register(kind_), [this] { return kit::store_login(state_, access()); });
    return *rules_;
}

person_store& person_form::store() const
{
    if (!store_ || store_conn_ != &conn()) {
        store_conn_ = &conn();
        store_ = std::make_unique<person_store>(conn(), state_, kind_);
    }
    return *store_;
}

QString person_form::loaded_code() const
{
    return loaded_row() ? loaded_row()->value(QStringLiteral("serial")).toString().trimmed() : QString();
}

QComboBox* person_form::pick(const QString& column) const
{
    if (QComboBox* own = picks_.value(column))
        return own;
    for (const pick_decl& p : base_picks)
        if (QLatin1String(p.column) == column)
            return qobject_cast<QComboBox*>(fields()->box(QLatin1String(p.box)));
    return nullptr;
}

// ------------------------------------------------------------------ showing

void person_form::after_show(const field_row& row)
{
    for (auto it = picks_.cbegin(); it != picks_.cend(); ++it) {
        QComboBox* box = it.value();
        const QString value = row.value(it.key()).toString();
        const int list = pick_lists_.value(box);
        if (list == agents_list) {
            const QString code = value.trimmed();
            box->setEditText(code.isEmpty() ? QString() : store().person_title(code));
            agent_code_->setText(code);
        } else if (list == commission_list) {
            refill(box);
            const int at = value.toInt() == 0 ? -1 : box->findText(value.trimmed() + u' ', Qt::MatchStartsWith);
            box->setEditText(at >= 0 ? box->itemText(at) : (value.toInt() == 0 ? QString() : value.trimmed()));
        } else {
            box->setEditText(value.trimmed());
        }
    }
    show_side_lines(row);
    own_changed_ = false;
}

void person_form::show_side_lines(const field_row& row)
{
    put_grid_lines(goods_, row.value(person_lines::goods), goods_cells);
    // The goods grid shows each item's name beside its code.
    for (int r = 0; r < goods_->rowCount(); ++r)
        if (const QString part = goods_->cell(r, 0).trimmed(); !part.isEmpty())
            if (const goods_item* item = goods_list().by_code(part))
                goods_->set_cell(r, 1, item->name);
    goods_->set_changed(false);
    show_signatures(row.value(person_lines::signatures).toList());

    const QString code = row.value(QStringLiteral("serial")).toString().trimmed();
    const qint64 number = code_number(code);
    files_->set_owner(&conn(), {state_.current_company, codes_.files, number});
    history_->setRowCount(0);
    for (const history_line& h : store().history(code)) {
        const int r = history_->rowCount();
        history_->insertRow(r);
        history_->setItem(r, 0, new QTableWidgetItem(h.carbar));
        history_->setItem(r, 1, new QTableWidgetItem(h.amal));
        history_->setItem(r, 2, new QTableWidgetItem(h.zaman));
    }
    if (tabs()->currentIndex() == scans_tab_) {
        pages_->set_owner(&conn(), {state_.current_company, codes_.scans, number});
        scans_of_ = number;
    }
}

void person_form::clear_fields()
{
    record_screen::clear_fields();
    if (!phones_)
        return;
    for (QComboBox* box : picks_)
        box->setEditText(QString());
    if (agent_code_)
        agent_code_->clear();
    for (kit::line_grid* g : {phones_, indices_, goods_, members_})
        if (g)
            g->clear_lines();
    history_->setRowCount(0);
    files_->set_owner(nullptr, {});
    own_changed_ = false;
}

void person_form::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    if (!phones_)
        return;
    for (QComboBox* box : picks_)
        box->setEnabled(on);
    for (kit::line_grid* g : {phones_, indices_, goods_, members_})
        if (g)
            g->setEnabled(on);
    for (kit::image_panel* p : {sign1_, sign2_})
        p->setEnabled(on);
    // A person's code is typed only for a new person or to change it.
    if (QWidget* code = field(QStringLiteral("mserial")))
        code->setEnabled(true);
}

void person_form::prepare_new()
{
    auto* code = field_as<QLineEdit>(QStringLiteral("mserial"));
    try {
        code->setText(store().next_code());
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (auto* active = field_as<QCheckBox>(QStringLiteral("mactive")))
        active->setChecked(true);
    if (QComboBox* sex = pick(QStringLiteral("sex")))
        sex->setEditText(QStringLiteral("آقاي"));
    sign1_->viewer()->clear_image();
    sign2_->viewer()->clear_image();
    sign_bytes_[0].clear();
    sign_bytes_[1].clear();
    files_->setEnabled(false);
    fields()->set_changed(false);
    own_changed_ = false;
    code->setFocus();
}

void person_form::state_changed()
{
    if (files_)
        files_->setEnabled(machine().state() == record::record_state::showing);
}

bool person_form::own_input_changed() const
{
    if (own_changed_)
        return true;
    for (kit::line_grid* g : {phones_, indices_, goods_, members_})
        if (g && g->changed())
            return true;
    return false;
}

record::record_rights person_form::rights_now()
{
    if (access().first_run)
        return {};
    const right_flags& f = current_rights().flags();
    return {f.right_file_updateable, f.right_file_deleteable};
}

bool person_form::may_change_attachments() const
{
    return access().first_run || current_rights().flags().right_file_updateable;
}

// ------------------------------------------------------------------- saving

bool person_form::before_save(field_row& row, bool)
{
    for (QComboBox* box : picks_)
        if (box->isEnabled() && !pick_valid(box)) {
            record::show_message(state_.invalid_value_message);
            box->setFocus();
            return false;
        }
    for (auto it = picks_.cbegin(); it != picks_.cend(); ++it) {
        const int list = pick_lists_.value(it.value());
        if (list == agents_list)
            row.insert(it.key(), it.value()->currentText().trimmed().isEmpty() ? QString() : agent_code_->text().trimmed());
        else
            row.insert(it.key(), it.value()->currentText().trimmed());
    }
    put_side_lines(row);
    return true;
}

void person_form::put_side_lines(field_row& row) const
{
    row.insert(person_lines::goods, grid_lines(goods_, goods_cells));
    QVariantList samples;
    for (int i = 0; i < 2; ++i)
        samples << QVariantMap{{QStringLiteral("radif"), i + 1}, {QStringLiteral("picture"), sign_bytes_[i]}};
    row.insert(person_lines::signatures, samples);
}

save_outcome person_form::save_record(bool adding)
{
    const save_outcome outcome = record_screen::save_record(adding);
    // A taken code: the box offers the next free one.
    if (outcome.what == save_outcome::kind::refused && outcome.key.isValid())
        field_as<QLineEdit>(QStringLiteral("mserial"))->setText(outcome.key.toString());
    if (outcome.what == save_outcome::kind::done) {
        own_changed_ = false;
        for (kit::line_grid* g : {phones_, indices_, goods_, members_})
            if (g)
                g->set_changed(false);
        scans_of_ = -1;
    }
    return outcome;
}

save_outcome person_form::delete_record(const QVariant& key)
{
    const save_outcome outcome = record_screen::delete_record(key);
    if (outcome.what == save_outcome::kind::done && !result_.empty())
        search();
    return outcome;
}

} // namespace kavon::parties
