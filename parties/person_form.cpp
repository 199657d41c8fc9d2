#include "parties/person_form.h"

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

using kit::field_kind;
using kit::field_row;
using store::save_outcome;

namespace {

// Tabs of the declared fields that stand on the card's own pages.
constexpr int details_tab = 10;
constexpr int address_tab = 11;
constexpr int register_tab = 12;
constexpr int remarks_tab = 13;

const QString empty_date = QStringLiteral("    /  /  ");
const QString collection_name = QStringLiteral("مجموعه اشخاص نمونه");

bool natural(person_kind k) { return k == person_kind::natural; }


QString cell_text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The list grid's columns: (caption, result column).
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

// Columns the list hides when the screen opens.
const QStringList hidden_at_open{QStringLiteral("city"),   QStringLiteral("ostan"),  QStringLiteral("address"),
                                 QStringLiteral("post_code"), QStringLiteral("e_mail"), QStringLiteral("internet")};

} // namespace

// A pick box of the card: the column it fills, its caption, the base list
// its entries come from (0: fixed entries), the page it stands on.
struct person_form::pick_decl {
    const char* box;
    const char* caption;
    const char* column;
    int list_code;
    int tab;
    int kinds;   // 1 natural, 2 legal, 3 both
};

namespace {

const person_form::pick_decl* pick_decls(size_t& count);

} // namespace

// The register's rules as the record screen asks for them: keys of the
// kind in the company, the stored card, and the loaded person the save,
// the use check and the delete compare with.
class person_rules : public record::record_rules {
public:
    person_rules(person_kind kind, login_state& state) : kind_(kind), state_(state) {}

    connection& conn() { return kit::session_connection(state_); }
    person_store& store()
    {
        if (!store_ || store_conn_ != &conn()) {
            store_conn_ = &conn();
            store_ = std::make_unique<person_store>(conn(), state_, kind_);
        }
        return *store_;
    }

    record::record_source& keys() override
    {
        return record::company_keys(keys_, conn(), QStringLiteral("file_person"), QStringLiteral("serial"), state_.current_company, {{QStringLiteral("no_person"), int(kind_)}});
    }

    std::optional<field_row> load(const QVariant& key) override
    {
        card = store().card(key.toString());
        if (!card) {
            loaded = {};
            return std::nullopt;
        }
        loaded = store().loaded(card->fields);
        field_row row;
        for (int i = 0; i < card->fields.size(); ++i)
            row.insert(card->fields.columns()[i], card->fields.values()[i]);
        return row;
    }

    // The screen stores and deletes through the person store itself.
    save_outcome save(const field_row&, const std::optional<field_row>&) override { return save_outcome::refused({}); }
    save_outcome remove(const field_row&) override { return save_outcome::refused({}); }

    std::optional<person_card> card;
    loaded_person loaded;

private:
    person_kind kind_;
    login_state& state_;
    std::unique_ptr<person_store> store_;
    connection* store_conn_ = nullptr;
    std::unique_ptr<record::record_source> keys_;
};

namespace {

const person_form::pick_decl all_picks[] = {
    {"mlaghab", "عنوان", "laghab", 5, 0, 3},
    {"msex", "", "sex", 0, 0, 1},
    {"mtabag", "طبقه بندي", "tabag", 6, details_tab, 3},
    {"martabat", "ارتباط", "artabat", 8, details_tab, 3},
    {"mshoghol", "شغل", "shoghol", 14, details_tab, 1},
    {"mfaliat", "نوع فعاليت", "faliat", 7, details_tab, 2},
    {"mbakhsh", "بخش", "bakhsh", 11, details_tab, 2},
    {"hasab_list", "تفصيلي", "hasab", -1, details_tab, 3},
    {"mostan", "استان", "ostan", 10, address_tab, 3},
    {"mcity", "شهر", "city", 9, address_tab, 3},
    {"mmantageh", "منطقه", "mantageh", 104, address_tab, 3},
    {"mnahiyeh", "ناحيه", "nahiyeh", 105, address_tab, 3},
    {"mtob", "نوع شخص", "tob", 0, register_tab, 3},
    {"mmatrix", "جدول پورسانت", "matrix", -2, register_tab, 3},
    {"person_sale_list", "نماينده فروش", "person_sale", -3, register_tab, 3},
};

const person_form::pick_decl* pick_decls(size_t& count)
{
    count = std::size(all_picks);
    return all_picks;
}

// Entries of the fixed lists and of lists read from other tables.
constexpr int accounts_list = -1;
constexpr int commission_list = -2;
constexpr int agents_list = -3;

} // namespace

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
    d.delete_question = person_texts::delete_question;
    d.table = QStringLiteral("file_person");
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

    using f = kit::filter_decl;
    auto filter = [&d](f::kind what, const char* box, const QString& caption, const char* column) {
        f x;
        x.what = what;
        x.box = QLatin1String(box);
        x.caption = caption;
        x.column = QLatin1String(column);
        d.search_filters.push_back(x);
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
    filter(f::kind::equal, "m_tel", QStringLiteral("شماره تلفن"), "@tel");
    if (!n)
        filter(f::kind::equal, "m_nafar", QStringLiteral("نام كاركنان"), "@member");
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
    };
    pair("only_fax", QStringLiteral("فاكس دارد "), "notonly_fax", QStringLiteral("فاكس ندارند"), "@fax", 1, 0);
    pair("only_mail", QStringLiteral("ايميل دارد"), "notonly_mail", QStringLiteral(" ايميل ندارند"), "@mail", 1, 0);
    pair("ONLY_MOBILE", QStringLiteral("موبايل دارد"), "notONLY_MOBILE", QStringLiteral("موبايل ندارند"), "@mobile", 1,
         0);
    pair("m_unactive", QStringLiteral("اشخاص فعال"), "m_active", QStringLiteral("اشخاص غير فعال"), "@active", 1, 0);
    return d;
}

person_form::person_form(person_kind kind, login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(kind), access, parent), kind_(kind), codes_(codes_of(kind)), state_(state),
      rules_(std::make_unique<person_rules>(kind, state)), lists_(std::make_unique<masterdata::base_lists>())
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

connection& person_form::conn() const { return rules_->conn(); }
person_store& person_form::store() const { return rules_->store(); }
record::record_rules& person_form::rules() { return *rules_; }

QComboBox* person_form::pick(const QString& column) const { return picks_.value(column); }

