#include "centres/centre_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "centres/centre_kind.h"
#include "centres/collection_form.h"
#include "kit/widgets/boxes.h"
#include "services/data/pick_lists.h"
#include "centres/setup_form.h"
#include "centres/centre_register.h"
#include "centres/code_tools.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_form.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::centres {

using kit::field_kind;
using kit::field_row;

namespace {

bool is_centre(const centre_kind& kind) { return kind.use_column == QLatin1String("center"); }

QString code_box(const centre_kind& kind) { return is_centre(kind) ? QStringLiteral("Mcenter_code") : QStringLiteral("Mprojeh_code"); }
QString name_box(const centre_kind& kind) { return is_centre(kind) ? QStringLiteral("Mcenter_name") : QStringLiteral("Mprojeh_name"); }

QString class_box_name(const centre_kind& kind) { return is_centre(kind) ? QStringLiteral("mcenter_tabag") : QStringLiteral("mprojeh_tabag"); }
QString group_box_name(const centre_kind& kind) { return is_centre(kind) ? QStringLiteral("mcenter_group") : QStringLiteral("mprojeh_group"); }

const char* const account_columns_boxes[] = {"moein_list1", "taf_list1", "moein_list2", "taf_list2"};
const char* const account_name_boxes[] = {"moein_name1", "taf_name1", "moein_name2", "taf_name2"};

} // namespace

record::record_screen_declaration centre_form::declaration(const centre_kind& kind)
{
    const bool c = is_centre(kind);
    record::record_screen_declaration d;
    d.form_name = c ? QStringLiteral("CENTER") : QStringLiteral("projeh");
    d.caption = c ? QStringLiteral("تعريف مراكز & امكانات") : QStringLiteral("تعريف پروژه ها & امكانات");
    d.list_grid_name = QStringLiteral("SSDBGrid1");
    d.list_headers = {QStringLiteral("طبقه بندي"), QStringLiteral("گروه بندي"),
                      c ? QStringLiteral("نام مركز") : QStringLiteral("نام پروژه"), QStringLiteral("كد")};
    d.delete_question = delete_question();
    d.reg = centre_register(kind);
    d.table = kind.table;
    d.key_column = kind.code_column;
    d.list_columns = {kind.class_column, kind.group_column, kind.name_column, kind.code_column};
    d.key_box = code_box(kind);
    d.right_key = QStringLiteral("MENU_AMKAN_UPDATEABLE");
    kit::field_decl code = kit::field(code_box(kind), c ? QStringLiteral("كد مركز ") : QStringLiteral("كد پروژه"),
                                      kind.code_column, 5);
    kit::field_decl name = kit::field(name_box(kind), c ? QStringLiteral("نام مركز ") : QStringLiteral("نام پروژه"),
                                      kind.name_column, 30);
    // Class and group: names picked from their base lists, with a blank
    // first row to clear the box.
    const auto list_box = [](const QString& box, const QString& caption, const QString& column, int list_code) {
        kit::field_decl f = masterdata::base_list_field(box, caption, column, 20, masterdata::list_store::list_group,
                                                        list_code);
        f.rows = [rows = std::move(f.rows)] {
            std::vector<QStringList> out = rows();
            out.insert(out.begin(), QStringList{QString(), QString()});
            return out;
        };
        return f;
    };
    d.fields = {code, name,
                list_box(class_box_name(kind), QStringLiteral("طبقه بندي"), kind.class_column, kind.class_list),
                list_box(group_box_name(kind), QStringLiteral("گروه بندي"), kind.group_column, kind.group_list)};
    if (c) {
        // A subsidiary account's third column says whether it takes a
        // detail account: "بله" for taf_ok 1, "خير" for anything else.
        const auto account = [&d](const char* box, const QString& caption, const char* column, const char*) {
            const bool moein = QByteArray(box).startsWith("moein");
            kit::field_decl f =
                moein ? kit::account_field(QLatin1String(box), caption, QLatin1String(column), 20, lookup_list::hasab_moein,
                                           {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("taf_ok")})
                      : kit::account_field(QLatin1String(box), caption, QLatin1String(column), 20, lookup_list::hasab_taf);
            if (moein) {
                f.more = [](const QStringList& row) {
                    return row.value(2) == QLatin1String("1") ? QStringLiteral("بله") : QStringLiteral("خير");
                };
                f.headings = {QStringLiteral("معين"), QStringLiteral("نام حساب"), QStringLiteral("تفصيلي پذير")};
            } else {
                f.headings = {QStringLiteral("تفصيلي"), QStringLiteral("نام حساب")};
            }
            d.fields.push_back(f);
        };
        account("moein_list1", QStringLiteral("حساب فروش مركز - معين"), "moein1", "moein_name1");
        account("taf_list1", QStringLiteral("حساب فروش مركز - تفصيلي"), "taf1", "taf_name1");
        account("moein_list2", QStringLiteral("حساب مرجوعي از فروش مركز - معين"), "moein2", "moein_name2");
        account("taf_list2", QStringLiteral("حساب مرجوعي از فروش مركز - تفصيلي"), "taf2", "taf_name2");
    }
    d.fields.push_back(kit::field(c ? QStringLiteral("mCENTER_attach") : QStringLiteral("mprojeh_attach"),
                                  QStringLiteral("ملاحظات"), kind.attach_column, 1000, field_kind::notes));
    d.fields.push_back(kit::field(QStringLiteral("mactive"), QStringLiteral("فعال"), QStringLiteral("active"), 0, field_kind::check));
    return d;
}

