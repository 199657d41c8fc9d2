#include "sending/sending_screen.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "database/system_log.h"
#include "kit/session.h"
#include "kit/work/long_task.h"
#include "sending/sending_log.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "services/data/text_helpers.h"

namespace kavon::sending {

namespace {

const QString sure_question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
const QString nothing_listed = QStringLiteral(" اطلاعاتي مشخص نشده است ... ");
const QString no_transfer_folder =
    QStringLiteral(" محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد ");
const QString save_failed = QStringLiteral(" اشکالي در ذخيره اطلاعات وجود دارد ");
const QString load_failed = QStringLiteral(" اشکالي در انتخاب فايل وجود دارد ");
const QString loaded_notice = QStringLiteral(" اطلاعات منتقل گرديد ");

sending_screen::file_chooser& chooser()
{
    static sending_screen::file_chooser c;
    return c;
}

QString choose_list_file(QWidget* owner, const login_state& state)
{
    if (chooser())
        return chooser()(owner);
    return file_dialog(owner, true, QString(), state.file_transfer_folder.trimmed(),
                       add_file_filter(QString(), QStringLiteral("XML"), QStringLiteral("*.xml")));
}

} // namespace

void sending_screen::set_list_file_chooser(file_chooser c) { chooser() = std::move(c); }

sending_screen::sending_screen(const sending_kind_decl& kind, login_state& state, const form_args& args,
                               QWidget* parent)
    : QWidget(parent), kind_(kind), state_(state)
{
    setObjectName(kind_.form);
    setWindowTitle(kind_.caption);
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1);

    settings_tab_ = new QWidget(SSTab1);
    SSTab1->addTab(settings_tab_, QStringLiteral("تنظيمات"));

    send_tab_ = new QWidget(SSTab1);
    auto* page = new QVBoxLayout(send_tab_);
    send_tools_ = new QHBoxLayout;
    page->addLayout(send_tools_);
    auto* note = new QLabel(kind_.note, send_tab_);
    note->setObjectName(QStringLiteral("Label_note"));
    page->addWidget(note);
    SSDBGrid1 = new recipient_grid(kind_, send_tab_);
    page->addWidget(SSDBGrid1, 1);
    auto* files = new QHBoxLayout;
    mfile_file = new QLineEdit(send_tab_);
    mfile_file->setObjectName(QStringLiteral("mfile_file"));
    mfile_file->setReadOnly(true);
    find = new QPushButton(QStringLiteral("انتخاب فايل"), send_tab_);
    find->setObjectName(QStringLiteral("find"));
    update = new QPushButton(QStringLiteral("ذخيره بصورت XML"), send_tab_);
    update->setObjectName(QStringLiteral("update"));
    m_calc = new QPushButton(kind_.send_caption, send_tab_);
    m_calc->setObjectName(QStringLiteral("m_calc"));
    files->addWidget(mfile_file, 1);
    files->addWidget(find);
    files->addWidget(update);
    files->addStretch();
    files->addWidget(m_calc);
    page->addLayout(files);
    SSTab1->addTab(send_tab_, kind_.send_tab);

    connect(find, &QPushButton::clicked, this, [this] { load_list(); });
    connect(update, &QPushButton::clicked, this, [this] { save_list(); });
    connect(m_calc, &QPushButton::clicked, this, [this] { send(); });

    SSDBGrid1->append(recipients_from_handover(kind_, args.value(recipients_arg).toList()));
    if (!load_saved_grid_layout(SSDBGrid1)) {
        const QString path = grid_layout_path(SSDBGrid1);
        if (!path.isEmpty())
            save_grid_layout(SSDBGrid1, path);
    }
    resize(900, 560);
}

sending_screen::~sending_screen() = default;

sending_log_tab* sending_screen::add_log_tab(const QString& table, std::vector<log_column> columns)
{
    log_tab_ = new sending_log_tab(table, std::move(columns), state_, SSTab1);
    SSTab1->addTab(log_tab_, QStringLiteral("گزارشات"));
    return log_tab_;
}

bool sending_screen::check_right() const
{
    if (kit::store_login(state_).allowed(kind_.right))
        return true;
    show_notice(no_access_notice);
    return false;
}

bool sending_screen::load_list(QString path)
{
    if (path.isEmpty())
        path = choose_list_file(this, state_);
    mfile_file->setText(path.toUpper());
    busy_guard busy;
    QString why;
    const std::optional<std::vector<recipient>> rows = read_list_file(kind_, path, &why);
    if (!rows) {
        show_notice(load_failed);
        return false;
    }
    SSDBGrid1->append(*rows);
    show_notice(loaded_notice);
    return true;
}

QString sending_screen::save_list()
{
    const std::vector<recipient> rows = SSDBGrid1->recipients();
    if (rows.empty()) {
        show_notice(nothing_listed);
        return {};
    }
    const QString folder = state_.file_transfer_folder.trimmed();
    if (folder.isEmpty()) {
        show_notice(no_transfer_folder);
        return {};
    }
    if (!msg_yesno(sure_question, this))
        return {};
    busy_guard busy;
    try {
        const QString stamp = companies::server_stamp(kit::session_connection(state_));
        const QString path = QDir(folder).filePath(list_file_name(kind_, stamp, QTime::currentTime()));
        QString why;
        if (!write_list_file(kind_, path, rows, &why)) {
            show_notice(save_failed + why);
            return {};
        }
        show_notice(QStringLiteral(" فايل ") + path_in_text(QDir::toNativeSeparators(path).toUpper()) + QStringLiteral(" ذخيره شد "));
        return path;
    } catch (const db_error&) {
        show_notice(save_failed);
        return {};
    }
}

bool sending_screen::send()
{
    const std::vector<recipient> rows = SSDBGrid1->recipients();
    if (rows.empty()) {
        msg_box(kind_.empty_list, this);
        return false;
    }
    if (!check_right())
        return false;
    return send_rows(rows);
}

bool sending_screen::send_as_one_job(const std::function<void(const store::login& on)>& send)
{
    const store::login who = kit::store_login(state_);
    bool stop_asked = false;
    kit::long_task_options options;
    options.tell_stopped = false;
    options.cut_statements = false;
    kit::run_long_task_on(
        this, windowTitle(), who.db().params(),
        [&](connection& conn, work_progress& progress) {
            progress.begin_step(kind_.send_caption, 1);
            store::login on = who;
            on.conn = &conn;
            send(on);
            progress.advance();
            stop_asked = progress.stop_asked();
        },
        options);
    return stop_asked;
}

void sending_screen::tell_unstoppable() { show_notice(unstoppable_send_text); }

void sending_screen::closeEvent(QCloseEvent* event)
{
    if (!settings_saved_) {
        settings_saved_ = true;
        save_settings();
    }
    QWidget::closeEvent(event);
}

void add_sending_screen(const sending_kind_decl& kind,
                        std::function<sending_screen*(login_state& state, const form_args& args)> make)
{
    form_registry::instance().add(kind.form, [&kind, make](const form_args& args) -> QWidget* {
        const bool held = current_rights().flags().value(kind.right) || has_right(kind.right);
        if (!held && !args.value(opened_by_toolbar_arg).toBool()) {
            show_notice(no_access_notice);
            return nullptr;
        }
        sending_screen* screen = make(current_login(), args);
        kit::mark_child_screen(screen);
        return screen;
    });
}

} // namespace kavon::sending
