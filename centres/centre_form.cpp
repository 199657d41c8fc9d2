/*
 * Builds one record screen that serves both the centre and the project register, choosing box
 * names, captions and columns by the centre_kind it is given. The static declaration runs first
 * and hands the base screen its fields, list and store register; the constructor then adds the
 * widening button and adjusts the account boxes. The list grid is reloaded after the first record
 * shown and after each save or delete. Widening changes the stored codes and then closes the
 * screen.
 */
#include "centres/centre_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "centres/centre_kind.h"
#include "centres/centre_register.h"
#include "centres/code_tools.h"
#include "database/db_error.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/base_list_field.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::centres {

using kit::field_kind;

namespace {

// Picks by has_accounts, the flag that is true for centres alone, so the first text is the
// centre's and the second the project's. The literals are UTF-8, hence fromUtf8 for Persian
// captions and plain box names alike.
QString named(const centre_kind& kind, const char* centre_name, const char* project_name)
{
    return QString::fromUtf8(kind.has_accounts ? centre_name : project_name);
}

// A sales account of the centre: a ledger or a detail account of the chart.
kit::field_decl account(const char* box, const char* caption, const char* column)
{
    // The level follows from the box name: taf_list1 starts with "taf" and picks a detail account,
    // moein_list1 does not and picks a ledger account. A new account box must keep to this naming.
    return kit::chart_account_field(QLatin1String(box), QString::fromUtf8(caption), QLatin1String(column),
                                    QByteArray(box).startsWith("taf") ? kit::chart_level::detail
                                                                      : kit::chart_level::ledger);
}

// Each pair is an account box and the object name its caption label gets in the constructor, whose
// loop counts to four and must change with this table.
const char* const account_boxes[][2] = {
    {"moein_list1", "moein_name1"}, {"taf_list1", "taf_name1"}, {"moein_list2", "moein_name2"}, {"taf_list2", "taf_name2"}};

} // namespace

// Static because the constructor calls it for the base class, before kind_ and state_ are set; it
// may use only its argument.
record::record_screen_declaration centre_form::declaration(const centre_kind& kind)
{
    const bool c = kind.has_accounts;
    record::record_screen_declaration d;
    d.form_name = named(kind, "CENTER", "projeh");
    d.caption = named(kind, "تعريف مراكز & امكانات", "تعريف پروژه ها & امكانات");
    d.list_grid_name = QStringLiteral("SSDBGrid1");
    d.list_headers = {QStringLiteral("طبقه بندي"), QStringLiteral("گروه بندي"), named(kind, "نام مركز", "نام پروژه"),
                      QStringLiteral("كد")};
    d.delete_question = delete_question();
    d.deleted_notice = false;
    d.reg = centre_register(kind);
    d.table = kind.table;
    d.key_column = kind.code_column;
    // Same order as list_headers above: class, group, name, code. Changing one without the other
    // puts columns under the wrong heading.
    d.list_columns = {kind.class_column, kind.group_column, kind.name_column, kind.code_column};
    d.key_box = named(kind, "Mcenter_code", "Mprojeh_code");
    d.right_key = QStringLiteral("MENU_AMKAN_UPDATEABLE");
    // The code box takes exactly the company's code width, filled with
    // zeros on the left when it is left.
    const auto width = [&kind] {
        // The login and the width are read when the box asks, not when the screen is declared, so
        // the width follows the current company and its codes. The kind is held by reference and
        // must outlive the screen.
        login_state& state = current_login();
        return code_width(kit::session_connection(state), kind, state.current_company);
    };
    // Both pick boxes draw on the list_group store and differ in list number and editor button:
    // for centres lists 1 and 2, for projects 3 and 4.
    const auto list_box = [&](const char* box, const char* caption, const QString& column, int list, const char* button) {
        return masterdata::base_list_field_with_editor(QString::fromLatin1(box), QString::fromUtf8(caption), column, 20,
                                                       masterdata::list_store::list_group, list, d.form_name,
                                                       QString::fromLatin1(button));
    };
    d.fields = {
        kit::field(d.key_box, named(kind, "كد مركز ", "كد پروژه"), kind.code_column, 5).padded_to(width),
        kit::field(named(kind, "Mcenter_name", "Mprojeh_name"), named(kind, "نام مركز ", "نام پروژه"),
                   kind.name_column, 30),
        list_box(c ? "mcenter_tabag" : "mprojeh_tabag", "طبقه بندي", kind.class_column, kind.class_list, "SSCommand1"),
        list_box(c ? "mcenter_group" : "mprojeh_group", "گروه بندي", kind.group_column, kind.group_list, "SSCommand2")};
    // Only centres have the account columns; the register declares moein1, taf1, moein2 and taf2
    // under the same condition, so the two must stay in step.
    if (c) {
        d.fields.push_back(account("moein_list1", "حساب فروش مركز - معين", "moein1"));
        d.fields.push_back(account("taf_list1", "حساب فروش مركز - تفصيلي", "taf1"));
        d.fields.push_back(account("moein_list2", "حساب مرجوعي از فروش مركز - معين", "moein2"));
        d.fields.push_back(account("taf_list2", "حساب مرجوعي از فروش مركز - تفصيلي", "taf2"));
    }
    d.fields.push_back(kit::field(named(kind, "mCENTER_attach", "mprojeh_attach"), QStringLiteral("ملاحظات"),
                                  kind.attach_column, 1000, field_kind::notes));
    d.fields.push_back(kit::field(QStringLiteral("mactive"), QStringLiteral("فعال"), QStringLiteral("active"), 0, field_kind::check));
    return d;
}

