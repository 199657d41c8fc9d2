/*
 * Runs the entry, search, page and file tabs for one miscellaneous document at a time.
 * declaration() describes boxes, list and filters to the base screen, and the constructor then
 * adds the pages panel and the files grid, both keyed by the document number shown. A change to an
 * attachment is judged twice: may_change_attachments() asks first and shows the refusal, then a
 * write check repeats the question inside the transaction, under the numbering lock. The rules
 * themselves sit in misc_doc_change_refusal() and misc_doc_delete_refusal(), so the screen only
 * passes on their texts.
 */
#include "secretariat/misc_docs/misc_docs_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/page_set_panel.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_field.h"
#include "secretariat/misc_docs/misc_docs_register.h"
#include "secretariat/registers/register_screen.h"
#include "secretariat/workflow/sender_store.h"
#include "services/data/persian_date_edit.h"
#include "services/files/path_utils.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using kit::field_kind;

namespace {

// This is the name of the box, not of the column: the box mdaftar_num edits the column daftar_num.
// The field, the key box and the number declaration all have to use the same name.
const QString number_box = QStringLiteral("mdaftar_num");
// The largest file a row takes in.
constexpr qint64 largest_file = qint64(512) * 1024 * 1024;

} // namespace

// Static because the constructor calls it in its initializer list, before the screen exists. It
// can therefore read global login data but no member of the form.
record::record_screen_declaration misc_docs_form::declaration()
{
    record::record_screen_declaration d =
        register_screen(QStringLiteral("kavon_sanad"), QStringLiteral(" اسناد متفرقه & کاونخانه"));
    compute_search(d);
    d.deleted_notice = false;
    d.delete_question = sender_texts::delete_question;
    d.reg = misc_docs_register();
    d.key_box = number_box;
    d.right_key = QStringLiteral("MENU_KAVON_UPDATEABLE");
    // Columns and headers are paired by position, eight of each, so an insertion or a move has to
    // be made in both lists. The archive place, for example, is sixth in both, ahead of the
    // archive date.
    d.list_columns = {QStringLiteral("daftar_num"),   QStringLiteral("daftar_date"), QStringLiteral("mozoh"),
                      QStringLiteral("tabag"),        QStringLiteral("olaviat"),     QStringLiteral("baygan_place"),
                      QStringLiteral("baygan_date"), QStringLiteral("attach")};
    d.list_headers = {QStringLiteral("رديف دفتر"),     QStringLiteral("تاريخ"),     QStringLiteral("موضوع نامه"),
                      QStringLiteral("طبقه بندي"),     QStringLiteral("گروه بندي"), QStringLiteral("محل بايگاني"),
                      QStringLiteral("تاريخ بايگاني"), QStringLiteral("توضيحات")};

    using masterdata::list_store;
    // The eight fields write exactly the eight columns that misc_docs_register() lists as owned,
    // so a new box needs its column added there too. The list numbers 2, 35 and 36 come back in
    // the search filters below; changing one here alone would let the entry box and its filter
    // offer different entries.
    d.fields = {
        kit::field(number_box, QStringLiteral("رديف سند"), QStringLiteral("daftar_num"), 10, field_kind::code),
        kit::field(QStringLiteral("mdaftar_date"), QStringLiteral("تاريخ ثبت"), QStringLiteral("daftar_date"), 10,
                   field_kind::date),
        masterdata::base_list_field_with_editor(QStringLiteral("mmozoh"), QStringLiteral("موضوع"),
                                                QStringLiteral("mozoh"), 40, list_store::list_desc, 2, QStringLiteral("kavon_sanad"), QStringLiteral("SSCommand4")),
        masterdata::base_list_field_with_editor(QStringLiteral("mtabag"), QStringLiteral("طبقه بندي"),
                                                QStringLiteral("tabag"), 20, list_store::list_group, 35, QStringLiteral("kavon_sanad"), QStringLiteral("SSCommand8")),
        masterdata::base_list_field_with_editor(QStringLiteral("molaviat"), QStringLiteral("گروه بندي"),
                                                QStringLiteral("olaviat"), 20, list_store::list_group, 36, QStringLiteral("kavon_sanad"), QStringLiteral("SSCommand9")),
        kit::field(QStringLiteral("mbaygan_date"), QStringLiteral("تاريخ بايگاني"), QStringLiteral("baygan_date"), 10,
                   field_kind::date),
        kit::field(QStringLiteral("mbaygan_place"), QStringLiteral("محل بايگاني"), QStringLiteral("baygan_place"), 30),
        kit::field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 500,
                   field_kind::notes),
    };

    // The subject, class and group searched are taken from their lists,
    // read as each list drops down.
    const QString not_listed = current_login().invalid_value_message;
    // The number range is marked zero_is_open because search() writes "0" into a blank bound. Each
    // filter box carries its entry box's name with a 1 or 2 added, and search_text() and the
    // constructor look the boxes up by these names.
    d.search_filters = {
        kit::range_filter(QStringLiteral("mdaftar_num1"), QStringLiteral("mdaftar_num2"), QStringLiteral("SSCommand15"),
                          QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num"))
            .zero_is_open(),
        kit::date_range_filter(QStringLiteral("mdaftar_date1"), QStringLiteral("mdaftar_date2"),
                               QStringLiteral("SSCommand2"), QStringLiteral("از تاريخ ثبت"), QStringLiteral("daftar_date")),
        kit::base_list_filter(QStringLiteral("mmozoh1"), QStringLiteral("موضوع"), QStringLiteral("mozoh"),
                              masterdata::base_list_rows(list_store::list_desc, 2), not_listed),
        kit::base_list_filter(QStringLiteral("mtabag1"), QStringLiteral("طبقه بندي "), QStringLiteral("tabag"),
                              masterdata::base_list_rows(list_store::list_group, 35), not_listed),
        kit::base_list_filter(QStringLiteral("molaviat1"), QStringLiteral("گروه بندي"), QStringLiteral("olaviat"),
                              masterdata::base_list_rows(list_store::list_group, 36), not_listed),
        kit::date_range_filter(QStringLiteral("mbaygan_date1"), QStringLiteral("mbaygan_date2"),
                               QStringLiteral("SSCommand1"), QStringLiteral("از تاريخ بايگاني"),
                               QStringLiteral("baygan_date")),
        kit::equal_filter(QStringLiteral("mbaygan_place1"), QStringLiteral("محل بايگاني"),
                          QStringLiteral("baygan_place")),
        kit::contains_filter(QStringLiteral("mattach1"), QStringLiteral("ملاحظات"), QStringLiteral("attach"))};
    return d;
}

