/*
 * Shows the files carried by one referral item in a grid, where each can be copied out, opened,
 * answered and ticked for passing on. carried_files() joins the item's per-file rows with the
 * stored files, and load() turns the result into grid rows. Texts and ticks then live in the
 * cells, from which answers() and ticked_files() collect them, while file contents are read from
 * the database only when a row is copied or opened. load() must come first, since it sets the
 * connection and owner those reads use.
 */
#include "secretariat/item_views/fax_files_panel.h"

#include <QHeaderView>

#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "kit/attach/file_grid.h"
#include "services/files/file_dialogs.h"
#include "documents/kinds/document_kinds.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {
// Counted in UTF-16 units, as QString::size() counts.
constexpr int longest_answer = 500;
const QString files_store = QStringLiteral("referral_files");
const QString public_store = QStringLiteral("data_public");
} // namespace

// Two queries joined in memory by `radif`: the first tells which files this inbox item carries and
// their answers, the second fetches their descriptions and paths. A kind without a code in either
// store has no carried files.
std::vector<carried_file> carried_files(connection& conn, const document_kind& kind, short company, qint64 number,
                                        qint64 inbox)
{
    const kind_store* per_file = document_kinds::registry().store(files_store);
    const kind_store* files = document_kinds::registry().store(public_store);
    const QString per_file_code = kind.code_in(files_store);
    const QString files_code = kind.code_in(public_store);
    if (!per_file || !files || per_file_code.isEmpty() || files_code.isEmpty())
        return {};

    // The item's per-file rows name the files; their answers go with them.
    const routines::record_set carried = store::declared_query(conn, per_file->table)
                                             .select({QStringLiteral("radif"), QStringLiteral("pasokh")})
                                             .equal(QStringLiteral("company"), company)
                                             .equal(per_file->code_column, per_file_code)
                                             .equal(per_file->number_column, number)
                                             .equal(QStringLiteral("inbox"), inbox)
                                             .order_by(QStringLiteral("radif"))
                                             .rows();
    std::map<int, QString> answers;
    QVariantList numbers;
    for (const QVariantList& row : carried.rows()) {
        const int radif = row.at(0).toInt();
        // Of several rows for one file only the first read counts: (2, "a") and (2, "b") give the
        // answer "a" and list number 2 once.
        if (answers.emplace(radif, row.at(1).toString().trimmed()).second)
            numbers << radif;
    }
    // Returns before the second query, which would otherwise be given an empty list of numbers.
    if (numbers.isEmpty())
        return {};

    const routines::record_set stored = store::declared_query(conn, files->table)
                                            .select({QStringLiteral("radif"), QStringLiteral("attach"), QStringLiteral("path")})
                                            .equal(QStringLiteral("company"), company)
                                            .equal(files->code_column, files_code)
                                            .equal(files->number_column, number)
                                            .in_list(QStringLiteral("radif"), numbers)
                                            .order_by(QStringLiteral("radif"))
                                            .rows();
    std::vector<carried_file> out;
    // A file named by the item but absent from the store drops out: numbers 0, 1, 2 with only 0
    // and 2 stored give two entries.
    for (const QVariantList& row : stored.rows()) {
        carried_file f;
        f.radif = row.at(0).toInt();
        f.desc = row.at(1).toString();
        f.path = row.at(2).toString();
        f.answer = answers[f.radif];
        out.push_back(std::move(f));
    }
    return out;
}

fax_files_panel::fax_files_panel(QWidget* parent) : QTableWidget(0, column_count, parent)
{
    setObjectName(QStringLiteral("SSDBGrid10"));
    // Labels are assigned by position, so their order must follow the column constants.
    setHorizontalHeaderLabels({QStringLiteral("رديف"), QStringLiteral("توضيحات"), QStringLiteral("كپي روي كامپيوتر"),
                               QStringLiteral("اجرا"), QStringLiteral("پاسخ"), QStringLiteral("انتخاب")});
    horizontalHeader()->setSectionResizeMode(desc, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(answer, QHeaderView::Stretch);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(this, &QTableWidget::cellClicked, this, &fax_files_panel::on_clicked);
    // The answer of a file keeps to what its per-file row holds.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
        // Setting the text raises itemChanged again, but the shortened text no longer exceeds the
        // limit, so it ends there: 620 units become 500 and the second call does nothing.
        // set_answer() passes through here too.
        if (cell->column() == answer && cell->text().size() > longest_answer)
            cell->setText(cell->text().left(longest_answer));
    });
}