// Keeps references to the kind and the login state, not copies; both must live as long as the
// form.
centre_form::centre_form(const centre_kind& kind, login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(kind), access, parent), kind_(kind), state_(state)
{
    set_child_form(this);
    set_login(state);
    // The entry area is the parent and so deletes the button; widen_ does not own it.
    widen_ = new QPushButton(named(kind, "کد مرکز 5 رقمي گردد", "کد پروژه 5 رقمي گردد"), entry_fields());
    widen_->setObjectName(QStringLiteral("SSCommand3"));
    connect(widen_, &QPushButton::clicked, this, &centre_form::widen);
    auto* outer = new QVBoxLayout(entry_fields());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(widen_, 0, Qt::AlignLeft);
    outer->addStretch(1);
    if (auto* notes = field_as<QPlainTextEdit>(named(kind, "mCENTER_attach", "mprojeh_attach")))
        notes->setMaximumHeight(70);
    // The account lists are offered from the start (and read again as each
    // drops down).
    for (int i = 0; kind.has_accounts && i < 4; ++i) {
        // The caption label is looked up as the box name plus "_name" and renamed, so
        // moein_list1_name becomes moein_name1. After this it can be found only by the new name.
        if (auto* label = findChild<QLabel*>(QLatin1String(account_boxes[i][0]) + QStringLiteral("_name")))
            label->setObjectName(QLatin1String(account_boxes[i][1]));
        if (auto* pick = field_as<kit::pick_box>(QLatin1String(account_boxes[i][0])))
            pick->refill();
    }
}

centre_form::~centre_form() = default;

QLineEdit* centre_form::box(const QString& name) const { return field_as<QLineEdit>(name); }
QComboBox* centre_form::class_box() const { return field_as<QComboBox>(named(kind_, "mcenter_tabag", "mprojeh_tabag")); }
QComboBox* centre_form::group_box() const { return field_as<QComboBox>(named(kind_, "mcenter_group", "mprojeh_group")); }

void centre_form::after_show(const kit::field_row&)
{
    // The print button prints the list grid: it holds the register's rows
    // from the first record shown on, whichever tab is open.
    if (!list_loaded_) {
        // Set before the reload, so a record shown during it would not start another one.
        list_loaded_ = true;
        reload_list();
    }
}

// A save can change a code, name, class or group that the grid shows, so its rows are read again.
void centre_form::after_save(const QVariant&) { reload_list(); }

void centre_form::after_delete() { reload_list(); }

void centre_form::prepare_new()
{
    // A new record starts active.
    if (auto* active = field_as<QCheckBox>(QStringLiteral("mactive")))
        active->setChecked(true);
    record_screen::prepare_new();
}

void centre_form::widen()
{
    // An answer of 1 is a yes. The second question is asked only after a yes to the first, and any
    // other answer leaves the codes untouched.
    if (msg_yesno_big(widen_question(kind_), this) != 1 || msg_yesno(sure_question(), this) != 1)
        return;
    try {
        begin_busy();
        widen_codes(kit::session_connection(state_), kind_, state_.current_company);
        end_busy();
    } catch (const db_error& e) {
        // The busy state ends before the error is reported, as it does before the notice on
        // success. The form stays open after a database error.
        end_busy();
        report_db_error(e);
        return;
    }
    show_notice(kind_.widen_done);
    // What the form shows was read before the codes changed, so it is closed rather than
    // refreshed.
    close_form(this);
}

} // namespace kavon::centres
