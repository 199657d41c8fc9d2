#include "sending/sms_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/session.h"
#include "kit/work/long_task.h"
#include "sending/sending_setup.h"
#include "sending/sms_modem.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"

namespace kavon::sending {

namespace {

const QString sure_question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
const QString no_method = QStringLiteral(" يکي از روشهاي ارسال بايد انتخاب گردد .... ارسال امكان پذير نيست ");
const QString default_parameter = QStringLiteral("COM3, 9600");
const QStringList modes{QStringLiteral("Serial"), QStringLiteral("Infrared"), QStringLiteral("Bluetooth"),
                        QStringLiteral("Usb mode")};
// The columns of `sms_setup` the screen shows and writes.
const QStringList setup_columns{QStringLiteral("mode"),    QStringLiteral("protocol"), QStringLiteral("parameter"),
                                QStringLiteral("port"),    QStringLiteral("carbar1"),  QStringLiteral("password1"),
                                QStringLiteral("subject"), QStringLiteral("no_sms"),   QStringLiteral("select_sms")};
const QStringList protocols{QStringLiteral("AT Command"), QStringLiteral("Nokia Command"),
                            QStringLiteral("Nokia FBUS"), QStringLiteral("Nokia MBUS")};

sms::modem::timeouts& modem_timeouts()
{
    static sms::modem::timeouts t;
    return t;
}

QLineEdit* box(QWidget* parent, const QString& name, bool read_only = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(read_only);
    return e;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Sets a combo to a stored text: an entry of its list, else (an editable
// combo) the text as typed.
void show_text(QComboBox* combo, const QString& text)
{
    const int at = combo->findText(text);
    if (at >= 0)
        combo->setCurrentIndex(at);
    else if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace

void sms_form::set_modem_timeouts(int command_ms, int prompt_ms, int submit_ms)
{
    modem_timeouts() = {command_ms, prompt_ms, submit_ms};
}

sms_form::sms_form(login_state& state, const form_args& args, QWidget* parent)
    : sending_screen(kind_decl(sending_kind::sms), state, args, parent),
      component_(std::make_unique<sms::modem>(modem_timeouts())),
      modem_(std::make_unique<sms::modem>(modem_timeouts()))
{
    build_settings();
    build_send_tools();
    add_log_tab(QStringLiteral("SMS_carbar_control"),
                {{QStringLiteral("attach"), QStringLiteral("توضيح")},
                 {QStringLiteral("serial"), QStringLiteral("كد كاربر")},
                 {QStringLiteral("name"), QStringLiteral("نام كاربر")},
                 {QStringLiteral("datetime"), QStringLiteral("تاريخ / ساعت")}});
    load_settings();
}

sms_form::~sms_form() = default;

void sms_form::build_settings()
{
    QWidget* tab = settings_tab();
    auto* outer = new QVBoxLayout(tab);

    auto* ticks = new QHBoxLayout;
    ticks_ = new QButtonGroup(tab);
    ticks_->setExclusive(true);
    const QStringList captions{QStringLiteral("از طريق مودم Gsm روش اول"), QStringLiteral("از طريق مودم Gsm روش دوم"),
                               QStringLiteral("از طريق مودم Gsm روش سوم"), QStringLiteral("از طريق سامانه Persian")};
    QCheckBox** boxes[] = {&select1, &select2, &select3, &select4};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QCheckBox(captions[i], tab);
        (*boxes[i])->setObjectName(QStringLiteral("select%1").arg(i + 1));
        ticks_->addButton(*boxes[i], i + 1);
        ticks->addWidget(*boxes[i]);
    }
    outer->addLayout(ticks);

    SSTab2 = new QTabWidget(tab);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    outer->addWidget(SSTab2, 1);
    connect(ticks_, &QButtonGroup::idClicked, this, [this](int id) { SSTab2->setCurrentIndex(id - 1); });

    // The first method: a GSM device that answers AT commands.
    auto* first = new QWidget(SSTab2);
    auto* f1 = new QGridLayout(first);
    mMode = new QComboBox(first);
    mMode->setObjectName(QStringLiteral("mMode"));
    mMode->addItems(modes);
    mProtocol = new QComboBox(first);
    mProtocol->setObjectName(QStringLiteral("mProtocol"));
    mProtocol->addItems(protocols);
    mParameter = box(first, QStringLiteral("mParameter"));
    txManufacture1 = box(first, QStringLiteral("txManufacture1"), true);
    txModel1 = box(first, QStringLiteral("txModel1"), true);
    txIMEI1 = box(first, QStringLiteral("txIMEI1"), true);
    txNetwork1 = box(first, QStringLiteral("txNetwork1"), true);
    const std::pair<QString, QWidget*> rows[] = {
        {QStringLiteral("Mode"), mMode},           {QStringLiteral("Protocol"), mProtocol},
        {QStringLiteral("Parameter"), mParameter}, {QStringLiteral("Manufacture"), txManufacture1},
        {QStringLiteral("Model"), txModel1},       {QStringLiteral("IMEI"), txIMEI1},
        {QStringLiteral("Network"), txNetwork1}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        f1->addWidget(new QLabel(caption, first), r, 0);
        f1->addWidget(w, r++, 1);
    }
    cmdConnect1 = button(first, QStringLiteral("cmdConnect1"), QStringLiteral("ايجاد ارتباط"));
    cmdDisconnect1 = button(first, QStringLiteral("cmdDisconnect1"), QStringLiteral("قطع ارتباط"));
    cmdDisconnect1->setEnabled(false);
    f1->addWidget(cmdConnect1, r, 0);
    f1->addWidget(cmdDisconnect1, r, 1);
    f1->setRowStretch(r + 1, 1);
    connect(cmdConnect1, &QPushButton::clicked, this, [this] { connect_device(); });
    connect(cmdDisconnect1, &QPushButton::clicked, this, [this] { disconnect_device(); });
    SSTab2->addTab(first, QStringLiteral("Gsm روش اول"));

    // The second method: the modem's serial port.
    auto* second = new QWidget(SSTab2);
    auto* f2 = new QGridLayout(second);
    mport = new QComboBox(second);
    mport->setObjectName(QStringLiteral("mport"));
    mport->setEditable(true);
    mport->addItems(sms::present_ports());
    f2->addWidget(new QLabel(QStringLiteral("شماره پورت"), second), 0, 0);
    f2->addWidget(mport, 0, 1);
    SSCommand1 = button(second, QStringLiteral("SSCommand1"), QStringLiteral("ايجاد ارتباط"));
    f2->addWidget(SSCommand1, 1, 1);
    f2->setRowStretch(2, 1);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { open_port(); });
    SSTab2->addTab(second, QStringLiteral("Gsm روش دوم"));

    // The third method sets nothing: the file goes to the transfer folder.
    SSTab2->addTab(new QWidget(SSTab2), QStringLiteral("Gsm روش سوم"));

    // The web panel.
    auto* web = new QWidget(SSTab2);
    auto* panels = new QTabWidget(web);
    panels->setObjectName(QStringLiteral("SSTab3"));
    auto* persian = new QWidget(panels);
    auto* f4 = new QFormLayout(persian);
    mcarbar1 = box(persian, QStringLiteral("mcarbar1"));
    mpassword1 = box(persian, QStringLiteral("mpassword1"));
    mpassword1->setEchoMode(QLineEdit::Password);
    f4->addRow(QStringLiteral("نام کاربري"), mcarbar1);
    f4->addRow(QStringLiteral("رمز عبور"), mpassword1);
    panels->addTab(persian, QStringLiteral("Persian"));
    (new QVBoxLayout(web))->addWidget(panels);
    SSTab2->addTab(web, QStringLiteral("اينترنت"));

    auto* common = new QFormLayout;
    mselect_sms = new QComboBox(tab);
    mselect_sms->setObjectName(QStringLiteral("mselect_sms"));
    mselect_sms->addItem(QString());
    mselect_sms->addItems(sms::method_texts());
    msubject = box(tab, QStringLiteral("msubject"));
    msubject->setMaxLength(200);
    common->addRow(QStringLiteral("انتخاب روش ارسال اس ام اس"), mselect_sms);
    common->addRow(QStringLiteral("متن نمونه"), msubject);
    outer->addLayout(common);
}

void sms_form::build_send_tools()
{
    SSCommand2 = button(send_tab(), QStringLiteral("SSCommand2"),
                        QStringLiteral("متن ارسالي بخش تنظيمات به متن ارسالي ليست شرکتها کپي ميگردد"));
    SSCommand3 = button(send_tab(), QStringLiteral("SSCommand3"),
                        QStringLiteral("متن ارسالي بخش تنظيمات به متن ارسالي ليست شرکتها اضافه ميگردد"));
    // The captions say what the buttons do; the hints say it again when a
    // narrow window cuts a caption short.
    SSCommand2->setToolTip(SSCommand2->text());
    SSCommand3->setToolTip(SSCommand3->text());
    send_tools()->addWidget(SSCommand2);
    send_tools()->addWidget(SSCommand3);
    send_tools()->addStretch(1);
    connect(SSCommand2, &QPushButton::clicked, this, [this] { copy_text_to_rows(false); });
    connect(SSCommand3, &QPushButton::clicked, this, [this] { copy_text_to_rows(true); });
}

void sms_form::load_settings()
{
    store::declared_row row;
    try {
        sending_setup setup(kind(), kit::store_login(state()), setup_columns);
        QString why;
        row = setup.load(&why);
        if (!why.isEmpty())
            show_notice(why);
    } catch (const db_error& e) {
        report_error(e);
        return;
    }
    const auto text = [&](const char* column) { return row.value(QLatin1String(column)).toString(); };
    show_text(mselect_sms, text("select_sms"));
    show_text(mMode, text("mode"));
    show_text(mProtocol, text("protocol"));
    mParameter->setText(text("parameter").trimmed().isEmpty() ? default_parameter : text("parameter"));
    show_text(mport, text("port"));
    mcarbar1->setText(text("carbar1"));
    mpassword1->setText(text("password1"));
    msubject->setText(text("subject"));
    const int page = row.value(QStringLiteral("no_sms")).toInt();
    tick_method(page == 0 ? 1 : page);
}

void sms_form::tick_method(int page)
{
    if (page < 1 || page > 4)
        return;
    ticks_->button(page)->setChecked(true);
    SSTab2->setCurrentIndex(page - 1);
}

int sms_form::method_page() const { return SSTab2->currentIndex() + 1; }

sms::modem* sms_form::device(sms::method m) const
{
    return m == sms::method::component ? component_.get() : m == sms::method::modem ? modem_.get() : nullptr;
}

bool sms_form::connect_device()
{
    int result = 1;
    if (protocols.indexOf(mProtocol->currentText()) > 0) {
        result = sms::status::fail;   // only AT modems are driven here
    } else {
        const auto parameter = sms::parse_parameter(mParameter->text());
        result = component_->open(parameter.device, parameter.baud);
        sms::device_info info;
        if (result > 0) {
            result = component_->identify(info);
            if (result <= 0)
                component_->close();
        }
        if (result > 0) {
            txManufacture1->setText(info.manufacturer);
            txModel1->setText(info.model);
            txIMEI1->setText(info.serial);
            txNetwork1->setText(info.network);
        }
    }
    if (result <= 0) {
        show_notice(sms::status_word(result));
        return false;
    }
    cmdConnect1->setEnabled(false);
    cmdDisconnect1->setEnabled(true);
    return true;
}

void sms_form::disconnect_device()
{
    for (QLineEdit* e : {txManufacture1, txModel1, txIMEI1, txNetwork1})
        e->clear();
    component_->close();
    cmdConnect1->setEnabled(true);
    cmdDisconnect1->setEnabled(false);
}

bool sms_form::open_port()
{
    int result = modem_->open(sms::port_device(mport->currentText()), 9600);
    sms::device_info info;
    if (result > 0) {
        result = modem_->identify(info);
        if (result <= 0)
            modem_->close();
    }
    show_notice(result > 0 ? QStringLiteral(" ارتباط ايجاد گرديد ") : QStringLiteral(" ارتباط ايجاد نگرديد "));
    return result > 0;
}

bool sms_form::copy_text_to_rows(bool append)
{
    if (msg_yesno(sure_question, this) != 1)
        return false;
    const QString sample = msubject->text().trimmed();
    recipient_grid* g = grid();
    const int text_column = g->text_column();
    const auto lines = g->lines();
    for (int i = 0; i < int(lines.size()); ++i) {
        if (g->cell(i, g->address_column()).trimmed().isEmpty() && g->cell(i, g->name_column()).trimmed().isEmpty())
            continue;
        g->set_cell(i, text_column, append ? g->cell(i, text_column) + QLatin1Char(' ') + sample : sample);
    }
    if (!lines.empty())
        g->setCurrentIndex(g->model()->index(0, text_column));
    return true;
}

bool sms_form::send_rows(const std::vector<recipient>& list)
{
    const QString chosen = mselect_sms->currentText();
    if (chosen.trimmed().isEmpty()) {
        msg_box(no_method, this);
        return false;
    }
    std::vector<sms::row> rows;
    for (const recipient& r : list)
        rows.push_back({r.text, r.address, r.name});
    const sms::method way = sms::method_of(chosen);
    const QString refusal = sms::check_rows(rows);
    if (!refusal.isEmpty()) {
        msg_box(refusal, this);
        return false;
    }
    if (msg_yesno(sure_question, this) != 1)
        return false;
    sms::send_outcome out;
    try {
        sms::send_setup setup;
        setup.who = kit::store_login(state());
        setup.device = device(way);
        setup.file_transfer_folder = state().file_transfer_folder;
        setup.user_serial = state().current_user_serial;
        setup.panel = sms::web_panel_from_installation();
        setup.panel_user = mcarbar1->text();
        setup.panel_password = mpassword1->text();
        // The messages go out beside the window, one recipient at a time; a
        // stop is heard before the next one and the send says what went.
        kit::long_task_options options;
        options.tell_stopped = false;
        options.cut_statements = false;
        kit::run_long_task_on(
            this, windowTitle(), setup.who.db().params(),
            [&](connection& conn, work_progress& progress) {
                sms::send_setup on = setup;
                on.who.conn = &conn;
                out = sms::send_messages(way, rows, on, progress);
            },
            options);
    } catch (const db_error& e) {
        out.failed = true;
        out.notice = sms::send_failed_text;
        out.reason = e.description();
    }
    if (!out.refusal.isEmpty()) {
        msg_box(out.refusal, this);
        return false;
    }
    for (const QString& word : out.words)
        show_notice(word);
    if (!out.notice.isEmpty())
        show_notice(out.notice);
    return !out.failed;
}

void sms_form::save_settings()
{
    if (select1->isChecked())
        component_->close();
    try {
        sending_setup setup(kind(), kit::store_login(state()), setup_columns);
        store::declared_row row;
        row.set(QStringLiteral("mode"), mMode->currentText().trimmed());
        row.set(QStringLiteral("protocol"), mProtocol->currentText().trimmed());
        row.set(QStringLiteral("parameter"), mParameter->text().trimmed());
        row.set(QStringLiteral("port"), mport->currentText().trimmed());
        row.set(QStringLiteral("carbar1"), mcarbar1->text().trimmed());
        row.set(QStringLiteral("password1"), mpassword1->text().trimmed());
        row.set(QStringLiteral("subject"), msubject->text().trimmed());
        row.set(QStringLiteral("no_sms"), method_page());
        row.set(QStringLiteral("select_sms"), mselect_sms->currentText());
        setup.save(row);
    } catch (const db_error& e) {
        report_error(e);
    }
}

} // namespace kavon::sending