// ------------------------------------------------------------------ building

refilling_combo* person_form::make_pick(const pick_decl& d, QWidget* parent)
{
    auto* box = new refilling_combo(parent);
    box->setObjectName(QLatin1String(d.box));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(160);
    box->before_popup = [this, box] { refill(box); };
    box->installEventFilter(this);
    connect(box, &QComboBox::editTextChanged, this, [this] { own_changed_ = true; });
    picks_.insert(QLatin1String(d.column), box);
    pick_lists_.insert(box, d.list_code);
    return box;
}

QWidget* person_form::page_of(int tab, QWidget* extra)
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* declared = new QWidget(page);
    fields()->build(declared, tab);
    row->addWidget(declared, 1);
    auto* picks = new QWidget(page);
    auto* form = new QFormLayout(picks);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size_t count = 0;
    const pick_decl* decls = pick_decls(count);
    for (size_t i = 0; i < count; ++i) {
        const pick_decl& d = decls[i];
        if (d.tab != tab || !(d.kinds & int(kind_)) || (tab == 0))
            continue;
        QComboBox* box = make_pick(d, picks);
        if (QLatin1String(d.column) == QLatin1String("person_sale")) {
            agent_code_ = new QLineEdit(picks);
            agent_code_->setObjectName(QStringLiteral("mperson_code_sale"));
            agent_code_->setReadOnly(true);
            agent_code_->setMaximumWidth(90);
            auto* line = new QHBoxLayout;
            line->addWidget(box, 1);
            line->addWidget(agent_code_);
            form->addRow(QString::fromUtf8(d.caption), line);
            connect(box, &QComboBox::currentIndexChanged, this, [this, box](int i) {
                agent_code_->setText(i > 0 ? box->itemData(i).toString() : QString());
            });
            connect(box, &QComboBox::editTextChanged, this, [this](const QString& t) {
                if (t.trimmed().isEmpty())
                    agent_code_->clear();
            });
            continue;
        }
        form->addRow(QString::fromUtf8(d.caption), box);
    }
    if (extra)
        form->addRow(extra);
    row->addWidget(picks, 1);
    return page;
}