misc_docs_form::misc_docs_form(login_state& state, kit::screen_access access, QWidget* parent)
    : document_screen(declaration(), state, access, parent), state_(state)
{
    set_child_form(this);
    // The empty register shows "0" as its number.
    declare_number(number_box, documents::number_mode::as_declared, {}, QStringLiteral("0"));
    // The button may come back null, in which case there is nothing to connect.
    if (QPushButton* undo = add_search_button(QStringLiteral("m_undo"), QStringLiteral("پاك كن")))
        connect(undo, &QPushButton::clicked, this, [this] { clear_search(); });
    // A number bound takes at most five characters, so 99999 is the largest that can be typed.
    for (const char* name : {"mdaftar_num1", "mdaftar_num2"})
        if (auto* box = search_panel()->box_as<QLineEdit>(QLatin1String(name)))
            box->setMaxLength(5);

    // The pages and files of the document shown; neither takes anything
    // while no stored document is shown.
    auto* pages_page = new QWidget;
    auto* pages_column = new QVBoxLayout(pages_page);
    // The panel is a child of pages_page and is destroyed with it; pages_ only points at it. The
    // same holds for files_ and files_page.
    pages_ = new kit::page_set_panel(pages_page, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::editing);
    pages_->set_change_right([this] { return may_change_attachments(); });
    // A page is stored and deleted only while, inside its transaction, the
    // document is still there and not final.
    pages_->set_write_check([this](connection& conn) {
        // The check must read through the connection that carries the page's transaction, so that
        // connection replaces the login's own. The number comes from the panel's owner, which is
        // the document the page is being written under, and the final true takes the numbering
        // lock.
        store::login who = kit::store_login(state_, this->access());
        who.conn = &conn;
        return misc_doc_change_refusal(who, pages_->owner().number, true);
    });
    pages_column->addWidget(pages_, 1);
    pages_tab_ = add_tab(pages_page, QStringLiteral("تصوير "));

    auto* files_page = new QWidget;
    auto* files_column = new QVBoxLayout(files_page);
    files_ = new kit::file_grid(QStringLiteral("SSDBGrid10"), files_page);
    files_->set_enter_as_tab(true);
    files_->set_rows_after_delete(10);
    files_->set_change_right([this] { return may_change_attachments(); });
    // A file is stored and deleted only while, inside its transaction, the
    // document is still the one shown and not final.
    files_->set_store_hook([this](int row, const QString& path, const QString& desc) { return store_file(row, path, desc); });
    // The first hook asks whether deleting is allowed at all, the second deletes the row.
    // remove_file() relies on that order and does not ask again before it starts.
    files_->set_delete_hooks([this] { return may_change_attachments(); }, [this](int row) { return remove_file(row); });
    files_column->addWidget(files_, 1);
    files_tab_ = add_tab(files_page, QStringLiteral("ضمائم"));

    // Both follow the document shown; the pages are read when their tab
    // opens on another document. Neither takes anything while no stored
    // document is shown.
    const short company = state_.current_company;
    // The company is copied into both lambdas when the screen is built; only the number varies
    // from one call to the next.
    add_files(files_, [company](qint64 number) { return misc_doc_files(company, number); }, files_page);
    add_pages(pages_, [company](qint64 number) { return misc_doc_pages(company, number); }, pages_page);
}

misc_docs_form::~misc_docs_form() = default;

qint64 misc_docs_form::shown_number() const
{
    return document_number();
}

