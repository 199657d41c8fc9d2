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
#include "centres/shared_list.h"
#include "kit/widgets/boxes.h"
#include "services/data/pick_lists.h"
#include "centres/setup_form.h"
#include "centres/centre_register.h"
#include "centres/code_tools.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_form.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"

namespace kavon::centres {

using kit::field_kind;
using kit::field_row;

namespace {

bool is_centre(const centre_kind& kind) { return kind.use_column == QLatin1String("center"); }

QString code_box(const centre_kind& kind) { return is_centre(kind) ? QStringLiteral("Mcenter_code") : QStringLiteral("Mprojeh_code"); }
QString name_box(const centre_kind& kind) { return is_centre(kind) ? QStringLiteral("Mcenter_name") : QStringLiteral("Mprojeh_name"); }

const char* const account_columns_boxes[] = {"moein_list1", "taf_list1", "moein_list2", "taf_list2"};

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
    d.fields = {code, name};
    if (c) {
        const auto account = [&d](const char* box, const QString& caption, const char* column, const char* name) {
            kit::field_decl f = kit::field(QLatin1String(box), caption, QLatin1String(column), 20, field_kind::pick);
            f.companion = QLatin1String(name);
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
    : record_screen(declaration(kind), access, parent), kind_(kind), state_(state),
      lists_(std::make_unique<masterdata::base_lists>())
{
    set_child_form(this);
    set_login(state);
    const bool c = is_centre(kind);
    auto* form = new QFormLayout;
    const auto pick_row = [&](const QString& name, const QString& caption, const QString& button, int list_code,
                              const char* list_form) {
        auto* box = new refilling_combo(entry_fields());
        box->setObjectName(name);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(200);
        box->before_popup = [this, box, list_code] { refill(box, list_code); };
        box->installEventFilter(this);
        auto* open = new QPushButton(entry_fields());
        open->setObjectName(button);
        open->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        open->setToolTip(caption);
        const QString target = QString::fromLatin1(list_form);
        const QString form_name = record_screen::declaration().form_name;
        connect(open, &QPushButton::clicked, this, [form_name, button, target] {
            masterdata::open_list_from(form_name, button, target);
        });
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(open);
        form->addRow(caption, row);
        return box;
    };
    class_ = pick_row(c ? QStringLiteral("mcenter_tabag") : QStringLiteral("mprojeh_tabag"), QStringLiteral("طبقه بندي"),
                      QStringLiteral("SSCommand1"), kind.class_list, c ? "list_tabag_center" : "list_tabag_projeh");
    group_ = pick_row(c ? QStringLiteral("mcenter_group") : QStringLiteral("mprojeh_group"), QStringLiteral("گروه بندي"),
                      QStringLiteral("SSCommand2"), kind.group_list, c ? "list_group_center" : "list_group_projeh");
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
    // The account boxes offer the shared account lists as they stand when
    // they drop down.
    for (int i = 0; c && i < 4; ++i)
        if (auto* pick = field_as<kit::pick_box>(QLatin1String(account_columns_boxes[i]))) {
            const lookup_list list = i % 2 == 0 ? lookup_list::hasab_moein : lookup_list::hasab_taf;
            if (list == lookup_list::hasab_moein)
                pick->set_headings({QStringLiteral("معين"), QStringLiteral("نام حساب"), QStringLiteral("تفصيلي پذير")});
            else
                pick->set_headings({QStringLiteral("تفصيلي"), QStringLiteral("نام حساب")});
            pick->before_popup = [this, pick, list] { fill_accounts(pick, list); };
            fill_accounts(pick, list);
        }
    QLineEdit* code = box(code_box(kind));
    attach_number_filter(code);
    code->setAlignment(Qt::AlignCenter);
    code->installEventFilter(this);
}

centre_form::~centre_form() = default;

QLineEdit* centre_form::box(const QString& name) const { return field_as<QLineEdit>(name); }
QComboBox* centre_form::class_box() const { return class_; }
QComboBox* centre_form::group_box() const { return group_; }

connection& centre_form::conn() { return kit::session_connection(state_); }

void centre_form::refill(refilling_combo* box, int list_code)
{
    try {
        const auto list = lists_->use(conn(), masterdata::list_store::list_group, list_code, state_.current_company);
        const QString typed = box->currentText();
        box->clear();
        box->addItem(QString());
        box->addItems(list->names());
        box->setEditText(typed);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void centre_form::fill_accounts(kit::pick_box* box, lookup_list list)
{
    // A subsidiary account's third column says whether it takes a detail
    // account: "بله" for taf_ok 1, "خير" for anything else.
    const bool moein = list == lookup_list::hasab_moein;
    try {
        std::vector<kit::pick_box::choice> choices;
        const QStringList columns = moein ? QStringList{QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("taf_ok")}
                                          : QStringList{QStringLiteral("number"), QStringLiteral("name")};
        for (QStringList& row : shared_columns(conn(), state_, list, columns))
            choices.push_back({std::move(row[0]), std::move(row[1]),
                               moein ? (row[2] == QLatin1String("1") ? QStringLiteral("بله") : QStringLiteral("خير"))
                                     : QString()});
        box->set_choices(std::move(choices));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool centre_form::picked(refilling_combo* box, int list_code)
{
    const QString text = trim_blanks(box->currentText());
    if (text.isEmpty())
        return true;
    try {
        const auto list = lists_->use(conn(), masterdata::list_store::list_group, list_code, state_.current_company);
        for (const QString& name : list->names())
            if (name == text)
                return true;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    msg_box(state_.invalid_value_message);
    return false;
}

bool centre_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == class_ || watched == group_) {
            auto* box = static_cast<refilling_combo*>(watched);
            if (!picked(box, box == class_ ? kind_.class_list : kind_.group_list))
                box->setFocus();
        } else if (QLineEdit* code = box(code_box(kind_)); watched == code && code->isEnabled()) {
            code->setText(zero_pad(trim_blanks(code->text()), code_width(conn(), kind_, state_.current_company)));
        }
    }
    return record_screen::eventFilter(watched, event);
}

bool centre_form::before_save(field_row& row, bool)
{
    for (auto [box, list] : {std::pair{class_, kind_.class_list}, std::pair{group_, kind_.group_list}})
        if (!picked(box, list)) {
            box->setFocus();
            return false;
        }
    row.insert(kind_.class_column, class_->currentText());
    row.insert(kind_.group_column, group_->currentText());
    return true;
}

void centre_form::after_show(const field_row& row)
{
    // The print button prints the list grid: it holds the register's rows
    // from the first record shown on, whichever tab is open.
    if (!list_loaded_) {
        list_loaded_ = true;
        reload_list();
    }
    class_->setEditText(row.value(kind_.class_column).toString());
    group_->setEditText(row.value(kind_.group_column).toString());
}

void centre_form::after_save(const QVariant&) { reload_list(); }

void centre_form::after_delete() { reload_list(); }

void centre_form::clear_fields()
{
    record_screen::clear_fields();
    if (class_) {
        class_->setEditText(QString());
        group_->setEditText(QString());
    }
}

void centre_form::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    if (class_) {
        class_->setEnabled(on);
        group_->setEnabled(on);
    }
}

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