// Keeps the connection's address for later reads, so the connection must outlive the panel's use
// of it. A database error is reported and leaves an empty grid. Loading again discards typed
// answers and ticks.
void fax_files_panel::load(connection& conn, const document_kind& kind, short company, qint64 number, qint64 inbox)
{
    conn_ = &conn;
    owner_ = store::attachment_owner{company, kind.code_in(public_store).toInt(), number, {}};
    try {
        files_ = carried_files(conn, kind, company, number, inbox);
    } catch (const db_error& e) {
        report_db_error(e);
        files_.clear();
    }
    // Filling the cells would otherwise raise itemChanged for each one; stored answers are
    // therefore shown without being shortened.
    const QSignalBlocker quiet(this);
    setRowCount(int(files_.size()));
    // Grid row n stands for files_[n], and the other methods index by that, so the rows must not
    // be sorted or moved on their own.
    for (int row = 0; row < int(files_.size()); ++row) {
        const carried_file& f = files_[size_t(row)];
        auto fixed = [](const QString& text) {
            auto* cell = new QTableWidgetItem(text);
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            return cell;
        };
        setItem(row, radif, fixed(QString::number(f.radif)));
        setItem(row, desc, fixed(f.desc));
        setItem(row, copy_out, fixed(QStringLiteral("كپي روي كامپيوتر")));
        setItem(row, run, fixed(QStringLiteral("اجرا")));
        setItem(row, answer, new QTableWidgetItem(f.answer));
        auto* tick = new QTableWidgetItem;
        tick->setCheckState(Qt::Unchecked);
        setItem(row, select, tick);
    }
    // New cells come with Qt's default flags, so the current mode has to be applied to them again.
    set_read_only(read_only_);
}

// Touches only the answer and tick cells; copying and opening stay possible in read-only mode. The
// tick cell's flags leave out editing in both modes, so no text can be typed beside the tick.
void fax_files_panel::set_read_only(bool on)
{
    read_only_ = on;
    const QSignalBlocker quiet(this);
    for (int row = 0; row < rowCount(); ++row) {
        const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (item(row, answer))
            item(row, answer)->setFlags(on ? shown : shown | Qt::ItemIsEditable);
        if (item(row, select))
            item(row, select)->setFlags(on ? shown : shown | Qt::ItemIsUserCheckable);
    }
}

// Turns a grid row into the file's number, or -1 for a row outside the list. The two differ when
// numbers have gaps, and 0 is a valid number, so callers test for less than 0.
int fax_files_panel::file_at(int row) const
{
    return row >= 0 && row < int(files_.size()) ? files_[size_t(row)].radif : -1;
}

QString fax_files_panel::answer_at(int row) const { return item(row, answer) ? item(row, answer)->text() : QString(); }

void fax_files_panel::set_answer(int row, const QString& text)
{
    if (item(row, answer))
        item(row, answer)->setText(text);
}

bool fax_files_panel::ticked(int row) const { return item(row, select) && item(row, select)->checkState() == Qt::Checked; }

void fax_files_panel::set_ticked(int row, bool on)
{
    if (item(row, select))
        item(row, select)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Has an entry for each file shown, including those with a blank answer, keyed by file number and
// not by row.
std::map<int, QString> fax_files_panel::answers() const
{
    std::map<int, QString> out;
    for (int row = 0; row < int(files_.size()); ++row)
        out[file_at(row)] = answer_at(row).trimmed();
    return out;
}

// In grid order, which is ascending by file number.
std::vector<int> fax_files_panel::ticked_files() const
{
    std::vector<int> out;
    for (int row = 0; row < int(files_.size()); ++row)
        if (ticked(row))
            out.push_back(file_at(row));
    return out;
}

void fax_files_panel::on_clicked(int row, int column)
{
    if (column == copy_out) {
        // An empty folder means the choice was cancelled, and nothing is copied.
        const QString folder = pick_folder(window());
        if (!folder.isEmpty())
            copy_row_to(row, folder);
    } else if (column == run) {
        open_row(row);
    }
}

// An invalid row, a missing file, an empty file and a database error all give empty bytes; only
// the database error is reported.
QByteArray fax_files_panel::bytes_of(int row) const
{
    if (!conn_ || file_at(row) < 0)
        return {};
    try {
        return store::file_store(*conn_, owner_).data(file_at(row)).value_or(QByteArray());
    } catch (const db_error& e) {
        report_db_error(e);
        return {};
    }
}

QString fax_files_panel::copy_row_to(int row, const QString& folder)
{
    if (file_at(row) < 0)
        return {};
    // The name passed along counts from one, so file 0 gives "attachment_1".
    return kit::copy_stored_file(bytes_of(row), files_[size_t(row)].path, folder,
                                 QStringLiteral("attachment_%1").arg(file_at(row) + 1));
}

bool fax_files_panel::open_row(int row)
{
    // The row is tested first, so an invalid one neither indexes files_ nor reads the database.
    return file_at(row) >= 0 && kit::open_stored_file(files_[size_t(row)].path, bytes_of(row));
}

// Takes a file number, not a row: with files 0 and 2 shown, 2 opens the second row and 1 gives
// false.
bool fax_files_panel::open_file(int number)
{
    for (int row = 0; row < int(files_.size()); ++row)
        if (file_at(row) == number)
            return open_row(row);
    return false;
}

} // namespace kavon::secretariat
