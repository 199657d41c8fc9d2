#pragma once
#include <QString>
#include <QTableWidget>
#include <map>
#include <vector>

#include "database/store/attachment_store.h"

namespace kavon {
class connection;
}

namespace kavon::documents {
struct document_kind;
} // namespace kavon::documents

namespace kavon::secretariat {

// One file a referral of a fax or an e-mail carried: the document's file
// (its number in the document's file list, description and recorded path)
// with the recipient's answer about it, from the file's own per-file
// referral row.
struct carried_file {
    int radif = 0;
    QString desc;
    QString path;
    QString answer;
};

// The files the referral behind cartable item `inbox` carried, in file
// order: those of document `number` named by a per-file referral row of the
// item (kind's per-file code, the document, the item's serial), and no other
// file of the document.
std::vector<carried_file> carried_files(connection& conn, const documents::document_kind& kind, short company, qint64 number,
                                        qint64 inbox);

// The carried files of a fax or e-mail item as its view shows them, one row
// each: "رديف", "توضيحات", "كپي روي كامپيوتر" (a copy into a chosen folder
// under the file's own name, asking before replacing a file there), "اجرا"
// (a private copy through the safe opener, never a program), "پاسخ" (the
// recipient's answer about the file, typed) and "انتخاب" (passed on with
// the re-referral lines). Only the carried files are read, shown, copied
// or opened.
class fax_files_panel : public QTableWidget {
    Q_OBJECT
public:
    enum column { radif, desc, copy_out, run, answer, select, column_count };

    explicit fax_files_panel(QWidget* parent = nullptr);

    // Reads the files carried by cartable item `inbox` of document `number`.
    void load(connection& conn, const documents::document_kind& kind, short company, qint64 number, qint64 inbox);

    int file_count() const { return int(files_.size()); }
    int file_at(int row) const;   // the file number of a row; -1 for none
    QString answer_at(int row) const;
    void set_answer(int row, const QString& text);
    bool ticked(int row) const;
    void set_ticked(int row, bool on);

    // Opened from the answered or the sent list: the answers and ticks are
    // shown, not changed.
    void set_read_only(bool on);

    // The answer of every carried file, ticked or not, trimmed, by file number.
    std::map<int, QString> answers() const;
    // The ticked files' numbers in grid order.
    std::vector<int> ticked_files() const;

    // The button cells' actions on a row; what tests call. The copy's path,
    // or empty when nothing was written (the reason shown unless the user
    // declined); opening is refused for a program.
    QString copy_row_to(int row, const QString& folder);
    bool open_row(int row);
    // Opens file `number` of the document only when this item carried it.
    bool open_file(int number);

private:
    void on_clicked(int row, int column);
    // The stored bytes of a row's file; empty when none.
    QByteArray bytes_of(int row) const;

    connection* conn_ = nullptr;
    store::attachment_owner owner_;
    std::vector<carried_file> files_;
    bool read_only_ = false;
};

} // namespace kavon::secretariat