void person_form::build_card()
{
    // Identity: the title and (natural persons) the form of address beside
    // the declared code and names.
    auto* identity = new QHBoxLayout;
    size_t count = 0;
    const pick_decl* decls = pick_decls(count);
    for (size_t i = 0; i < count; ++i) {
        const pick_decl& d = decls[i];
        if (d.tab != 0 || !(d.kinds & int(kind_)))
            continue;
        if (*d.caption)
            identity->addWidget(new QLabel(QString::fromUtf8(d.caption), entry_fields()));
        identity->addWidget(make_pick(d, entry_fields()));
    }
    identity->addStretch(1);
    auto* outer = new QVBoxLayout(entry_fields());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(identity);

    card_pages_ = new QTabWidget(entry_fields());
    card_pages_->setObjectName(QStringLiteral("SSTab2"));
    outer->addWidget(card_pages_, 1);

    // Particulars: details and address with the phones grid.
    auto* particulars = new QWidget;
    auto* pl = new QHBoxLayout(particulars);
    auto* details = page_of(details_tab, nullptr);
    details->setObjectName(QStringLiteral("Frame3"));
    pl->addWidget(details);
    phones_ = new kit::line_grid(QStringLiteral("SSDBGrid2"),
                                 {{QStringLiteral("col1"), QStringLiteral("شماره"), 20, {}},
                                  {QStringLiteral("col2"), QStringLiteral("محل"), 40, [this] { return entries(12); }}});
    phones_->setMinimumHeight(100);
    phones_->setMaximumHeight(160);
    // The maintenance tools stand in two rows under the phones grid, their
    // work list.
    QWidget* phones_area = phones_;
    if (maintenance_) {
        auto* area = new QWidget;
        auto* column = new QVBoxLayout(area);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(phones_);
        auto* tools = new QHBoxLayout;
        auto* exports = new QHBoxLayout;
        auto* input = new QPushButton(QStringLiteral("ورودي بصورت App.Path + \"\\tel.txt\""), area);
        input->setObjectName(QStringLiteral("input_text"));
        connect(input, &QPushButton::clicked, this, [this] { read_tel_file(); });
        auto* del = new QPushButton(QStringLiteral("حذف"), area);
        del->setObjectName(QStringLiteral("del"));
        auto* number = new QLineEdit(area);
        number->setObjectName(QStringLiteral("Text1"));
        number->hide();
        connect(del, &QPushButton::clicked, this, [number] {
            number->show();
            number->setFocus();
        });
        connect(number, &QLineEdit::editingFinished, this, [this, number] {
            if (!number->isVisible())
                return;
            number->hide();
            delete_number_everywhere(number->text());
        });
        auto* xml = new QPushButton(QStringLiteral("خروجي XML"), area);
        xml->setObjectName(QStringLiteral("xml"));
        connect(xml, &QPushButton::clicked, this, [this] { export_fax_list(); });
        auto* winfax = new QPushButton(QStringLiteral("خروجي winfax"), area);
        winfax->setObjectName(QStringLiteral("win_fax"));
        connect(winfax, &QPushButton::clicked, this, [this] { export_winfax(); });
        exports->addWidget(winfax);
        exports->addWidget(xml);
        exports->addStretch(1);
        tools->addWidget(input);
        tools->addWidget(del);
        tools->addWidget(number);
        tools->addStretch(1);
        column->addLayout(exports);
        column->addLayout(tools);
        column->addStretch(1);
        phones_area = area;
    }
    auto* address = page_of(address_tab, phones_area);
    address->setObjectName(QStringLiteral("Frame2"));
    pl->addWidget(address);
    card_pages_->addTab(particulars, QStringLiteral("مشخصات"));

    // Supplementary: indices with the registration fields, staff, goods,
    // attached files, history; the remarks beside them.
    auto* supplementary = new QWidget;
    auto* sl = new QVBoxLayout(supplementary);
    inner_pages_ = new QTabWidget(supplementary);
    inner_pages_->setObjectName(QStringLiteral("SSTab3"));
    sl->addWidget(inner_pages_, 1);
    auto* remarks = new QWidget(supplementary);
    remarks->setObjectName(QStringLiteral("Frame4"));
    fields()->build(remarks, remarks_tab);
    for (const char* notes : {"mattach", "maddress"})
        if (QWidget* box = fields()->box(QLatin1String(notes)))
            box->setMaximumHeight(60);
    sl->addWidget(remarks);

    indices_ = new kit::line_grid(QStringLiteral("SSDBGrid_shakhes"),
                                  {{QStringLiteral("shakhes"), QStringLiteral("شاخص اشخاص"), 25, [this] { return index_names(); }},
                                   {QStringLiteral("desc"), QStringLiteral("تعريف"), 50, {}}});
    auto* index_page = page_of(register_tab, nullptr);
    static_cast<QHBoxLayout*>(index_page->layout())->insertWidget(0, indices_, 1);
    inner_pages_->addTab(index_page, QStringLiteral("شاخص اشخاص"));
    if (!natural(kind_)) {
        members_ = new kit::line_grid(
            QStringLiteral("SSDBGrid1"),
            {{QStringLiteral("onvan"), QStringLiteral("عنوان"), 5, [] { return QStringList{QStringLiteral("آقاي"), QStringLiteral("خانم")}; }},
             {QStringLiteral("laghab"), QStringLiteral("لقب"), 20, {}},
             {QStringLiteral("name"), QStringLiteral("نام"), 20, {}},
             {QStringLiteral("family"), QStringLiteral("نام خانوادگي"), 20, {}},
             {QStringLiteral("samat"), QStringLiteral("سمت"), 20, [this] { return entries(13); }},
             {QStringLiteral("inner"), QStringLiteral("داخلي"), 5, {}},
             {QStringLiteral("number"), QStringLiteral("شماره"), 50, {}}});
        inner_pages_->addTab(members_, QStringLiteral("مشخصات كاركنان"));
    }
    // The goods: a code or a name typed or picked names the item; F9 in
    // the grid narrows the drop-down by name to the typed name.
    goods_ = new kit::line_grid(QStringLiteral("SSDBGrid_part"),
                                {{QStringLiteral("part"), QStringLiteral("كد كالا"), 20, [this] { return goods_list().codes(kind_); }},
                                 {QStringLiteral("part_name"), QStringLiteral("نام كالا"), 40, [this] { return goods_list().names(); }},
                                 {QStringLiteral("fee"), QStringLiteral("في"), 12, {}},
                                 {QStringLiteral("desc"), QStringLiteral("توضيحات"), 100, {}}});
    goods_->accept_cell = [this](int row, int column, QString& text) { return accept_goods_cell(row, column, text); };
    auto* narrow = new QShortcut(QKeySequence(Qt::Key_F9), goods_);
    narrow->setContext(Qt::WidgetWithChildrenShortcut);
    connect(narrow, &QShortcut::activated, this, &person_form::narrow_goods);
    inner_pages_->addTab(goods_, QStringLiteral("محصولات"));
    files_ = new kit::file_grid(QStringLiteral("SSDBGrid10"));
    files_->set_seek_enabled(natural(kind_));
    files_->set_change_right([this] { return may_change_attachments(); });
    inner_pages_->addTab(files_, QStringLiteral("ضمائم"));
    history_ = new QTableWidget(0, 3);
    history_->setObjectName(QStringLiteral("history"));
    history_->setHorizontalHeaderLabels({QStringLiteral("نام کاربر"), QStringLiteral("نوع عمل"), QStringLiteral("تاريخ / زمان")});
    history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    history_->horizontalHeader()->setStretchLastSection(true);
    inner_pages_->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    card_pages_->addTab(supplementary, QStringLiteral("تکميلي"));

    // Signatures: two samples, loaded when the page is opened.
    auto* signatures = new QWidget;
    auto* gl = new QHBoxLayout(signatures);
    sign1_ = new kit::image_panel({QStringLiteral("ImgEdit1"), QString()}, signatures);
    sign2_ = new kit::image_panel({QStringLiteral("ImgEdit2"), QStringLiteral("1")}, signatures);
    gl->addWidget(sign1_);
    gl->addWidget(sign2_);
    for (int i = 0; i < 2; ++i) {
        kit::image_panel* p = i == 0 ? sign1_ : sign2_;
        connect(p, &kit::image_panel::image_changed, this, [this, p, i] {
            sign_bytes_[i] = p->viewer()->has_image() ? page_bytes(p->viewer()->image()) : QByteArray();
            own_changed_ = true;
        });
    }
    card_pages_->addTab(signatures, QStringLiteral("امضاهاي مجاز"));
    connect(card_pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 2 && !signatures_loaded_ && machine().state() == record::record_state::showing)
            load_signatures();
    });

    for (kit::line_grid* g : {phones_, indices_, goods_, members_})
        if (g)
            g->setEnabled(false);
}

