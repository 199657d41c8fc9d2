/*
 * Moves phone lists between the form's phone grid and text files, and removes a number from the
 * database. The four form operations do nothing and return false or an empty string unless
 * maintenance_ is set. Reading tel.txt and the winfax export replace the grid's lines and mark it
 * changed, while the fax list export leaves the grid alone. Both exports start from the grid as it
 * stands on screen and return the path written.
 */
#include "parties/person_form.h"
#include "parties/person_screen_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QShortcut>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "kit/search/search_panel.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "database/whole_file.h"
#include "parties/code_keys.h"
#include "parties/party_settings_form.h"
#include "parties/person_collections.h"
#include "parties/person_search.h"
#include "parties/phone_tools.h"
#include "services/data/persian_date.h"
#include "services/data/pick_lists.h"
#include "services/data_root.h"
#include "services/ui/key_filters.h"
#include "services/login_state.h"
#include "services/scan/scanner.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"
#include "services/data/text_helpers.h"
namespace kavon::parties {

using namespace person_screen;
using kit::field_kind;
using kit::field_row;
using store::save_outcome;

// ------------------------------------------------------------- maintenance

bool person_form::read_tel_file()
{
    // The question comes after the maintenance test, so it is not shown outside that mode.
    // Declining leaves the grid alone, and so does a file that gives no list, since the lines are
    // replaced only once the list is there.
    if (!maintenance_ || !record::ask_question(QStringLiteral(" اطلاعات ليست تلفن هاي قبلي حذف ميگردد ..... ادامه")))
        return false;
    const std::optional<std::vector<person_phone>> list = read_phone_list(data_root::file(QStringLiteral("tel.txt")));
    if (!list) {
        record::show_message(QStringLiteral(" فايل tel.txt مورد نظر در مسير App.Path وجود ندارد "));
        return false;
    }
    std::vector<QStringList> lines;
    for (const person_phone& p : *list)
        lines.push_back({p.tel, p.mahal});
    phones_->set_lines(lines);
    phones_->set_changed(true);
    return true;
}

bool person_form::delete_number_everywhere(const QString& number)
{
    if (!maintenance_)
        return false;
    try {
        // Success means that a value came back, whatever it is; a database error is reported and
        // counts as false. The phone grid is not refreshed here.
        return delete_phone_everywhere(conn(), state_, number).has_value();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return false;
}

namespace {

// value() gives an empty string for a missing cell, so short lines are taken too, in grid order.
std::vector<person_phone> work_list(const kit::line_grid* phones)
{
    std::vector<person_phone> out;
    for (const QStringList& l : phones->lines())
        out.push_back({l.value(0), l.value(1)});
    return out;
}

} // namespace

QString person_form::export_fax_list()
{
    if (!maintenance_)
        return {};
    const QString folder = state_.file_transfer_folder.trimmed();
    if (folder.isEmpty()) {
        record::show_message(
            QStringLiteral(" محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد "));
        return {};
    }
    QString path;
    try {
        // The first ten characters of the server's date and time go into the name together with
        // the local clock's time. The server is asked first, so a failure here ends the export
        // before a file is written.
        path = QDir(folder).filePath(fax_list_name(server_date_time(conn()).left(10), QTime::currentTime()));
    } catch (const db_error& e) {
        report_db_error(e);
        return {};
    }
    QString error;
    if (!write_whole_file(path, fax_list_bytes(work_list(phones_)), &error)) {
        record::show_message(QStringLiteral(" مشكلي وجود دارد ") + u'\n' + error);
        return {};
    }
    record::show_notice_text(QStringLiteral(" فايل ") + path_in_text(path) + QStringLiteral(" ذخيره شد "));
    return path;
}

QString person_form::export_winfax()
{
    if (!maintenance_)
        return {};
    std::vector<person_phone> kept;
    try {
        kept = winfax_list(conn(), state_.current_company, work_list(phones_));
    } catch (const db_error& e) {
        report_db_error(e);
        return {};
    }
    std::vector<QStringList> lines;
    for (const person_phone& p : kept)
        lines.push_back({p.tel, p.mahal});
    // The grid takes the returned list before the file is written, so both hold the same lines; if
    // writing fails, the grid keeps them and stays marked as changed.
    phones_->set_lines(lines);
    phones_->set_changed(true);
    const QString path = data_root::file(QStringLiteral("input_fax.txt"));
    QString error;
    if (!write_whole_file(path, winfax_bytes(kept), &error)) {
        record::show_message(QStringLiteral(" مشكلي وجود دارد ") + u'\n' + error);
        return {};
    }
    record::show_notice_text(QStringLiteral(" فايل ") + path_in_text(path) + QStringLiteral(" ايجاد گرديد "));
    return path;
}

} // namespace kavon::parties