centre_form::centre_form(const centre_kind& kind, login_state& state, kit::screen_access access, QWidget* parent)
    : record_screen(declaration(kind), access, parent), kind_(kind), state_(state)
{
    set_child_form(this);
    set_login(state);
    const bool c = is_centre(kind);
    // The buttons that open the class and group lists stand beside their
    // boxes.
    const auto list_button = [this](const QString& box_name, const QString& caption, const QString& button,
                                    const char* list_form) {
        QWidget* box = field(box_name);
        auto* form = box ? qobject_cast<QFormLayout*>(box->parentWidget()->layout()) : nullptr;
        int at = -1;
        QFormLayout::ItemRole role{};
        if (form)
            form->getWidgetPosition(box, &at, &role);
        if (at < 0)
            return;
        auto* holder = new QWidget(box->parentWidget());
        form->removeWidget(box);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        box->setParent(holder);
        box->setMinimumWidth(200);
        row->addWidget(box, 1);
        auto* open = new QPushButton(holder);
        open->setObjectName(button);
        open->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        open->setToolTip(caption);
        row->addWidget(open);
        form->setWidget(at, QFormLayout::FieldRole, holder);
        const QString target = QString::fromLatin1(list_form);
        const QString form_name = record_screen::declaration().form_name;
        connect(open, &QPushButton::clicked, this, [form_name, button, target] {
            masterdata::open_list_from(form_name, button, target);
        });
    };
    list_button(class_box_name(kind), QStringLiteral("طبقه بندي"), QStringLiteral("SSCommand1"),
                c ? "list_tabag_center" : "list_tabag_projeh");
    list_button(group_box_name(kind), QStringLiteral("گروه بندي"), QStringLiteral("SSCommand2"),
                c ? "list_group_center" : "list_group_projeh");
    auto* form = new QFormLayout;
    widen_ = new QPushButton(c ? QStringLiteral("کد مرکز 5 رقمي گردد") : QStringLiteral("کد پروژه 5 رقمي گردد"), entry_fields());
    widen_->setObjectName(QStringLiteral("SSCommand3"));
    connect(widen_, &QPushButton::clicked, this, &centre_form::widen);
    form->addRow(QString(), widen_);
    auto* outer = new QVBoxLayout(entry_fields());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(form);
    outer->addStretch(1);

    if (QWidget* notes = field(c ? QStringLiteral("mCENTER_attach") : QStringLiteral("mprojeh_attach")))
        notes->setMaximumHeight(70);
    // The account names keep their own box names; the account lists are
    // offered from the start (and read again as each drops down).
    for (int i = 0; c && i < 4; ++i) {
        if (auto* label = findChild<QLabel*>(QLatin1String(account_columns_boxes[i]) + QStringLiteral("_name")))
            label->setObjectName(QLatin1String(account_name_boxes[i]));
        if (auto* pick = field_as<kit::pick_box>(QLatin1String(account_columns_boxes[i])))
            pick->refill();
    }
    QLineEdit* code = box(code_box(kind));
    attach_number_filter(code);
    code->setAlignment(Qt::AlignCenter);
    code->installEventFilter(this);
}

centre_form::~centre_form() = default;

QLineEdit* centre_form::box(const QString& name) const { return field_as<QLineEdit>(name); }
QComboBox* centre_form::class_box() const { return field_as<QComboBox>(class_box_name(kind_)); }
QComboBox* centre_form::group_box() const { return field_as<QComboBox>(group_box_name(kind_)); }

connection& centre_form::conn() { return kit::session_connection(state_); }

bool centre_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (QLineEdit* code = box(code_box(kind_)); watched == code && code->isEnabled()) {
            code->setText(zero_pad(trim_blanks(code->text()), code_width(conn(), kind_, state_.current_company)));
        }
    }
    return record_screen::eventFilter(watched, event);
}

void centre_form::after_show(const field_row&)
{
    // The print button prints the list grid: it holds the register's rows
    // from the first record shown on, whichever tab is open.
    if (!list_loaded_) {
        list_loaded_ = true;
        reload_list();
    }
}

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
    if (msg_yesno_big(widen_question(kind_), this) != 1 || msg_yesno(sure_question(), this) != 1)
        return;
    try {
        begin_busy();
        widen_codes(conn(), kind_, state_.current_company);
        end_busy();
    } catch (const db_error& e) {
        end_busy();
        report_db_error(e);
        return;
    }
    show_notice(kind_.widen_done);
    close_form(this);
}

} // namespace kavon::centres