void person_form::build_search()
{
    kit::search_panel* panel = search_panel();
    QWidget* page = panel->parentWidget();
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // The picked filters the panel's boxes cannot hold: collection, agent,
    // goods, two index criteria; and the print comment.
    auto* more = new QFormLayout;
    auto combo = [this, page](const char* name) {
        auto* box = new refilling_combo(page);
        box->setObjectName(QLatin1String(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(200);
        return box;
    };
    auto* collections = combo("file_mix_list");
    collections->before_popup = [this, collections] {
        const QString typed = collections->currentText();
        collections->clear();
        collections->addItem(QString());
        for (const QVariantList& r : conn().rows(QStringLiteral("SELECT DISTINCT serial, name FROM file_collection WHERE "
                                                                "company = ? ORDER BY serial"),
                                                 {state_.current_company}))
            collections->addItem(r[1].toString().trimmed(), r[0]);
        collections->setEditText(typed);
    };
    more->addRow(QStringLiteral("مجموع اشخاص"), collections);
    auto* agents = combo("person_sale_list1");
    agents->before_popup = [this, agents] { fill_agents(agents); };
    more->addRow(QStringLiteral("نماينده فروش"), agents);
    // The goods combo shares the goods grid's list by name, with its
    // narrowing: F9 narrows it to the names holding each typed word (or
    // ends the narrowing on a blank text), closing the list ends it.
    auto* goods = combo("part_list");
    part_list_ = goods;
    goods->before_popup = [this, goods] { fill_part_list(goods); };
    goods->popup_hidden = [this] { goods_list().clear_narrowing(); };
    auto* narrow = new QShortcut(QKeySequence(Qt::Key_F9), goods);
    narrow->setContext(Qt::WidgetWithChildrenShortcut);
    connect(narrow, &QShortcut::activated, goods, [this, goods] {
        const QString text = goods->currentText().trimmed();
        if (text.isEmpty())
            goods_list().clear_narrowing();
        else
            goods_list().narrow(text, person_kind::natural);
        fill_part_list(goods);
        goods->showPopup();
    });
    goods->installEventFilter(this);
    more->addRow(QStringLiteral("محصول"), goods);
    for (int c = 1; c <= 2; ++c) {
        auto* name = combo(c == 1 ? "mshakhes1" : "mshakhes2");
        name->before_popup = [this, name] {
            const QString typed = name->currentText();
            name->clear();
            name->addItem(QString());
            name->addItems(index_names());
            name->setEditText(typed);
        };
        auto* low = new QLineEdit(page);
        low->setObjectName(QStringLiteral("m_shakhes%1").arg(2 * c - 1));
        auto* high = new QLineEdit(page);
        high->setObjectName(QStringLiteral("m_shakhes%1").arg(2 * c));
        auto* copy = new QPushButton(QStringLiteral("تا"), page);
        copy->setObjectName(natural(kind_) ? QStringLiteral("SSCommand%1").arg(6 + c)
                                           : QStringLiteral("SSCommand%1").arg(c == 1 ? 11 : 10));
        copy->setAutoDefault(false);
        connect(copy, &QPushButton::clicked, this, [low, high] { high->setText(low->text()); });
        auto* line = new QHBoxLayout;
        line->addWidget(name, 1);
        line->addWidget(low);
        line->addWidget(copy);
        line->addWidget(high);
        more->addRow(QStringLiteral("شاخص %1").arg(c), line);
    }
    auto* comment = new QLineEdit(page);
    comment->setObjectName(QStringLiteral("comment"));
    more->addRow(QStringLiteral("توضيحات"), comment);
    layout->insertLayout(1, more);

    // The panel's search button is "محاسبه"; beside it the clear button and
    // the collection button.
    if (auto* find = page->findChild<QPushButton*>(QStringLiteral("m_search"))) {
        find->setObjectName(QStringLiteral("m_calc"));
        find->setText(QStringLiteral("محاسبه"));
        auto* row = static_cast<QHBoxLayout*>(find->parentWidget()->layout()->itemAt(2)->layout());
        auto* undo = new QPushButton(QStringLiteral("پاك كن"), page);
        undo->setObjectName(QStringLiteral("m_undo"));
        undo->setAutoDefault(false);
        connect(undo, &QPushButton::clicked, this, &person_form::clear_search);
        auto* sendto = new QPushButton(QStringLiteral("انتقال به مجموع اشخاص"), page);
        sendto->setObjectName(QStringLiteral("sendto"));
        sendto->setAutoDefault(false);
        connect(sendto, &QPushButton::clicked, this, &person_form::save_list_as_collection);
        if (row) {
            row->insertWidget(1, undo);
            row->insertWidget(2, sendto);
        }
    }
    // Ticking one box of a pair unticks the other.
    for (const kit::filter_decl& f : record_screen::declaration().search_filters) {
        if (f.what != kit::filter_decl::kind::check_pair)
            continue;
        auto* a = panel->box_as<QCheckBox>(f.box);
        auto* b = panel->box_as<QCheckBox>(f.second_box);
        connect(a, &QCheckBox::toggled, b, [b](bool on) { if (on) b->setChecked(false); });
        connect(b, &QCheckBox::toggled, a, [a](bool on) { if (on) a->setChecked(false); });
    }
}

void person_form::build_list()
{
    auto* grid = findChild<kit::data_grid*>(QStringLiteral("SSDBGrid3"));
    QWidget* page = grid->parentWidget();
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* boxes = new QHBoxLayout;
    const std::pair<const char*, const char*> checks[] = {
        {"tabag", "طبقه بندي"},   {"city", "استان ..."}, {"post", "آدرس / كد پستي"},       {"memail", "ايميل / سايت"},
        {"label", "ليبل "},       {"tel", "تلفن"},       {"desc", "توضيحات"},               {"address", "آدرس / کد اقتصادي"},
        {"shakhes", "اطلاعات شاخص"},
    };
    for (const auto& [name, caption] : checks) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), page);
        box->setObjectName(QLatin1String(name));
        box->setChecked(QLatin1String(name) == QLatin1String("tabag"));
        boxes->addWidget(box);
    }
    boxes->addStretch(1);
    layout->addLayout(boxes);
    auto* indices = page->findChild<QCheckBox*>(QStringLiteral("shakhes"));
    const int first_index = int(list_columns(kind_).size()) - 30;
    auto show_indices = [this, grid, first_index](bool on) {
        for (int i = 0; i < 30; ++i)
            grid->setColumnHidden(first_index + i, !on || index_captions_.value(i).isEmpty());
    };
    connect(indices, &QCheckBox::toggled, this, show_indices);
    show_indices(false);
    const auto columns = list_columns(kind_);
    for (int c = 0; c < int(columns.size()); ++c)
        if (hidden_at_open.contains(columns[size_t(c)].second))
            grid->setColumnHidden(c, true);

    // The agent strip and the send buttons.
    auto* strip = new QHBoxLayout;
    auto* agent = new refilling_combo(page);
    agent->setObjectName(QStringLiteral("person_sale_list2"));
    agent->setEditable(true);
    agent->setInsertPolicy(QComboBox::NoInsert);
    agent->setMinimumWidth(220);
    agent->before_popup = [this, agent] { fill_agents(agent); };
    strip->addWidget(new QLabel(QStringLiteral("نماينده فروش"), page));
    strip->addWidget(agent);
    auto* set_agent = new QPushButton(QStringLiteral("ثبت نماينده فروش بر روي اطلاعات اشخاص"), page);
    set_agent->setObjectName(QStringLiteral("m_update1"));
    set_agent->setAutoDefault(false);
    connect(set_agent, &QPushButton::clicked, this, &person_form::set_agent_on_list);
    strip->addWidget(set_agent);
    strip->addStretch(1);
    const std::pair<const char*, const char*> sends[] = {
        {"winfax", "ارسال فکس"}, {"sms", "ارسال پيام کوتاه"}, {"outlook", "ارسال ايميل"}};
    for (const auto& [name, caption] : sends) {
        auto* b = new QPushButton(QString::fromUtf8(caption), page);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        const QString what = QLatin1String(name);
        connect(b, &QPushButton::clicked, this, [this, what] { send_to_list(what); });
        strip->addWidget(b);
    }
    layout->addLayout(strip);
}

