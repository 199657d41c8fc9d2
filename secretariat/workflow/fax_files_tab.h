#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "database/store/attachment_store.h"
#include "database/store/save_outcome.h"
#include "secretariat/workflow/sender_host.h"

class QLineEdit;
class QListWidget;

namespace kavon::kit {
class file_grid;
class folder_import;
}

namespace kavon::documents {
struct document_kind;
} // namespace kavon::documents

namespace kavon::secretariat {

class fax_file_rows;

// What the files tab of the fax and e-mail registers says; the fax and the
// e-mail register each have their own words where they differ.
struct fax_files_words {
    QString tab;              // "فکس ها" / "ايميل ها"
    QString count_word;       // first word of the folder question, right before the count
    QString nothing_stored;   // the refer button: the document has no file stored
    QString not_all_stored;   // the refer button: rows of the grid not stored
};
const fax_files_words& fax_files_words_of(const documents::document_kind& kind);

namespace fax_files_texts {
inline const QString no_refer = QStringLiteral(" امکان ارجاع وجود ندارد ");
inline const QString none_ticked =
    QStringLiteral(" در ليست فايلهاي ضمائم يك فايل هم انتخاب نشده است .... ارجاع امكان پذير نيست ");
// A document with a referred line keeps its files.
inline const QString referred_save = QStringLiteral(" به يکي از کاربران ارجاع داده شده است .... ثبت تغييرات امكان پذير نيست ");
inline const QString wipe_question = QStringLiteral(" به يکي از کاربران ارجاع داده شده است امکان حذف رديف وجود ندارد ") +
                                     QStringLiteral("\r\r") + QStringLiteral(" امکان حذف محتوا وجود دارد ") +
                                     QStringLiteral("\r\r") + QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString wiped = QStringLiteral(" حذف محتوا انجام گرديد ");
} // namespace fax_files_texts

// The files tab of the fax and e-mail registers ("فکس ها" / "ايميل ها"):
// the document's files with a tick per row choosing the files the next
// referral lines carry, the folder box and its list, "انتخاب همه",
// "عدم انتخاب همه", "كپي توضيحات" and "ذخيره".
// A row stands for the stored file whose number it shows in "رديف"; a
// file's per-file referral rows move with it whenever the files are
// renumbered (a removal, the gaps closed when the document is shown). While
// the document has referred lines its files are neither stored nor
// removed: "حذف" only empties a file's content, and not on a final document.
class fax_files_tab : public QWidget {
    Q_OBJECT
public:
    explicit fax_files_tab(sender_host& host, QWidget* parent = nullptr);
    ~fax_files_tab() override;
    // Shows the files of the stored document (0: none, the tab emptied);
    // the ticks are cleared.
    void show_document(qint64 number);
    void clear() { show_document(0); }

    // The numbers of the ticked rows holding a file, in grid order.
    std::vector<int> ticked_files() const;
    // Why the ticked files cannot go out on referral lines now, in the
    // order the refer button checks them (no file stored, files in the grid
    // not stored, none ticked); empty when they can.
    QString referral_refusal() const;
    // Ticks exactly the files the referral line with cartable item `inbox`
    // carries (0: a line not referred yet; every tick cleared).
    void show_line_files(qint64 inbox);
    // The answer about file `radif` on the line with cartable item `inbox`
    // (empty: none, or the line did not carry the file).
    QString file_answer(qint64 inbox, int radif) const;
    // The referred lines of the document as the tab counts them before a
    // write (each write reads the stored lines again); unset: the
    // document's stored lines.
    void set_line_count(std::function<int()> lines) { line_count_ = std::move(lines); }

    kit::file_grid* grid() const { return grid_; }
    QLineEdit* folder_box() const;
    QListWidget* folder_list() const;

    // "ذخيره" (`m_update1`): after the question, every row with a path
    // stored under its row's number, in one transaction; a row refused
    // stores nothing. The grid then shows the files with their numbers.
    bool store_all();
    // "انتخاب همه" / "عدم انتخاب همه": after the question, every row with a
    // path ticked or unticked.
    bool tick_all(bool on);
    // "كپي توضيحات": after the question, the current row's description
    // into every row.
    bool copy_description();
    void choose_folder();
    void set_folder(const QString& folder);
    bool import_folder();

signals:
    // The current file row changed (its number; -1 for none): the screen
    // shows the current line's answer about that file.
    void current_file_changed(int radif);

private:
    const documents::document_kind& kind() const;
    fax_file_rows rows() const;
    int line_count() const;
    // Why the files may not change now, read before and inside a write:
    // referral lines (unless `wiping`), then the right and the final flag.
    sender_refusal change_refusal(bool removing, bool wiping = false) const;
    // `write` given change_refusal(removing, wiping) to ask inside its
    // transaction; true when it refused (the refusal shown).
    bool write_refused(bool removing, bool wiping, const std::function<QString(const store::write_check&)>& write);
    store::save_outcome store_row(int row, const QString& path, const QString& desc);
    store::save_outcome remove_row(int row);
    bool refused(const sender_refusal& refusal);

    sender_host& host_;
    qint64 number_ = 0;
    std::function<int()> line_count_;
    kit::file_grid* grid_ = nullptr;
    kit::folder_import* folder_ = nullptr;
};

} // namespace kavon::secretariat
