#pragma once
#include <QByteArray>
#include <QtCore/qnamespace.h>
#include <QString>
#include <functional>
#include <vector>

#include "database/work_progress.h"

class QAbstractItemModel;
class QMdiArea;
class QTableView;
class QWidget;

namespace kavon {
struct login_state;
class main_toolbar;
}
namespace kavon::kit {
struct person_contact;
}

namespace kavon::printing {

// The header role under which a grid column may give its number format
// ("###,###"); a column whose format begins with '#' is written to a
// workbook as numbers, every other column as text.
constexpr int column_format_role = Qt::UserRole + 0x4b1;

// The grid as a workbook: the captions of its visible columns in row 1,
// then one sheet row per grid row in the grid's sort and filter. The sheet
// runs right to left and its columns follow the grid's as the user sees
// them (moved columns where they were moved to; the first on the right);
// hidden columns leave no gap. Values held as numbers, and every value of a
// column with a number format, are written as numbers, the rest as text
// with line ends kept as line feeds. Without `cells` the sheet stays empty.
// Whole or not at all; false with the reason. It may run beside the window:
// the grid is then read on its own thread a slice of rows at a time. The
// rows are the units of `progress` (workbook_rows_step); a stop asked is
// heard between two slices, or once the workbook is packed, and thrown as
// work_stopped, the file as it was.
inline const QString workbook_rows_step = QStringLiteral(" رديفهاي جدول ");
bool write_grid_workbook(const QTableView& grid, const QString& path, QString* error = nullptr, bool cells = true,
                         work_progress& progress = unwatched_progress());

// Every column of the rows a model lets through (the grid's proxy: its
// filter and sort) as a persisted record set. Whole or not at all.
bool write_model_recordset(const QAbstractItemModel& rows, const QString& path, QString* error = nullptr);

// The fax list: "name,fax" for every distinct pair with a fax number;
// cp1256, CRLF.
QByteArray fax_list_bytes(const std::vector<kit::person_contact>& persons);

// What the export asks of the user, replaceable in tests.
struct export_prompts {
    // The target folder; empty when the user cancels.
    std::function<QString()> choose_folder;
    // Opens a written workbook in the desktop's program for it.
    std::function<void(const QString& path)> open_file;
    // The name to save a report under (proposed: the report's name).
    std::function<QString(const QString& proposed)> report_name;
};
export_prompts desktop_prompts(QWidget* owner);

// The messages of the export.
extern const QString no_transfer_folder;
extern const QString export_question;
// A grid entry on a screen that shows no grid, or several with none focused.
extern const QString no_grid_to_export;
extern const QString choose_grid_to_export;
extern const QString export_failed;
// The failure of the report pages' text, PDF and TIFF exports, with keheh.
extern const QString export_failed_keheh;
extern const QString open_failed_no_opener;
extern const QString open_failed_no_program;

// Opens a written file in the desktop's program for its type; when that
// cannot be done, says so with the reason (no opener installed, no program
// for the type, the file gone, the program's own complaint).
void open_in_desktop(const QString& path);
// The reason shown for the opener's exit code and what it printed.
QString open_failure_reason(int exit_code, const QString& said);

// What an export wrote, for its caller and tests (Send To Auto: the folder
// of the pages handed to the sending screen); empty when nothing.
struct export_result {
    QString file;
};

// One pick of the export list (`entry` is the list's text: "Excel", "XML",
// "Text", "HTML", "PDF", "TIFF", "Save Report", "Load Report",
// "Send To Auto", "Winfax", "SMS", "Outlook") on the screen in front.
export_result export_active_form(const QString& entry, QWidget* screen, login_state& state,
                                 const export_prompts& prompts);

// Attaches the export list of the toolbar; the list also takes the typed
// entries ("PDF", "Winfax", "SMS", "Outlook").
void install_export_command(main_toolbar& toolbar, QMdiArea* area, login_state& state);

} // namespace kavon::printing