void person_form::build_scans()
{
    pages_ = new kit::page_set_panel;
    pages_->set_change_right([this] { return may_change_attachments(); });
    scans_tab_ = add_tab(pages_, QStringLiteral("تصوير"));
}

void person_form::fill_fixed_lists()
{
    if (QComboBox* tob = pick(QStringLiteral("tob")))
        tob->addItems({QString(), QStringLiteral("مشارکت مدني"), QStringLiteral("اتباع غير ايراني")});
    if (QComboBox* sex = pick(QStringLiteral("sex")))
        sex->addItems({QStringLiteral("آقاي"), QStringLiteral("خانم")});
    if (natural(kind_))
        if (QComboBox* title = pick(QStringLiteral("laghab"))) {
            pick_lists_[title] = 0;
            title->addItems({QString(), QStringLiteral("مهندس"), QStringLiteral("دكتر"), QStringLiteral("دكتر مهندس")});
        }
}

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

void person_form::refill(QComboBox* box)
{
    const int list = pick_lists_.value(box, 0);
    if (list == 0)
        return;   // fixed entries
    const QString typed = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(QString());
    try {
        if (list > 0) {
            box->addItems(entries(list));
        } else if (list == accounts_list) {
            for (const QVariantList& r : conn().rows(QStringLiteral("SELECT number, name FROM hasab_hasab WHERE company = ? "
                                                                    "AND level_hasab = 5 ORDER BY number"),
                                                     {state_.current_company}))
                box->addItem(r[0].toString().trimmed(), r[1]);
        } else if (list == commission_list) {
            for (const QVariantList& r : conn().rows(QStringLiteral("SELECT DISTINCT serial, name FROM sale_porsant_matrix "
                                                                    "WHERE company = ? ORDER BY serial"),
                                                     {state_.current_company}))
                box->addItem(QStringLiteral("%1 %2").arg(r[0].toString(), cell_text(r[1]).trimmed()));
        } else if (list == agents_list) {
            for (const QVariantList& r :
                 agent_rows())
                box->addItem(cell_text(r[1]) + u' ' + cell_text(r[2]) + u' ' + cell_text(r[3]), r[0].toString().trimmed());
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    box->setEditText(typed);
}

bool person_form::pick_valid(QComboBox* box) const
{
    const QString text = box->currentText().trimmed();
    if (text.isEmpty() || pick_lists_.value(box) == agents_list)
        return true;
    const_cast<person_form*>(this)->refill(box);
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).trimmed() == text)
            return true;
    return false;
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
    if (watched == part_list_ && event->type() == QEvent::FocusOut) {
        // The combo's own list opening does not leave it.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        const bool own_list = part_list_->view()->isVisible();
        if (!own_list && why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason && !take_part_list_text()) {
            record::show_message(state_.invalid_value_message);
            part_list_->setFocus();
        }
    }
    if (event->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QComboBox*>(watched); box && pick_lists_.contains(box) && box->isEnabled()
                                                           && !pick_valid(box)) {
            record::show_message(state_.invalid_value_message);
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
    accounts_->before_popup = [this] { fill_accounts(); };
    connect(accounts_, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            choose_account(accounts_->itemData(index).toString(), accounts_->itemData(index, Qt::UserRole + 1).toString());
    });
    find_serial_ = new QLineEdit(holder);
    find_serial_->setObjectName(QStringLiteral("find_serial"));
    find_serial_->setMaximumWidth(120);
    find_serial_->hide();
    connect(find_serial_, &QLineEdit::editingFinished, this, [this] {
        if (find_serial_->isVisible())
            find_code(find_serial_->text());
    });
    if (form && at >= 0) {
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
    accounts_->clear();
    accounts_->addItem(QString());
    try {
        const std::shared_ptr<const lookup_rows> rows =
            kit::session_lookup(conn(), state_).snapshot(conn(), lookup_list::hasab_taf);
        for (size_t i = 0; i < rows->rows.size(); ++i) {
            const QString number = rows->value(i, QStringLiteral("number")).toString().trimmed();
            const QString name = rows->value(i, QStringLiteral("name")).toString().trimmed();
            accounts_->addItem(name + QStringLiteral("  ") + number, number);
            accounts_->setItemData(accounts_->count() - 1, name, Qt::UserRole + 1);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void person_form::choose_account(const QString& number, const QString& name)
{
    field_as<QLineEdit>(QStringLiteral("mserial"))->setText(number);
    if (QComboBox* account = pick(QStringLiteral("hasab")))
        account->setEditText(number);
    field_as<QLineEdit>(natural(kind_) ? QStringLiteral("mname") : QStringLiteral("mfamily"))->setText(name);
    accounts_->setCurrentIndex(0);
}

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

goods_choice& person_form::goods_list() const
{
    if (!goods_loaded_) {
        try {
            goods_choice_.load(conn(), state_.current_company);
            goods_loaded_ = true;
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }
    return goods_choice_;
}

bool person_form::accept_goods_cell(int row, int column, QString& text)
{
    if (column > 1)
        return true;
    goods_choice& goods = goods_list();
    const QString typed = text.trimmed();
    const goods_item* item = typed.isEmpty() ? nullptr : column == 0 ? goods.by_code(typed) : goods.by_name(typed);
    // The by-name list is narrowed only until it has been used.
    if (column == 1)
        goods.clear_narrowing();
    if (typed.isEmpty()) {
        goods_->set_cell(row, 1 - column, QString());
        text.clear();
        return true;
    }
    if (!item) {
        record::show_message(state_.invalid_value_message);
        return false;
    }
    goods_->set_cell(row, 1 - column, column == 0 ? item->name : item->number);
    text = column == 0 ? item->number : item->name;
    return true;
}

void person_form::fill_part_list(QComboBox* goods) const
{
    const QString typed = goods->currentText();
    goods->blockSignals(true);
    goods->clear();
    goods->addItem(QString());
    for (const goods_item& i : goods_list().offered_items())
        goods->addItem(i.name.trimmed(), i.number.trimmed());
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
    if (at > 0 && part_list_->itemText(at).trimmed() == text)
        return true;
    // A name typed in full names its item as a pick does.
    const goods_item* item = goods_list().by_name(text);
    if (!item)
        return false;
    const QString number = item->number.trimmed();
    fill_part_list(part_list_);
    part_list_->setCurrentIndex(part_list_->findData(number));
    return part_list_->currentIndex() > 0;
}

void person_form::narrow_goods()
{
    // The name being typed, else the name cell of the current row.
    QComboBox* editor = nullptr;
    for (QWidget* w = QApplication::focusWidget(); w && w != goods_; w = w->parentWidget())
        if ((editor = qobject_cast<QComboBox*>(w)))
            break;
    if (goods_->currentColumn() != 1)
        editor = nullptr;
    const QString text = editor ? editor->currentText() : goods_->cell(goods_->currentRow(), 1);
    goods_list().narrow(text, kind_);
    if (editor) {
        editor->clear();
        editor->addItem(QString());
        editor->addItems(goods_list().names());
        editor->setEditText(text);
        editor->showPopup();
    }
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
    if (rules_->card)
        show_side_tables(*rules_->card);
    own_changed_ = false;
}

void person_form::show_side_tables(const person_card& card)
{
    std::vector<QStringList> lines;
    for (const person_phone& p : card.phones)
        lines.push_back({p.tel, p.mahal});
    phones_->set_lines(lines);
    if (members_) {
        lines.clear();
        for (const person_member& m : card.members)
            lines.push_back({m.sex, m.laghab, m.name, m.family, m.samat, m.inner_tel, m.tel_new});
        members_->set_lines(lines);
    }
    lines.clear();
    for (const person_index& i : card.indices)
        lines.push_back({i.shakhes, i.description});
    indices_->set_lines(lines);
    lines.clear();
    for (const person_good& g : card.goods)
        lines.push_back({g.part, g.part_name, g.fee, g.attach});
    goods_->set_lines(lines);

    const QString code = card.code();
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
    signatures_loaded_ = false;
    if (card_pages_->currentIndex() == 2)
        load_signatures();
    if (tabs()->currentIndex() == scans_tab_) {
        pages_->set_owner(&conn(), {state_.current_company, codes_.scans, number});
        scans_of_ = number;
    }
}

void person_form::load_signatures()
{
    const QString code = rules_->loaded.code;
    if (code.isEmpty())
        return;
    signature_samples s;
    try {
        s = store().signatures(code);
    } catch (const db_error&) {
        // A sample that cannot be read is shown as none.
    }
    sign_bytes_[0] = s.first;
    sign_bytes_[1] = s.second;
    if (!sign1_->viewer()->set_bytes(s.first))
        sign_bytes_[0].clear();
    if (!sign2_->viewer()->set_bytes(s.second))
        sign_bytes_[1].clear();
    signatures_loaded_ = true;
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
    signatures_loaded_ = true;   // a new person's samples are what the viewers show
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

person_card person_form::card_on_screen() const
{
    person_card card;
    const field_row row = fields()->read_row();
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        card.fields.set(it.key(), it.value());
    for (auto it = picks_.cbegin(); it != picks_.cend(); ++it) {
        const int list = pick_lists_.value(it.value());
        if (list == agents_list)
            card.fields.set(it.key(), it.value()->currentText().trimmed().isEmpty() ? QString() : agent_code_->text().trimmed());
        else
            card.fields.set(it.key(), it.value()->currentText().trimmed());
    }
    for (const QStringList& l : phones_->lines())
        card.phones.push_back({l.value(0), l.value(1)});
    if (members_)
        for (const QStringList& l : members_->lines())
            card.members.push_back({l.value(0), l.value(1), l.value(2), l.value(3), l.value(4), l.value(5), l.value(6)});
    for (const QStringList& l : indices_->lines())
        card.indices.push_back({l.value(0), l.value(1)});
    for (const QStringList& l : goods_->lines())
        card.goods.push_back({l.value(0), l.value(1), l.value(2), l.value(3)});
    // Samples travel only when they were loaded (or typed for a new person).
    if (signatures_loaded_)
        card.signatures = signature_samples{sign_bytes_[0], sign_bytes_[1]};
    return card;
}

save_outcome person_form::save_record(bool adding)
{
    for (QComboBox* box : picks_)
        if (box->isEnabled() && !pick_valid(box)) {
            record::show_message(state_.invalid_value_message);
            box->setFocus();
            return save_outcome::refused({});
        }
    person_card card = card_on_screen();
    const loaded_person loaded = adding ? loaded_person{} : rules_->loaded;
    const card_check checked = store().check(card, adding, loaded);
    auto* code = field_as<QLineEdit>(QStringLiteral("mserial"));
    if (!checked.ok) {
        code->setText(checked.code);
        record::show_message(checked.message);
        const QString box = checked.focus == QLatin1String("serial")   ? QStringLiteral("mserial")
                            : checked.focus == QLatin1String("family") ? QStringLiteral("mfamily")
                            : checked.focus == QLatin1String("mobile") ? QStringLiteral("MMOBILE")
                            : checked.focus == QLatin1String("shenaseh") ? QStringLiteral("mshenaseh")
                                                                         : QStringLiteral("meconomy");
        if (QWidget* w = field(box))
            w->setFocus();
        return save_outcome::refused({});
    }
    code->setText(checked.code);
    if (!adding) {
        // A person another module quotes keeps its code and its name.
        if (const std::optional<QString> use = store().use_of(loaded)) {
            if (!use->isEmpty())
                record::show_message(*use);
            const bool n = natural(kind_);
            if (!record::ask_question((n ? person_texts::natural_in_use : person_texts::legal_in_use)
                                      + person_texts::in_use_tail))
                return save_outcome::refused({});
            card.fields.set(QStringLiteral("serial"), loaded.code);
            code->setText(loaded.code);
            card.fields.set(QStringLiteral("family"), loaded.family);
            field_as<QLineEdit>(QStringLiteral("mfamily"))->setText(loaded.family);
            if (n) {
                card.fields.set(QStringLiteral("name"), loaded.name);
                field_as<QLineEdit>(QStringLiteral("mname"))->setText(loaded.name);
            }
        }
    }
    const save_outcome outcome = store().save(card, adding, loaded);
    if (outcome.what == save_outcome::kind::done) {
        own_changed_ = false;
        for (kit::line_grid* g : {phones_, indices_, goods_, members_})
            if (g)
                g->set_changed(false);
        scans_of_ = -1;
    }
    return outcome;
}

QString person_form::delete_refusal(const QVariant&)
{
    const std::optional<QString> use = store().use_of(rules_->loaded);
    return use ? *use : QString();
}

save_outcome person_form::delete_record(const QVariant&)
{
    const save_outcome outcome = store().remove(rules_->loaded);
    if (outcome.what == save_outcome::kind::done && !result_.empty())
        search();
    return outcome;
}

// --------------------------------------------------------------- search, list

bool person_form::search()
{
    person_filter filter;
    for (const kit::search_condition& c : search_panel()->conditions()) {
        const QString value = c.value.toString().trimmed();
        if (c.column == QLatin1String("@tel"))
            filter.tel = value;
        else if (c.column == QLatin1String("@member"))
            filter.member_name = value;
        else if (c.column.startsWith(u'@')) {
            const presence p = c.value.toInt() == 1 ? presence::present : presence::absent;
            if (c.column == QLatin1String("@fax"))
                filter.fax = p;
            else if (c.column == QLatin1String("@mail"))
                filter.mail = p;
            else if (c.column == QLatin1String("@mobile"))
                filter.mobile = p;
            else
                filter.active = p;
        } else if (c.what == kit::search_condition::kind::range) {
            filter.date_from = c.value.toString();
            filter.date_to = c.to.toString();
        } else if (c.what == kit::search_condition::kind::contains) {
            filter.contains.push_back({c.column, value});
        } else {
            filter.equal.push_back({c.column, value});
        }
    }
    QWidget* page = search_panel()->parentWidget();
    const auto combo = [page](const char* name) { return page->findChild<QComboBox*>(QLatin1String(name)); };
    const auto picked = [this](QComboBox* box) -> std::optional<QVariant> {
        const QString text = box->currentText().trimmed();
        if (text.isEmpty())
            return QVariant();
        const int at = box->findText(text);
        if (at <= 0) {
            record::show_message(state_.invalid_value_message);
            box->setFocus();
            return std::nullopt;
        }
        return box->itemData(at);
    };
    const std::optional<QVariant> collection = picked(combo("file_mix_list"));
    const std::optional<QVariant> agent = collection ? picked(combo("person_sale_list1")) : std::nullopt;
    const std::optional<QVariant> part = agent ? picked(combo("part_list")) : std::nullopt;
    if (!part)
        return false;
    if (collection->isValid())
        filter.collection = collection->toInt();
    filter.agent = agent->toString();
    filter.part = part->toString();
    for (int c = 1; c <= 2; ++c) {
        index_criterion& i = c == 1 ? filter.index1 : filter.index2;
        i.name = combo(c == 1 ? "mshakhes1" : "mshakhes2")->currentText();
        i.low = page->findChild<QLineEdit*>(QStringLiteral("m_shakhes%1").arg(2 * c - 1))->text();
        i.high = page->findChild<QLineEdit*>(QStringLiteral("m_shakhes%1").arg(2 * c))->text();
    }
    try {
        index_captions_ = index_names().mid(0, 30);
        result_ = search_persons(conn(), state_.current_company, kind_, filter, index_captions_);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // The index columns carry the index names.
    if (auto* model = qobject_cast<QStandardItemModel*>(static_cast<kit::data_grid*>(list_grid())->source())) {
        const int first_index = int(list_columns(kind_).size()) - 30;
        for (int i = 0; i < 30; ++i)
            model->setHeaderData(first_index + i, Qt::Horizontal, index_captions_.value(i));
    }
    std::vector<QVariant> keys;
    for (const QString& code : result_codes())
        keys.push_back(code);
    if (keys.empty())
        clear_search_result();
    else
        set_search_result(std::move(keys));
    reload_list();
    if (auto* indices = list_grid()->parentWidget()->findChild<QCheckBox*>(QStringLiteral("shakhes")))
        emit indices->toggled(indices->isChecked());
    return !result_.empty();
}

void person_form::clear_search()
{
    search_panel()->clear();
    QWidget* page = search_panel()->parentWidget();
    for (QComboBox* box : page->findChildren<QComboBox*>())
        box->setEditText(QString());
    for (QLineEdit* line : page->findChildren<QLineEdit*>())
        if (line->objectName().startsWith(QLatin1String("m_shakhes")))
            line->clear();
    result_ = {};
    clear_search_result();
    reload_list();
    QWidget* list = list_grid()->parentWidget();
    for (const char* name : {"tabag", "city", "post", "memail"})
        list->findChild<QCheckBox*>(QLatin1String(name))->setChecked(QLatin1String(name) == QLatin1String("tabag"));
}

QStringList person_form::result_codes() const
{
    QStringList out;
    const int at = result_.column(QStringLiteral("serial"));
    for (const QVariantList& r : result_.rows())
        out << r.value(at).toString().trimmed();
    return out;
}

std::vector<record::list_row> person_form::list_rows()
{
    std::vector<record::list_row> out;
    const auto columns = list_columns(kind_);
    std::vector<int> at;
    for (const auto& c : columns)
        at.push_back(result_.column(c.second));
    const int key = result_.column(QStringLiteral("serial"));
    for (const QVariantList& r : result_.rows()) {
        record::list_row row;
        row.key = r.value(key).toString().trimmed();
        for (size_t i = 0; i < columns.size(); ++i) {
            QString text = at[i] >= 0 ? cell_text(r.value(at[i])) : QString();
            if (columns[i].second == QLatin1String("atabar") && !text.isEmpty())
                text = QLocale::c().toString(text.toLongLong());
            row.cells << text;
        }
        out.push_back(row);
    }
    return out;
}

bool person_form::save_list_as_collection()
{
    const QStringList codes = result_codes();
    if (codes.isEmpty() || !may_change_attachments())
        return false;
    if (!record::ask_question(QStringLiteral(" ليست اشخاص انتخاب شده به عنوان يک مجموعه اشخاص تعريف ميگردد \r\r ادامه ...... ")))
        return false;
    // The persons travel in memory, in the list's order, counted from 1.
    kit::member_collection listed;
    listed.name = collection_name;
    for (const QString& code : codes)
        listed.lines.push_back({code, QString(), int(kind_)});
    try {
        const save_outcome out = kit::member_collections(conn(), person_collection_decl(), state_.current_company)
                                     .create_listed(listed, 1, kit::actor_of(state_));
        if (!out.ok()) {
            record::show_message(out.message);
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    record::show_notice_text(record::texts::saved);
    return true;
}

bool person_form::set_agent_on_list()
{
    auto* agent = list_grid()->parentWidget()->findChild<QComboBox*>(QStringLiteral("person_sale_list2"));
    const QStringList codes = result_codes();
    if (codes.isEmpty()) {
        record::show_message(QStringLiteral(" اشخاص انتخاب نشده است "));
        return false;
    }
    const QString text = agent->currentText().trimmed();
    if (text.isEmpty()) {
        record::show_message(QStringLiteral(" نماينده فروش انتخاب نشده است "));
        agent->setFocus();
        return false;
    }
    const int at = agent->findText(text);
    if (at <= 0) {
        record::show_message(state_.invalid_value_message);
        agent->setFocus();
        return false;
    }
    if (!may_change_attachments()
        || !record::ask_question(QStringLiteral(" نماينده فروش انتخاب شده بر روي کليه اطلاعات اشخاص انتخاب و ليست شده "
                                                "ثبت ميگردد \r\r آيا شما مطمئن هستيد ؟ "))
        || !record::ask_question(QStringLiteral(" مجددا \r\r آيا شما مطمئن هستيد ؟ ")))
        return false;
    try {
        store().set_sales_agent(codes, agent->itemData(at).toString());
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    search();
    return true;
}

void person_form::send_to_list(const QString& what)
{
    const right_flags& f = current_rights().flags();
    const bool mail = what == QLatin1String("outlook"), sms = what == QLatin1String("sms");
    if (!(mail ? f.right_email : sms ? f.right_sms : f.right_fax)) {
        record::show_notice_text(QStringLiteral(" امکان دسترسي نداريد "));
        return;
    }
    // The recipients travel to the sending screen in memory.
    QVariantList recipients;
    for (int r = 0; r < result_.size(); ++r) {
        const auto v = [&](const char* c) { return cell_text(result_.value(r, QLatin1String(c))).trimmed(); };
        const QString name = (v("family") + u' ' + v("name") + u' ' + v("laghab")).trimmed();
        const QString address = mail ? v("e_mail") : sms ? v("mobile") : v("FAX2");
        if (address.isEmpty())
            continue;
        QVariantMap row{{QStringLiteral("serial"), v("serial")}, {QStringLiteral("name"), name}};
        row.insert(mail ? QStringLiteral("e_mail") : sms ? QStringLiteral("mobile") : QStringLiteral("fax"),
                   mail || sms ? address : cell_text(result_.value(r, QStringLiteral("fax"))));
        recipients << row;
    }
    open_form(mail ? QStringLiteral("email_form") : sms ? QStringLiteral("sms_form") : QStringLiteral("fax_form"),
              {{QStringLiteral("recipients"), recipients}});
}

// ------------------------------------------------------------- maintenance

bool person_form::read_tel_file()
{
    if (!maintenance_ || !record::ask_question(QStringLiteral(" اطلاعات ليست تلفن هاي قبلي حذف ميگردد ..... ادامه")))
        return false;
    const std::optional<std::vector<person_phone>> list = read_phone_list(data_root::file(QStringLiteral("tel.txt")));
    if (!list) {
        record::show_message(QStringLiteral(" فايل tel.txt مورد نظر در مسير App.Path وجود ندارد "));
        return false;
    }
    std::vector<QStringList> lines;
    for (const person_phone& p : *list)
        lines.push_back({p.tel, p.mahal});
    phones_->set_lines(lines);
    phones_->set_changed(true);
    return true;
}

bool person_form::delete_number_everywhere(const QString& number)
{
    if (!maintenance_)
        return false;
    try {
        return delete_phone_everywhere(conn(), state_, number).has_value();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return false;
}

namespace {

std::vector<person_phone> work_list(const kit::line_grid* phones)
{
    std::vector<person_phone> out;
    for (const QStringList& l : phones->lines())
        out.push_back({l.value(0), l.value(1)});
    return out;
}

} // namespace

QString person_form::export_fax_list()
{
    if (!maintenance_)
        return {};
    const QString folder = state_.file_transfer_folder.trimmed();
    if (folder.isEmpty()) {
        record::show_message(
            QStringLiteral(" محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد "));
        return {};
    }
    QString path;
    try {
        path = QDir(folder).filePath(fax_list_name(server_date_time(conn()).left(10), QTime::currentTime()));
    } catch (const db_error& e) {
        report_db_error(e);
        return {};
    }
    QString error;
    if (!write_whole_file(path, fax_list_bytes(work_list(phones_)), &error)) {
        record::show_message(QStringLiteral(" مشكلي وجود دارد ") + u'\n' + error);
        return {};
    }
    record::show_notice_text(QStringLiteral(" فايل ") + path + QStringLiteral(" ذخيره شد "));
    return path;
}

QString person_form::export_winfax()
{
    if (!maintenance_)
        return {};
    std::vector<person_phone> kept;
    try {
        kept = winfax_list(conn(), state_.current_company, work_list(phones_));
    } catch (const db_error& e) {
        report_db_error(e);
        return {};
    }
    std::vector<QStringList> lines;
    for (const person_phone& p : kept)
        lines.push_back({p.tel, p.mahal});
    phones_->set_lines(lines);
    phones_->set_changed(true);
    const QString path = data_root::file(QStringLiteral("input_fax.txt"));
    QString error;
    if (!write_whole_file(path, winfax_bytes(kept), &error)) {
        record::show_message(QStringLiteral(" مشكلي وجود دارد ") + u'\n' + error);
        return {};
    }
    record::show_notice_text(QStringLiteral(" فايل ") + path + QStringLiteral(" ايجاد گرديد "));
    return path;
}

// -------------------------------------------------------------- tab changes

void person_form::on_tab(int index)
{
    if (index != scans_tab_)
        return;
    const qint64 number = code_number(rules_->loaded.code);
    if (machine().state() != record::record_state::showing) {
        pages_->set_owner(nullptr, {});
        scans_of_ = -1;
        return;
    }
    if (number != scans_of_) {
        pages_->set_owner(&conn(), {state_.current_company, codes_.scans, number});
        scans_of_ = number;
    }
}

} // namespace kavon::parties
