#include "admin/company_form.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "admin/company_register.h"
#include "database/connection.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "services/login_state.h"

namespace kavon::admin {

using namespace kavon::companies;
using kit::field_kind;
using kit::field_row;
using store::save_outcome;

namespace {

// The company's columns the screen shows, with the record's member of each.
struct column_member {
    const char* column;
    QString company_record::*member;
};

const column_member text_columns[] = {
    {"name", &company_record::name},
    {"attach", &company_record::attach},
    {"description1", &company_record::description1},
    {"description2", &company_record::description2},
    {"description3", &company_record::description3},
    {"arm", &company_record::arm},
    {"economy", &company_record::economy},
    {"activity", &company_record::activity},
    {"address", &company_record::address},
    {"sabat", &company_record::sabat},
    {"tel", &company_record::tel},
    {"fax", &company_record::fax},
    {"post", &company_record::post},
    {"ostan", &company_record::ostan},
    {"cityastan", &company_record::cityastan},
    {"city", &company_record::city},
    {"shenaseh", &company_record::shenaseh},
    {"nagash", &company_record::nagash},
};

field_row to_row(const company_record& c)
{
    field_row row;
    row.insert(QStringLiteral("serial"), int(c.serial));
    for (const column_member& m : text_columns)
        row.insert(QLatin1String(m.column), c.*m.member);
    return row;
}

company_record to_record(const field_row& row)
{
    company_record c;
    c.serial = short(row.value(QStringLiteral("serial")).toInt());
    for (const column_member& m : text_columns)
        c.*m.member = row.value(QLatin1String(m.column)).toString();
    return c;
}

QString name_taken_text()
{
    return record::texts::two_part(company_texts::name_taken_1, company_texts::name_taken_2);
}

} // namespace

// The company register's rules as the record screen asks for them.
class company_rules : public record::record_rules {
public:
    explicit company_rules(login_state& state) : state_(state) {}

    bool keep_name = false;   // set for one save by the screen's own check

    record::record_source& keys() override
    {
        if (!keys_)
            keys_ = std::make_unique<record::table_record_source>(conn(), QStringLiteral("company"),
                                                                  QStringLiteral("serial"));
        return *keys_;
    }

    std::optional<field_row> load(const QVariant& key) override
    {
        const std::optional<company_record> c = company_register(conn()).load(short(key.toInt()));
        return c ? std::optional<field_row>(to_row(*c)) : std::nullopt;
    }

    save_outcome save(const field_row& row, const std::optional<field_row>& loaded) override
    {
        company_register reg(conn());
        const kit::field_row stored = row;
        company_result r;
        if (!loaded) {
            r = reg.create(to_record(row), kit::actor_of(state_));
        } else {
            const company_record before = to_record(*loaded);
            company_record after = to_record(row);
            after.serial = before.serial;
            r = reg.update(after, before, keep_name, kit::actor_of(state_));
        }
        keep_name = false;
        switch (r.outcome) {
        case company_outcome::done: return save_outcome::done(int(r.serial));
        case company_outcome::name_missing: return save_outcome::refused(company_texts::name_missing);
        case company_outcome::name_taken: return save_outcome::refused(name_taken_text());
        case company_outcome::codes_used_up: return save_outcome::refused(company_texts::codes_used_up);
        case company_outcome::vanished: return save_outcome::vanished();
        case company_outcome::in_use: return save_outcome::refused(r.use.message);
        case company_outcome::changed: break;
        }
        return save_outcome::changed();
    }

    save_outcome remove(const field_row& loaded) override
    {
        const company_result r = company_register(conn()).remove(to_record(loaded), kit::actor_of(state_));
        switch (r.outcome) {
        case company_outcome::done: return save_outcome::done(int(r.serial));
        case company_outcome::in_use: return save_outcome::refused(r.use.message);
        case company_outcome::vanished: return save_outcome::vanished();
        default: return save_outcome::changed();
        }
    }

    QString delete_refusal(const QVariant& key) override
    {
        const company_use use = company_register(conn()).use_of(short(key.toInt()));
        return use.used ? use.message : QString();
    }

    connection* list_connection() override { return &conn(); }

    connection& conn() { return kit::session_connection(state_); }

private:
    login_state& state_;
    std::unique_ptr<record::record_source> keys_;
};

record::record_screen_declaration company_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("company");
    d.caption = QStringLiteral("تعريف موسسه / شركت & امكانات");
    d.list_tab_caption = QStringLiteral("ليست شركتها");
    d.table = QStringLiteral("company");
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("mserial");
    d.right_key = QStringLiteral("menu_amkan_companys");
    d.tools_right = true;
    d.own_tabs = {QStringLiteral("اطلاعات تكميلي")};
    using filter = kit::filter_decl;
    filter by_name{filter::kind::contains, QStringLiteral("sname"), QStringLiteral("نام شركت"), QStringLiteral("name")};
    filter by_code{filter::kind::range, QStringLiteral("sserial1"), QStringLiteral("كد شركت"), QStringLiteral("serial")};
    by_code.number = true;
    by_code.to_box = QStringLiteral("sserial2");
    by_code.copy_button = QStringLiteral("scommand1");
    d.search_filters = {by_name, by_code};

