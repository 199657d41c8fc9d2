#include "centres/setup_form.h"

#include <QCheckBox>

#include "centres/centre_kind.h"
#include "centres/centre_setup.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon::centres {

namespace {

bool is_centre(const centre_kind& kind) { return kind.use_column == QLatin1String("center"); }

QString change_form_of(const centre_kind& kind)
{
    return is_centre(kind) ? QStringLiteral("center_rename_code") : QStringLiteral("projeh_rename_code");
}

kit::settings_page_decl declaration(const centre_kind& kind)
{
    const bool c = is_centre(kind);
    kit::settings_page_decl d;
    d.form_name = c ? QStringLiteral("center_setup") : QStringLiteral("projeh_setup");
    d.caption = c ? QStringLiteral("تنظيمات مراكز") : QStringLiteral("تنظيمات پروژه ها");
    kit::field_decl active = kit::field(QStringLiteral("mactive"),
                                        c ? QStringLiteral("مراکز غير فعال از ليست انتخاب حذف گردند")
                                          : QStringLiteral("پروژه هاي غير فعال از ليست انتخاب حذف گردند"),
                                        QStringLiteral("active"), 0, kit::field_kind::check);
    active.group = QStringLiteral("SSFrame1");
    d.fields = {active};
    d.row = centre_setup_row(kind);
    d.actions = {{QStringLiteral("SSCommand1"),
                  c ? QStringLiteral("تغيير كد و نام مراكز") : QStringLiteral("تغيير كد و نام پروژه ها"),
                  QStringLiteral("SSFrame2"), [&kind](kit::settings_page&) { open_form(change_form_of(kind)); }}};
    return d;
}

} // namespace

setup_form::setup_form(const centre_kind& kind, login_state& state, QWidget* parent)
    : kit::settings_page(declaration(kind), state, {}, parent), kind_(kind)
{
    set_child_form(this);
}

QCheckBox* setup_form::active_box() const { return box_as<QCheckBox>(QStringLiteral("mactive")); }

void setup_form::open_code_change() { open_form(change_form_of(kind_)); }

} // namespace kavon::centres
