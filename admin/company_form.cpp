/*
 * Describes the company screen as data: its search filters, its fields and the tab each field sits
 * on. The base `record_screen` runs the screen from this declaration, and the writes follow the
 * register declaration it points to. The remaining code hands over the login and finds boxes by
 * name.
 */
#include "admin/company_form.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "admin/company_register.h"
#include "services/ui/look.h"

namespace kavon::admin {

using namespace kavon::companies;
using kit::field_kind;

record::record_screen_declaration company_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("company");
    d.caption = QStringLiteral("تعريف موسسه / شركت & امكانات");
    d.list_tab_caption = QStringLiteral("ليست شركتها");
    // The same shared declaration that `company_register` writes through, so numbering, unique
    // names and the use check are kept in one place and this class overrides no save or delete.
    d.reg = companies::company_register_decl();
    d.table = QStringLiteral("company");
    d.key_column = QStringLiteral("serial");
    d.key_box = QStringLiteral("mserial");
    d.right_key = QStringLiteral("menu_amkan_companys");
    d.tools_right = true;
    d.own_tabs = {QStringLiteral("اطلاعات تكميلي")};
    using filter = kit::filter_decl;
    filter by_name{filter::kind::contains, QStringLiteral("sname"), QStringLiteral("نام شركت"), QStringLiteral("name")};
    filter by_code{filter::kind::range, QStringLiteral("sserial1"), QStringLiteral("كد شركت"), QStringLiteral("serial")};
    // The code is a number, so its bounds are declared as numbers; compared as text, 10 would come
    // before 9.
    by_code.number = true;
    by_code.to_box = QStringLiteral("sserial2");
    by_code.copy_button = QStringLiteral("scommand1");
    d.search_filters = {by_name, by_code};

    kit::field_decl serial = kit::field(QStringLiteral("mserial"), QStringLiteral("كد شركت"), QStringLiteral("serial"), 10,
                                   field_kind::code);
    // The register numbers new companies itself, so the code is shown here without being a value
    // this screen owns.
    serial.owned = false;
    serial.listed = 2;
    // The register's refusals about the name give `Mname` as the box to focus, so renaming the box
    // here means changing them too.
    kit::field_decl name = kit::field(QStringLiteral("Mname"), QStringLiteral("نام شركت"), QStringLiteral("name"), 50);
    name.required = true;
    // The register's own check refuses a blank name with this same text, so the user reads the
    // same words from either place.
    name.required_message = company_texts::name_missing;
    name.listed = 1;
    // Fields given this number sit on the extra tab named in `own_tabs`; those without it stay on
    // the entry tab.
    const int more = 1;
    // The column of each field also appears in the register's `shown_columns()`. A new field needs
    // an entry there and in `company_record` as well, since the register declares its stored
    // columns from that list.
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
    : record_screen(declaration(), access, parent)
{
    // The base constructor call carries no login state, so it is handed over here.
    set_login(state);
    // The logo's path reads left to right.
    show_as_path(box(QStringLiteral("marm")));
}

company_form::~company_form() = default;

// The name must be spelled as in the declaration, where the case is mixed: `MTEL` but `mfax`.
QLineEdit* company_form::box(const QString& name) const
{
    return field_as<QLineEdit>(name);
}

QPlainTextEdit* company_form::note() const
{
    return field_as<QPlainTextEdit>(QStringLiteral("mattach"));
}

} // namespace kavon::admin