QString misc_docs_form::search_text(const QString& box) const
{
    // A missing panel, an unknown box name or a box of another type all end in an empty string,
    // since qobject_cast of a null pointer gives null. The date type is tried first so that its
    // own date_text() answers with the mask included.
    QWidget* w = search_panel() ? search_panel()->box(box) : nullptr;
    if (auto* date = qobject_cast<persian_date_edit*>(w))
        return date->date_text();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    return {};
}

bool misc_docs_form::search()
{
    // Bounds holding only spaces count as blank too. With the first box empty and 50 in the
    // second, the base search sees 0 and 50. The zeros have to be in place before
    // record_screen::search() reads the boxes.
    for (const char* name : {"mdaftar_num1", "mdaftar_num2"})
        if (auto* box = search_panel()->box_as<QLineEdit>(QLatin1String(name)); box && box->text().trimmed().isEmpty())
            box->setText(QStringLiteral("0"));
    return record_screen::search();
}

void misc_docs_form::clear_search()
{
    search_panel()->clear();
    clear_search_result();
}

void misc_docs_form::state_changed()
{
    // The base goes first so that the button states set below are the last word. pages_ is null
    // until the constructor has built the panel, and a call arriving before that ends at the test.
    document_screen::state_changed();
    if (!pages_)
        return;
    // Without the update right no page is stored or deleted.
    const bool may_change = rights_now().may_change;
    // The buttons are found by object name, and one that is not there is skipped. Only the right
    // is weighed here; whether the document is final is asked when a change is attempted.
    for (const char* name : {"picture_save", "picture_delete"})
        if (auto* button = pages_->findChild<QPushButton*>(QLatin1String(name)))
            button->setEnabled(may_change);
}

QString misc_docs_form::delete_refusal(const QVariant& key)
{
    // Said before the question; the delete reads it again inside its
    // transaction.
    return misc_doc_delete_refusal(kit::session_connection(state_), state_.current_company, key.toLongLong());
}

store::write_check misc_docs_form::still_changeable() const
{
    // Login and number are captured by value when the check is made, so it judges the document the
    // write was started for, whatever the screen shows by the time it runs.
    return [who = kit::store_login(state_, access()), number = shown_number()] {
        return misc_doc_change_refusal(who, number, true);
    };
}

store::save_outcome misc_docs_form::store_file(int row, const QString& path, const QString& desc)
{
    // The refusal text is empty because may_change_attachments() has already shown its own message
    // where it has one.
    if (!may_change_attachments())
        return store::save_outcome::refused({});
    const QString file = path.trimmed();
    QByteArray bytes;
    QString error;
    // The whole file is read into memory before the store is called, so a bad path never gets as
    // far as a write. Every case but read returns, which means bytes holds the content after the
    // switch. The limit passed is 512 * 1024 * 1024 = 536870912 bytes.
    switch (read_attachment_file(file, largest_file, bytes, &error)) {
    case attachment_read::read: break;
    case attachment_read::no_path: return store::save_outcome::refused(kit::file_grid::path_missing);
    case attachment_read::not_found: return store::save_outcome::refused(kit::file_grid::path_wrong);
    case attachment_read::folder: return store::save_outcome::refused(kit::file_grid::not_a_file);
    case attachment_read::unreadable:
        return store::save_outcome::refused(kit::file_grid::path_wrong + QStringLiteral("\r") + error);
    }
    store::attachment_owner owner = misc_doc_files(state_.current_company, shown_number());
    // The loaded document travels with the owner so that the store can tell whether the number
    // still belongs to the document on the screen.
    owner.document = loaded_document();
    store::file_store files(kit::session_connection(state_), owner);
    // put() reports success as an empty string; any other text is the reason and goes back to the
    // grid.
    if (const QString refusal = files.put(row, file, desc.trimmed(), bytes, still_changeable()); !refusal.isEmpty())
        return store::save_outcome::refused(refusal);
    return store::save_outcome::done(row);
}

store::save_outcome misc_docs_form::remove_file(int row)
{
    store::attachment_owner owner = misc_doc_files(state_.current_company, shown_number());
    owner.document = loaded_document();
    store::file_store files(kit::session_connection(state_), owner);
    // The permission hook ran before the transaction, so the rules are checked again here; a
    // document finalised in between is refused.
    if (const QString refusal = files.remove(row, still_changeable()); !refusal.isEmpty())
        return store::save_outcome::refused(refusal);
    return store::save_outcome::done(row);
}

bool misc_docs_form::may_change_attachments()
{
    const qint64 number = shown_number();
    // With no stored document shown the answer is a silent no.
    if (number <= 0)
        return false;
    QString refusal;
    try {
        // Called without inside_write, so no lock is taken and the answer can go stale at once. It
        // spares the user a doomed attempt; the check inside the transaction decides.
        refusal = misc_doc_change_refusal(kit::store_login(state_, access()), number);
    } catch (const db_error& e) {
        // A failed read counts as a refusal, after the error has been reported.
        report_db_error(e);
        return false;
    }
    if (refusal.isEmpty())
        return true;
    show_message(refusal);
    return false;
}

} // namespace kavon::secretariat
