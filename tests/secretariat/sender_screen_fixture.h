#pragma once
// Shared set-up of the sender screen tests: the tables a register screen
// reads, the window activation that arms the void box, a box filled as a
// user types it, and a screen opened through its menu name.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "access/user_rights.h"
#include "kit/fields/declared_fields.h"
#include "kit/opener.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/workflow/sender_form.h"
#include "services/ui/form_host.h"
#include "tests/secretariat/faxmail_fixture.h"
#include "tests/support/admin_session.h"

namespace kavon::test {

inline QStringList sender_screen_tables()
{
    QStringList t = faxmail_tables();
    t << QStringLiteral("list_group") << QStringLiteral("list_desc") << QStringLiteral("kavon_person")
      << QStringLiteral("tables_status");
    return t;
}

// The session of a sender screen test, made the current login: user 7
// "مهدي" of company 1 on 1403/02/01, holding the automation's update right
// (and its delete right with `remove`). The rights are the test's to clear.
inline login_state sender_screen_session(std::shared_ptr<connection> conn, bool remove = false)
{
    login_state state = admin_session(std::move(conn), 7, 1);
    state.current_user_name = QStringLiteral("مهدي");
    state.today_persian = QStringLiteral("1403/02/01");
    current_login() = state;
    current_login().invalid_value_message = QStringLiteral("نامعتبر");
    rights_result r;
    r.flags.right_kavon_auto_updateable = true;
    r.flags.right_kavon_auto_deleteable = remove;
    r.held.insert(secretariat::letters::letter_rights::update.toUpper());
    if (remove)
        r.held.insert(secretariat::letters::letter_rights::remove.toUpper());
    current_rights().set(r);
    return state;
}

inline void activate_window(QWidget& form)
{
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &e);
}

inline void set_box_text(secretariat::sender_form& f, const QString& box, const QString& value)
{
    const kit::field_decl* d = f.fields()->decl(box);
    QVERIFY(d);
    kit::declared_fields::set_value(*d, f.field(box), value);
}

// The screen `name` opened as its menu item opens it, in `area`; null
// when it did not open.
inline secretariat::sender_form* open_sender_through_menu(QMdiArea* area, const QString& name, const form_args& args)
{
    if (!open_form(name, args))
        return nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            return qobject_cast<secretariat::sender_form*>(sub->widget());
    return nullptr;
}

} // namespace kavon::test
