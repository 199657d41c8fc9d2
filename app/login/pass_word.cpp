#include "app/login/pass_word.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QApplication>
#include <QVBoxLayout>

#include "app/login/login_service.h"
#include "database/db_error.h"
#include "services/login_state.h"
#include "services/ui/look.h"

namespace kavon {

namespace {

// A caption of the form, on its pale green ground, in black also where its
// box is disabled. Coloured through its palette: a style sheet on the form
// would send every box of it through the style sheet's style.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    set_background(label, QColor(228, 238, 211));
    set_text_colour(label, Qt::black);
    return label;
}

// One of the form's two framed panels. A plain frame, drawn with lines: a
// group box's frame is a picture, and the first one painted sends the
// program through the image readers' plugins and scales it on helper
// threads, before the login window can show.
QFrame* panel(const QString& name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

} // namespace

pass_word::pass_word(login_service& service, QWidget* parent) : QDialog(parent), service_(service)
{
    setObjectName(QStringLiteral("pass_word"));
    setWindowTitle(QStringLiteral("فرم ورود به سيستم"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    Picture1 = panel(QStringLiteral("Picture1"), this);
    auto* f1 = new QFormLayout(Picture1);
    ServerName = new QComboBox(Picture1);
    ServerName->setObjectName(QStringLiteral("ServerName"));
    ServerName->setEditable(true);
    daftar = new QComboBox(Picture1);
    daftar->setObjectName(QStringLiteral("daftar"));
    daftar->setEditable(true);
    daftar->installEventFilter(this);
    f1->addRow(caption(QStringLiteral("نام سرور"), Picture1), ServerName);
    f1->addRow(caption(QStringLiteral("سال مالي"), Picture1), daftar);

    Picture2 = panel(QStringLiteral("Picture2"), this);
    auto* f2 = new QFormLayout(Picture2);
    user_name = new QLineEdit(Picture2);
    user_name->setObjectName(QStringLiteral("user_name"));
    user_name->setMaxLength(50);
    password = new QLineEdit(Picture2);
    password->setObjectName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(20);
    list_company = new QComboBox(Picture2);
    list_company->setObjectName(QStringLiteral("list_company"));
    list_company->setEditable(true);
    list_company->installEventFilter(this);
    Label4 = caption(QStringLiteral("نام شركت"), Picture2);
    f2->addRow(caption(QStringLiteral("نام کاربر"), Picture2), user_name);
    f2->addRow(caption(QStringLiteral("رمز عبور"), Picture2), password);
    f2->addRow(Label4, list_company);
    Picture2->setEnabled(false);

    ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // Enter moves between the boxes as the form lays down; it confirms only
    // from the company box or on the confirm button itself.
    ok->setAutoDefault(false);
    ok->installEventFilter(this);
    anseraf = new QPushButton(QStringLiteral("انصراف"), this);
    anseraf->setObjectName(QStringLiteral("anseraf"));
    anseraf->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &pass_word::confirm);
    connect(anseraf, &QPushButton::clicked, this, &QDialog::reject);
    connect(user_name, &QLineEdit::returnPressed, password, qOverload<>(&QWidget::setFocus));
    connect(password, &QLineEdit::returnPressed, this, [this] {
        if (list_company->isVisible())
            list_company->setFocus();
        else
            ok->setFocus();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(anseraf);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Picture1);
    main->addWidget(Picture2);
    main->addLayout(buttons);

    if (service_.single_company_mode()) {
        Label4->hide();
        list_company->hide();
    }
    fill_lists();
    // Enter in the year box confirms the first stage.
    daftar->setFocus();
}

void pass_word::fill_lists()
{
    const server_file& f = service_.servers();
    ServerName->addItems(f.servers);
    if (!f.servers.isEmpty())
        ServerName->setCurrentText(f.servers.first());
    daftar->addItems(f.years);
    if (!f.years.isEmpty())
        daftar->setCurrentText(f.years.first());
}

void pass_word::fill_companies()
{
    list_company->clear();
    for (const company_item& c : service_.companies())
        list_company->addItem(c.name, int(c.serial));
}

bool pass_word::in_stage_two() const { return !Picture1->isEnabled(); }

void pass_word::message(const QString& text)
{
    if (show_message)
        show_message(text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

void pass_word::confirm()
{
    if (!service_.count_press()) {
        reject();
        return;
    }
    try {
        if (in_stage_two())
            run_stage2();
        else
            run_stage1();
    } catch (const db_error& e) {
        // A lost connection or a failing statement: reported, and the form
        // stays where it was.
        report_db_error(e);
        ok->setEnabled(true);
    }
}

void pass_word::run_stage1()
{
    const auto result = service_.stage1(ServerName->currentText(), daftar->currentText());
    if (!result.ok) {
        if (!result.message.isEmpty())
            message(result.message);
        ServerName->setFocus();
        return;
    }
    fill_companies();
    Picture1->setEnabled(false);
    Picture2->setEnabled(true);
    Picture2->setStyleSheet(QStringLiteral("QLineEdit, QComboBox { background: rgb(192, 255, 255); }"));
    user_name->setFocus();
}

void pass_word::run_stage2()
{
    ok->setEnabled(false);
    short company = 0;
    if (!list_company->currentText().trimmed().isEmpty() && list_company->currentIndex() >= 0)
        company = short(list_company->currentData().toInt());
    const auto result = service_.stage2(user_name->text(), password->text(), company);
    ok->setEnabled(true);
    switch (result.result) {
    case login_service::outcome::logged_in:
        accept();
        return;
    case login_service::outcome::disabled:
        if (show_notice)
            show_notice(result.message);
        else
            message(result.message);
        return;
    case login_service::outcome::refused:
        message(result.message);
        password->setFocus();
        if ((result.first_run_company || result.first_run_user) && open_first_run) {
            open_first_run(result.first_run_company);
            // The company just defined can be chosen at once.
            service_.read_companies();
            fill_companies();
            user_name->setFocus();
        }
        return;
    }
}

void pass_word::closeEvent(QCloseEvent* event)
{
    // Only cancel or a login leaves this form.
    event->ignore();
}

void pass_word::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;   // Esc does not end the program from here
    QDialog::keyPressEvent(event);
}

bool pass_word::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (watched == daftar || watched == list_company || watched == ok)) {
            confirm();
            return true;
        }
        if (watched == daftar && !key->text().isEmpty() && key->key() != Qt::Key_Backspace) {
            const QChar c = key->text().at(0);
            if (!c.isDigit() && c != u'.' && c != u',') {
                QApplication::beep();
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusOut && watched == list_company) {
        const QString text = list_company->currentText().trimmed();
        const int index = list_company->findText(text);
        if (!text.isEmpty() && (index < 0 || list_company->itemText(index).trimmed() != text)) {
            message(current_login().invalid_value_message);
            list_company->setFocus();
        } else if (index >= 0) {
            list_company->setCurrentIndex(index);
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kavon
