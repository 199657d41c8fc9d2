/*
 * Builds the e-mail screen, moves values between its boxes and the plain settings and request
 * structures, and runs the send and the saves from those structures. On opening, the pages are
 * built first and the stored settings are then loaded into them. A send goes from `send_rows`
 * through `request`, two checks and a question to the mail call; the saves go through
 * `account_ready`. The indexes reported by `one_ticked` carry the choice of address field and body
 * format, so the order in which boxes are handed to it is part of the contract.
 */
#include "sending/mail_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/session.h"
#include "sending/mail_send.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"

namespace kavon::mail {

namespace {

// The object name is more than a label: `focus_box` finds a box by it, so it has to match the name
// a refused check returns. A width of 0 leaves the box unlimited.
QLineEdit* line_box(QWidget* owner, const char* name, int width = 0)
{
    auto* box = new QLineEdit(owner);
    box->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        box->setMaximumWidth(width);
    return box;
}

QCheckBox* tick_box(QWidget* owner, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, owner);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* button(QWidget* owner, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// ---------------------------------------------------------------- one_ticked

one_ticked::one_ticked(std::vector<QCheckBox*> boxes, QObject* parent) : QObject(parent), boxes_(std::move(boxes))
{
    // Only pointers are kept; the boxes belong to their Qt parents. No box is ticked here, so
    // whoever creates the set calls `tick` once to establish the rule that one box is ticked.
    for (int i = 0; i < int(boxes_.size()); ++i)
        connect(boxes_[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            // Changes made by this class itself also raise `toggled`; the flag keeps those nested
            // calls from being taken for the user's clicks.
            if (busy_)
                return;
            if (!on) {
                // The ticked box cannot be cleared: one stays ticked.
                busy_ = true;
                // With the flag down, this would come back as a fresh tick and emit `changed`
                // although the choice is the same.
                boxes_[size_t(i)]->setChecked(true);
                busy_ = false;
                return;
            }
            tick(i);
        });
}

int one_ticked::ticked() const
{
    // The answer is read from the boxes rather than remembered; -1 comes back when no box is
    // ticked, as before the first `tick` or for an empty set.
    for (int i = 0; i < int(boxes_.size()); ++i)
        if (boxes_[size_t(i)]->isChecked())
            return i;
    return -1;
}

void one_ticked::tick(int index)
{
    // Say box 0 is ticked and the user ticks box 1: the loop clears box 0, whose handler would
    // tick it again if the flag were down, leaving two ticked. An index outside the set clears
    // every box.
    busy_ = true;
    for (int i = 0; i < int(boxes_.size()); ++i)
        boxes_[size_t(i)]->setChecked(i == index);
    busy_ = false;
    // Emitted after the flag is down, so a slot may call `tick` itself. It is emitted on each
    // call, even when the index was already ticked.
    emit changed(index);
}

// ---------------------------------------------------------------- email_form

email_form::email_form(login_state& state, const form_args& args, QWidget* parent)
    : sending::sending_screen(sending::kind_decl(sending::sending_kind::email), state, args, parent)
{
    // The pages come before the load below, because `show_settings` writes straight into boxes
    // that are null until `build_settings_page` has run.
    build_settings_page();
    build_address_choice();
    log_ = new mail_log_tab(state, tabs());
    tabs()->addTab(log_, QStringLiteral("گزارشات"));

    // A database failure is reported and the screen still opens, with its setting boxes as they
    // were built.
    try {
        const loaded_mail_settings loaded = load_mail_settings(kit::store_login(state));
        show_settings(loaded.values);
        // Trouble with the password does not hold back the rest: the loaded values are already in
        // the boxes when this notice appears.
        if (!loaded.password_failure.isEmpty())
            show_notice(loaded.password_failure);
    } catch (const db_error& e) {
        report_error(e);
    }
    tabs()->setCurrentIndex(1);
}

void email_form::build_settings_page()
{
    QWidget* page = settings_tab();
    auto* layout = new QVBoxLayout(page);

    auto* account = new QGroupBox(page);
    account->setObjectName(QStringLiteral("SSFrame1"));
    auto* form = new QFormLayout(account);
    display_name_ = line_box(account, "mdisplay_name");
    address_ = line_box(account, "mmail_address");
    user_name_ = line_box(account, "muser_name");
    password_ = line_box(account, "mpass_word");
    password_->setEchoMode(QLineEdit::Password);
    server_ = line_box(account, "mmail_server");
    port_ = line_box(account, "mmail_port", 90);
    form->addRow(QStringLiteral("نام فرستنده"), display_name_);
    form->addRow(QStringLiteral("آدرس ايميل فرستنده"), address_);
    form->addRow(QStringLiteral("نام کاربري"), user_name_);
    form->addRow(QStringLiteral("کلمه عبور"), password_);
    form->addRow(QStringLiteral(" سرور SMTP"), server_);
    form->addRow(QStringLiteral("SMTP Port"), port_);
    ssl_ = tick_box(account, "mssl", QStringLiteral("سرور نيازمند ارتباط امن از نوع SSL ميباشد"));
    form->addRow(ssl_);
    auto* saves = new QHBoxLayout;
    auto* save1 = button(account, "update1", QStringLiteral("ذخيره در تنظيمات عمومي"));
    auto* save2 = button(account, "update2", QStringLiteral("ذخيره در تنظيمات شخصي "));
    auto* clear = button(account, "mdelete2", QStringLiteral("حذف تنظيمات شخصي "));
    saves->addWidget(save1);
    saves->addWidget(save2);
    saves->addWidget(clear);
    form->addRow(saves);
    connect(save1, &QPushButton::clicked, this, &email_form::save_company_settings);
    connect(save2, &QPushButton::clicked, this, &email_form::save_user_settings);
    connect(clear, &QPushButton::clicked, this, &email_form::clear_user_settings);
    layout->addWidget(account);

    auto* message = new QGroupBox(page);
    message->setObjectName(QStringLiteral("SSFrame2"));
    auto* grid = new QFormLayout(message);
    subject_ = line_box(message, "msubject");
    body_ = new QPlainTextEdit(message);
    body_->setObjectName(QStringLiteral("mbody"));
    grid->addRow(QStringLiteral("Subject"), subject_);
    grid->addRow(QStringLiteral("Body"), body_);
    auto* text = tick_box(message, "mtext", QStringLiteral("Text"));
    auto* html = tick_box(message, "mhtml", QStringLiteral("HTML"));
    auto* formats = new QHBoxLayout;
    formats->addWidget(text);
    formats->addWidget(html);
    formats->addStretch();
    grid->addRow(formats);
    // Text is index 0 and HTML index 1; `request` turns these positions into the body format.
    // Plain text is the starting choice.
    formats_ = new one_ticked({text, html}, this);
    formats_->tick(0);
    // Slots count from 0 and box names from 1, so slot 0 is `mfile_attach1`. The text behind
    // `qPrintable` lives only until the end of the statement, which is enough because `line_box`
    // copies it into a QString.
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        attach_[size_t(i)] = line_box(message, qPrintable(QStringLiteral("mfile_attach%1").arg(i + 1)));
        auto* find = button(message, qPrintable(QStringLiteral("mfind%1").arg(i + 1)), QStringLiteral("انتخاب"));
        // The slot number is captured by value, so each button keeps its own; a reference to the
        // loop variable would dangle once the loop ends.
        connect(find, &QPushButton::clicked, this, [this, i] { pick_attachment(i); });
        row->addWidget(attach_[size_t(i)]);
        row->addWidget(find);
        grid->addRow(i == 0 ? QStringLiteral("Files attach") : QString(), row);
    }
    layout->addWidget(message);
}

void email_form::build_address_choice()
{
    auto* choice = new QGroupBox(QStringLiteral("انتخاب کنيد .. آدرس ايميل به کدام يک از موارد ذيل منتقل گردد"), send_tab());
    auto* form = new QFormLayout(choice);
    std::vector<QCheckBox*> ticks;
    // The three arrays run in parallel, and their order TO, CC, BCC is the one that `typed_`,
    // `apply_address_field` and `request` count on. A reordering has to be made in all of them.
    const char* names[3] = {"mTO", "mCC", "mBCC"};
    const char* boxes[3] = {"mto_text", "mcc_text", "mbcc_text"};
    const QString captions[3] = {QStringLiteral("TO"), QStringLiteral("CC"), QStringLiteral("BCC")};
    for (int i = 0; i < 3; ++i) {
        ticks.push_back(tick_box(choice, names[i], captions[i]));
        typed_[size_t(i)] = line_box(choice, boxes[i]);
        form->addRow(ticks.back(), typed_[size_t(i)]);
    }
    fields_ = new one_ticked(ticks, this);
    // Connected before the first `tick`, so that the initial choice also runs
    // `apply_address_field` and the TO box starts disabled.
    connect(fields_, &one_ticked::changed, this, &email_form::apply_address_field);
    fields_->tick(0);
    send_tools()->addWidget(choice);
}

// Index 1 disables the CC box and leaves TO and BCC open. The text of a disabled box is kept and
// shows again as it was when another field is chosen.
void email_form::apply_address_field(int index)
{
    // The ticked field takes the list: its own box is not typed into.
    for (int i = 0; i < 3; ++i)
        typed_[size_t(i)]->setEnabled(i != index);
}

// Takes the texts exactly as typed, without trimming. The account fields are filled by position,
// so their order has to follow the members of the account structure.
mail_settings email_form::settings_values() const
{
    mail_settings s;
    s.account = {display_name_->text(), address_->text(), user_name_->text(), password_->text(),
                 server_->text(),       port_->text(),    ssl_->isChecked()};
    for (size_t i = 0; i < 3; ++i)
        s.attach[i] = attach_[i]->text();
    s.subject = subject_->text();
    s.body = body_->toPlainText();
    return s;
}

// The reverse of `settings_values`: what one reads the other must set, or a loaded setting would
// be lost at the next save. The address choice and the body format are not part of it.
void email_form::show_settings(const mail_settings& s)
{
    display_name_->setText(s.account.display_name);
    address_->setText(s.account.address);
    user_name_->setText(s.account.user_name);
    password_->setText(s.account.password);
    server_->setText(s.account.server);
    port_->setText(s.account.port);
    ssl_->setChecked(s.account.ssl);
    for (size_t i = 0; i < 3; ++i)
        attach_[i]->setText(s.attach[i]);
    subject_->setText(s.subject);
    body_->setPlainText(s.body);
}

// Snapshot of the whole screen, with every recipient in the grid. `send_rows` swaps that list for
// the rows it was given.
mail_request email_form::request() const
{
    const mail_settings s = settings_values();
    mail_request r;
    for (const sending::recipient& row : grid()->recipients())
        r.list.push_back({row.address, row.name});
    // Positions become values here: 0 is TO, 1 is CC, 2 is BCC, and -1 for nothing ticked becomes
    // `none`.
    const int field = fields_->ticked();
    r.field = field == 0 ? address_field::to : field == 1 ? address_field::cc : field == 2 ? address_field::bcc
                                                                                            : address_field::none;
    // All three texts are copied, also that of the disabled box; `field` says which one the list
    // belongs to.
    r.to_text = typed_[0]->text();
    r.cc_text = typed_[1]->text();
    r.bcc_text = typed_[2]->text();
    r.subject = s.subject;
    r.body = s.body;
    const int format = formats_->ticked();
    r.format = format == 0 ? body_format::text : format == 1 ? body_format::html : body_format::none;
    // Every slot showing a file goes with the message, also one kept from
    // an earlier session: a file shown in its box is never silently left
    // out (a file that cannot be read stops the send with its message).
    for (size_t i = 0; i < 3; ++i) {
        const QString path = s.attach[i].trimmed();
        const QString name = !attach_names_[i].trimmed().isEmpty() ? attach_names_[i]
                             : path.isEmpty()                      ? QString()
                                                                   : file_name_part(path);
        r.attachments[i] = {s.attach[i], name};
    }
    return r;
}

void email_form::focus_box(const QString& name)
{
    if (name.isEmpty())
        return;
    // The search covers the whole screen, whichever tab is showing. A name without a matching
    // widget changes nothing.
    if (auto* w = findChild<QWidget*>(name)) {
        // A box on another tab is shown first.
        for (int i = 0; i < tabs()->count(); ++i)
            if (tabs()->widget(i)->isAncestorOf(w))
                tabs()->setCurrentIndex(i);
        w->setFocus();
    }
}

bool email_form::send_rows(const std::vector<sending::recipient>& rows)
{
    // The account and the message are read once, before any dialog opens, and the checks and the
    // send then work on these copies.
    const mail_settings s = settings_values();
    mail_request r = request();
    // The rows passed in decide who receives the message, so the grid's own list is dropped first;
    // otherwise recipients would appear twice.
    r.list.clear();
    for (const sending::recipient& row : rows)
        r.list.push_back({row.address, row.name});
    // This refusal can name the box at fault, which is brought into view for correction. The next
    // check returns only a text.
    if (const auto refused = check_send(r, s.account)) {
        msg_box(refused->message, this);
        focus_box(refused->focus);
        return false;
    }
    if (const auto fault = check_before_connecting(r, s.account)) {
        show_notice(*fault);
        return false;
    }
    // Asked after both checks, so the user is not asked to confirm a message that would then be
    // refused.
    if (msg_yesno(confirm_question, this) != 1)
        return false;
    try {
        // Filled through the reference captured by the lambda. The notice and the return value
        // come from it, so a request to stop adds a message but does not turn a sent mail into an
        // unsent one.
        send_result result;
        const bool stop_asked =
            send_as_one_job([&](const store::login& on) { result = send_mail(on, s.account, r); });
        show_notice(result.notice);
        if (stop_asked)
            tell_unstoppable();
        return result.sent;
    } catch (const db_error& e) {
        report_error(e);
        return false;
    }
}

// False covers two cases, a refused account and an answer other than yes. Either way the callers
// return without writing.
bool email_form::account_ready()
{
    if (const auto refused = check_account(settings_values().account)) {
        msg_box(refused->message, this);
        focus_box(refused->focus);
        return false;
    }
    return msg_yesno(confirm_question, this) == 1;
}

void email_form::save_company_settings()
{
    if (!account_ready())
        return;
    try {
        // Three endings: done shows the notice, another outcome with a text shows that text, and
        // one without a text stays silent.
        const store::save_outcome out = save_company_mail_settings(kit::store_login(state()), settings_values());
        if (out.what == store::save_outcome::kind::done)
            show_notice(saved_notice);
        else if (!out.message.isEmpty())
            msg_box(out.message, this);
    } catch (const db_error& e) {
        report_error(e);
    }
}

void email_form::save_user_settings()
{
    if (!account_ready())
        return;
    try {
        save_user_mail_settings(kit::store_login(state()), settings_values());
        show_notice(saved_notice);
    } catch (const db_error& e) {
        report_error(e);
    }
}

void email_form::clear_user_settings()
{
    if (msg_yesno(confirm_question, this) != 1)
        return;
    // Only the stored settings are touched; the boxes go on showing what they held.
    try {
        clear_user_mail_settings(kit::store_login(state()));
        show_notice(cleared_notice);
    } catch (const db_error& e) {
        report_error(e);
    }
}

void email_form::pick_attachment(int slot)
{
    // An empty result leaves the slot's path and remembered name as they were.
    const QString chosen = pick_attachment_file(window());
    if (chosen.isEmpty())
        return;
    const QString path = fix_yeh_in_file_name(fix_yeh_in_path(chosen));
    attach_[size_t(slot)]->setText(path);
    attach_names_[size_t(slot)] = file_name_part(path);
}

} // namespace kavon::mail