    kit::field_decl serial = kit::field(QStringLiteral("mserial"), QStringLiteral("كد شركت"), QStringLiteral("serial"), 10,
                                   field_kind::code);
    serial.owned = false;
    serial.listed = 2;
    kit::field_decl name = kit::field(QStringLiteral("Mname"), QStringLiteral("نام شركت"), QStringLiteral("name"), 50);
    name.required = true;
    name.required_message = company_texts::name_missing;
    name.listed = 1;
    const int more = 1;
    d.fields = {
        serial,
        name,
        kit::field(QStringLiteral("mdescription1"), QStringLiteral("شرح 1"), QStringLiteral("description1"), 50),
        kit::field(QStringLiteral("mdescription2"), QStringLiteral("شرح 2"), QStringLiteral("description2"), 50),
        kit::field(QStringLiteral("mdescription3"), QStringLiteral("شرح 3"), QStringLiteral("description3"), 50),
        kit::field(QStringLiteral("marm"), QStringLiteral("نام و محل فايل آرم شركت"), QStringLiteral("arm"), 50),
        kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 500, field_kind::notes),
        kit::field(QStringLiteral("MECONOMY"), QStringLiteral("شماره اقتصادي"), QStringLiteral("economy"), 50,
              field_kind::line, more),
        kit::field(QStringLiteral("MACTIVITY"), QStringLiteral("نوع فعاليت"), QStringLiteral("activity"), 50,
              field_kind::line, more),
        kit::field(QStringLiteral("MADDRESS"), QStringLiteral("آدرس"), QStringLiteral("address"), 100, field_kind::notes,
              more),
        kit::field(QStringLiteral("MSABAT"), QStringLiteral("شماره ثبت"), QStringLiteral("sabat"), 50, field_kind::line,
              more),
        kit::field(QStringLiteral("MTEL"), QStringLiteral("تلفن"), QStringLiteral("tel"), 50, field_kind::line, more),
        kit::field(QStringLiteral("mfax"), QStringLiteral("فاكس"), QStringLiteral("fax"), 50, field_kind::line, more),
        kit::field(QStringLiteral("mpost"), QStringLiteral("كد پستي"), QStringLiteral("post"), 50, field_kind::line, more),
        kit::field(QStringLiteral("mostan"), QStringLiteral("استان"), QStringLiteral("ostan"), 50, field_kind::line, more),
        kit::field(QStringLiteral("mcityastan"), QStringLiteral("شهرستان"), QStringLiteral("cityastan"), 50,
              field_kind::line, more),
        kit::field(QStringLiteral("mcity"), QStringLiteral("شهر"), QStringLiteral("city"), 50, field_kind::line, more),
        kit::field(QStringLiteral("mshenaseh"), QStringLiteral("شناسه ملي"), QStringLiteral("shenaseh"), 50,
              field_kind::line, more),
        kit::field(QStringLiteral("mnagash"), QStringLiteral("کد نقش"), QStringLiteral("nagash"), 20, field_kind::line,
              more),
    };
    return d;
}

company_form::company_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state), rules_(std::make_unique<company_rules>(state))
{
}

company_form::~company_form() = default;

QLineEdit* company_form::box(const QString& name) const
{
    return field_as<QLineEdit>(name);
}

QPlainTextEdit* company_form::note() const
{
    return field_as<QPlainTextEdit>(QStringLiteral("mattach"));
}

record::record_rules& company_form::rules()
{
    return *rules_;
}

bool company_form::before_save(kit::field_row& row, bool adding)
{
    rules_->keep_name = false;
    if (adding || !loaded_row())
        return true;
    const company_use use = company_register(rules_->conn()).use_of(short(loaded_row()->value("serial").toInt()));
    if (!use.used)
        return true;
    record::show_message(use.message);
    if (!record::ask_question(company_texts::in_use_1 + QStringLiteral("\n") + company_texts::in_use_2))
        return false;
    // A company in use keeps its name; its other columns may change.
    rules_->keep_name = true;
    row.insert(QStringLiteral("name"), loaded_row()->value(QStringLiteral("name")));
    box(QStringLiteral("Mname"))->setText(loaded_row()->value(QStringLiteral("name")).toString());
    return true;
}

} // namespace kavon::admin
