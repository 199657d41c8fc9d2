/*
 * Builds the warehouse screen from a declaration that describes its boxes, list and texts as data
 * for record_screen. The class itself adds only what the declaration cannot say: the two-step
 * refusal of a delete, the rights of the current login and the padding of the code on leaving its
 * box. Checks on saving are in warehouse_register(), which the declaration hands over.
 */
#include "items/warehouse_form.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "items/item_texts.h"
#include "items/warehouse_store.h"
#include "kit/fields/declared_fields.h"
#include "kit/session.h"
#include "kit/record/declared_rules.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::items {

using kit::field_kind;

// Static because the constructor passes the result to its base class, before this object's own
// members exist. The box names are shared with the register's refusals, which name "Mserial",
// "Mname", "mcalculate" and "moein_list" as the box concerned; rename them in both places.
record::record_screen_declaration warehouse_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("stock_stock");
    d.caption = QStringLiteral("فرم تعريف انبار & انبارداري ");
    d.list_grid_name = QStringLiteral("SSDBGrid1");
    // Headers and list_columns below are matched by position: the fourth header belongs to
    // "calculate_sec". Change both lists together.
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
                kit::text_choice_field(QStringLiteral("mcalculate"), QStringLiteral("روش محاسبه بهاي صادره ( واقعي )"),
                             QStringLiteral("calculate"), costing_methods()),
                kit::text_choice_field(QStringLiteral("mcalculate_sec"), QStringLiteral("روش محاسبه بهاي صادره ( برآوردي )"),
                             QStringLiteral("calculate_sec"), estimated_costing_methods()),
                kit::chart_account_field(QStringLiteral("moein_list"), QStringLiteral("حساب معين"), QStringLiteral("moein"),
                                         kit::chart_level::ledger),
                kit::chart_account_field(QStringLiteral("taf_list"), QStringLiteral("تفصيلي"), QStringLiteral("taf"),
                                         kit::chart_level::detail),
                kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 500,
                           field_kind::notes)};
    return d;
}

// The login is kept by reference and has to outlive the form. The body finds boxes and labels by
// object name, so "moein_list_name" is renamed to "moein_name", and a label that is not found is
// passed over.
warehouse_form::warehouse_form(login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(), access, parent), state_(state)
{
    set_child_form(this);
    set_login(state);
    // The account names keep their own box names.
    for (const char* name : {"moein", "taf"})
        if (auto* label = findChild<QLabel*>(QLatin1String(name) + QStringLiteral("_list_name")))
            label->setObjectName(QLatin1String(name) + QStringLiteral("_name"));
    QLineEdit* code = box(QStringLiteral("Mserial"));
    attach_number_filter(code);
    // Sends the code box's events through eventFilter(), which pads the code; without this line it
    // would stay as typed.
    code->installEventFilter(this);
    resize(720, 460);
}

warehouse_form::~warehouse_form() = default;

QLineEdit* warehouse_form::box(const QString& name) const { return fields()->box_as<QLineEdit>(name); }

QComboBox* warehouse_form::list(const QString& name) const { return field_as<QComboBox>(name); }

// use_of() has three outcomes: no value means unused, so the empty return raises no objection; an
// empty text means used without details, and only the refusal is returned; any other text is shown
// in a message first. The cast is unchecked and relies on rules() being a declared_rules, as this
// declaration-based screen has.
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
    // The login is built anew at each call, so the answer follows the present state_ and access()
    // and no right is cached here.
    const store::login who = kit::store_login(state_, access());
    return {who.allowed(QStringLiteral("right_stock_updateable")), who.allowed(QStringLiteral("right_stock_deleteable"))};
}

bool warehouse_form::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the box turns "7" into "007", so the user sees the code in the form check() will
    // store. A disabled box is left untouched.
    if (event->type() == QEvent::FocusOut) {
        if (QLineEdit* code = box(QStringLiteral("Mserial")); watched == code && code->isEnabled())
            code->setText(padded_warehouse_code(code->text()));
    }
    // The event is passed on even after padding, as the box still needs its own focus handling.
    return record_screen::eventFilter(watched, event);
}

} // namespace kavon::items
