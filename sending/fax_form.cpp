/*
 * Builds the fax screen's settings and log tabs, moves the settings between the boxes and the
 * setup row, previews the document and sends the fax. The boxes are the working copy: the
 * constructor fills them from the row, job() and view_document() read them as they stand, and
 * store_settings() writes them back. Sending asks for confirmation, builds one job for the given
 * recipients and passes it to send_fax through the base screen's send_as_one_job. Database errors
 * are caught and reported here, so they do not leave the load, save or send methods.
 */
#include "sending/fax_form.h"

#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/data_root.h"
#include "database/whole_file.h"
#include "database/db_error.h"
#include "kit/session.h"
#include "sending/sending_setup.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"

namespace kavon::sending {

namespace {

const QString sure_question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
// Shared by load_settings and store_settings; each column either of them names has to be listed
// here. subject and body are written but not read back.
const QStringList setup_columns{QStringLiteral("display_name"), QStringLiteral("mail_address"),
                                QStringLiteral("mail_port"),    QStringLiteral("file_attach1"),
                                QStringLiteral("subject"),      QStringLiteral("body")};

// The parent owns the box, so nothing here deletes it. The object name lets the widget be found by
// name.
QLineEdit* line_box(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

fax_form::fax_form(login_state& state, const form_args& args, QWidget* parent)
    : sending_screen(kind_decl(sending_kind::fax), state, args, parent)
{
    auto* page = new QVBoxLayout(settings_tab());
    auto* form = new QFormLayout;
    mdisplay_name = line_box("mdisplay_name", settings_tab());
    mdisplay_name->setMaxLength(100);
    mmail_address = line_box("mmail_address", settings_tab());
    mmail_address->setMaxLength(100);
    // Holds the outside-line digits, which are kept in the mail_port column; load_settings and
    // store_settings both rely on that pairing.
    mssl = line_box("mssl", settings_tab());
    mssl->setMaxLength(100);
    mfile_attach1 = line_box("mfile_attach1", settings_tab());
    mfile_attach1->setMaxLength(200);
    form->addRow(QStringLiteral("نام فرستنده"), mdisplay_name);
    form->addRow(QStringLiteral("نام فکس سرور"), mmail_address);
    form->addRow(QStringLiteral("کد داخلي خط آزاد در سانترال"), mssl);
    form->addRow(QStringLiteral("فايل ارسالي"), mfile_attach1);
    page->addLayout(form);
    auto* buttons = new QHBoxLayout;
    mfind1 = new QPushButton(QStringLiteral("انتخاب فايل"), settings_tab());
    mfind1->setObjectName(QStringLiteral("mfind1"));
    mview = new QPushButton(QStringLiteral("نمايش تصوير"), settings_tab());
    mview->setObjectName(QStringLiteral("mview"));
    buttons->addWidget(mfind1);
    buttons->addWidget(mview);
    buttons->addStretch();
    page->addLayout(buttons);
    ImgEdit1 = new QLabel(settings_tab());
    ImgEdit1->setObjectName(QStringLiteral("ImgEdit1"));
    ImgEdit1->setAlignment(Qt::AlignCenter);
    ImgEdit1->setMinimumHeight(200);
    page->addWidget(ImgEdit1, 1);
    connect(mfind1, &QPushButton::clicked, this, &fax_form::choose_document);
    connect(mview, &QPushButton::clicked, this, [this] { view_document(); });

    add_log_tab(kind().log_table, {{QStringLiteral("amal"), QStringLiteral("فايل ارسالي")},
                                   {QStringLiteral("attach"), QStringLiteral("توضيح")},
                                   {QStringLiteral("serial"), QStringLiteral("كد كاربر")},
                                   {QStringLiteral("name"), QStringLiteral("نام كاربر")},
                                   {QStringLiteral("datetime"), QStringLiteral("تاريخ / ساعت")}});
    // Comes last because it writes into the boxes created above.
    load_settings();
}

// On a database error the error is reported and the screen still opens, with the boxes not yet
// reached left blank.
void fax_form::load_settings()
{
    try {
        sending_setup setup(kind(), kit::store_login(state()), setup_columns);
        const store::declared_row row = setup.load();
        mdisplay_name->setText(row.text(QStringLiteral("display_name")));
        mmail_address->setText(row.text(QStringLiteral("mail_address")));
        mssl->setText(row.text(QStringLiteral("mail_port")));
        mfile_attach1->setText(row.text(QStringLiteral("file_attach1")));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void fax_form::store_settings()
{
    try {
        sending_setup setup(kind(), kit::store_login(state()), setup_columns);
        // The screen has no boxes for subject and body, so both are saved blank each time.
        setup.save({{QStringLiteral("display_name"), mdisplay_name->text()},
                    {QStringLiteral("mail_address"), mmail_address->text()},
                    {QStringLiteral("mail_port"), mssl->text()},
                    {QStringLiteral("file_attach1"), mfile_attach1->text()},
                    {QStringLiteral("subject"), QString()},
                    {QStringLiteral("body"), QString()}});
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

// Only fills the box: the picture changes when view_document runs, and the row when store_settings
// does.
void fax_form::choose_document()
{
    const QString chosen =
        file_dialog(this, true, QStringLiteral("لطفا فايل مورد نظرتان را انتخاب نماييد"), mfile_attach1->text(),
                    add_file_filter(QString(), QStringLiteral("all files"), QStringLiteral("*.*")));
    if (!chosen.isEmpty())
        mfile_attach1->setText(chosen);
}

bool fax_form::view_document()
{
    const QString path = mfile_attach1->text().trimmed();
    // A year's file typed in the box stays unread, as the file dialogs keep it.
    QFile file;
    QImage image;
    if (open_outside_file(file, path))
        image = QImageReader(&file).read();
    // Null both when the file was not opened and when its content is not an image Qt can read.
    // Either way the previous picture stays in the view.
    if (image.isNull()) {
        show_notice(QStringLiteral(" اشکالي در نمايش تصوير وجود دارد "));
        return false;
    }
    // Fitted to the label's size at this moment, and not refitted if the window is resized later.
    // A 1000 by 2000 image in a 400 by 200 label is drawn 100 by 200.
    ImgEdit1->setPixmap(QPixmap::fromImage(image).scaled(ImgEdit1->size(), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
    return true;
}

// Reads the boxes, not the stored row, so unsaved edits count. The rows are all the recipients the
// grid returns.
fax_job fax_form::job() const
{
    fax_job j;
    j.server = mmail_address->text();
    j.document = mfile_attach1->text();
    j.sender = mdisplay_name->text();
    j.outside_line = mssl->text();
    j.rows = grid()->recipients();
    return j;
}

bool fax_form::send_rows(const std::vector<recipient>& rows)
{
    // Answering no ends here, before a job is built or the spool is looked up.
    if (!msg_yesno(sure_question, this))
        return false;
    fax_job j = job();
    // job() took the grid's recipients; the rows handed in by the caller replace them.
    j.rows = rows;
    fax_outcome outcome;
    bool stop_asked = false;
    try {
        // A spool given through set_spool wins; otherwise the installation's is looked up for each
        // send. Being inside the try, a db_error from the lookup is reported like one from the
        // send.
        const fax_spool spool = has_spool_ ? spool_ : installation_fax_spool();
        // All rows go in a single send_fax call. The lambda writes the outcome into the local
        // variable, which is read after the call returns.
        stop_asked = send_as_one_job([&](const store::login& on) { outcome = send_fax(on, j, spool); });
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // A job that was sent or failed gives a notice; an outcome that is neither shows its message
    // in a message box over this screen.
    if (outcome.sent || outcome.failed)
        show_notice(outcome.message);
    else
        msg_box(outcome.message, this);
    // The recipients went out together, so a stop asked for during the send could not hold back a
    // part of them; the user is told so only if the job was really sent.
    if (stop_asked && outcome.sent)
        tell_unstoppable();
    return outcome.sent;
}

} // namespace kavon::sending
