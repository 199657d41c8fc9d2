#pragma once
#include <QByteArray>
#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "secretariat/workflow/sender_host.h"
#include "secretariat/workflow/sender_store.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kavon::kit {
class file_grid;
class folder_import;
class page_set_panel;
}

namespace kavon::secretariat {

class drafted_body;

// What the parts of a sender screen say (besides the store's sender_texts).
namespace sender_part_texts {
inline const QString sure = QStringLiteral(" آيا شما مطمئن هستيد ؟ ");
inline const QString sure_go_on = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
// A part of a document typed but never saved: nothing of it can be stored.
inline const QString not_saved = QStringLiteral(" ابتدا سند را ذخيره نماييد .... ثبت امكان پذير نيست ");
inline const QString desc_missing = QStringLiteral(" لطفا توضيحات فايل را وارد نماييد .... ");
// A file row's path: none, no such file, a folder.
inline const QString path_missing = QStringLiteral(" مسير مشخص نشده است .... ");
inline const QString path_wrong = QStringLiteral(" مسير بطور صحيح مشخص نشده است .... ");
inline const QString not_a_file = QStringLiteral(" لطفا فايلي را مشخص نماييد .... ");
// Storing a page of a request whose referral line was answered.
inline const QString answered_page = QStringLiteral(" به يکي از ارجاعات پاسخ داده شده است .... ذخيره امكان پذير نيست ");
inline const QString folder_failed = QStringLiteral(" اشکالي در انتخاب وجود دارد ");
inline const QString archive_folder_failed = QStringLiteral(" اشکالي در انتخاب وجود دارد 1");
inline const QString import_count = QStringLiteral("تغداد ");
inline const QString import_added = QStringLiteral(" مورد به ليست اضافه ميگردد ");
inline const QString no_voice = QStringLiteral(" فايل صوت ذخيره نشده است ");
inline const QString no_body_there = QStringLiteral(" در اين شماره سريال نامه اي  وجود ندارد ");
inline const QString convert_question =
    QStringLiteral(" متن نامه اي که بدون فارسي ساز تايپ شده به نامه اي که با فارسي ساز تايپ شده تبديل ميگردد ") +
    QStringLiteral("\r\r") + QStringLiteral(" نيازي براي اينکار نيست و کاملا اختياري ميباشد ") + QStringLiteral("\r\r") +
    QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString open_failed = QStringLiteral(" اشکالي در باز کردن متن نامه وجود دارد ");
} // namespace sender_part_texts

// Whether the shown document's files, pages, body or media may change now
// (`removing`: something of them be removed); a refusal (never saved,
// final, an answered line, no update right) is shown and false returned.
// `answered`: what an answered line refuses a store with, when the part
// says it in words of its own.
bool sender_part_may_change(sender_host& host, bool removing = false, const QString& answered = {});
// Why the document `number` may not change now, read inside a write's
// transaction as well as before it: the store's refusal, or the document
// gone from its number meanwhile (`gone`, sender_texts::changed_meanwhile).
sender_refusal sender_part_check(sender_host& host, qint64 number, bool removing = false);
// Shows a refusal; a document gone meanwhile is shown anew.
void sender_part_refused(sender_host& host, const sender_refusal& refusal);

// A part's check as a store's write asks it inside its transaction: it
// keeps what it said last, so the refusal the write returns (which is
// always the check's) is shown by its code.
class sender_part_guard {
public:
    explicit sender_part_guard(std::function<sender_refusal()> check) : check_(std::move(check)) {}
    sender_part_guard(const sender_part_guard&) = delete;
    sender_part_guard& operator=(const sender_part_guard&) = delete;

    // Asks the check now.
    const sender_refusal& check()
    {
        last_ = check_();
        return last_;
    }
    // The check for a file write or a page write; the guard outlives it.
    store::write_check write_check() { return [this] { return check().text; }; }
    store::page_check page_check() { return [this](connection&) { return check().text; }; }
    const sender_refusal& last() const { return last_; }
    // What refused a write that returned `why`: the check's last word, or,
    // when the store refused before the check was asked (another document
    // stands at the number now), that refusal, as of a document gone.
    sender_refusal refusal(const QString& why) const
    {
        return last_.refused() ? last_ : sender_refusal{sender_refusal_code::gone, why};
    }

private:

    std::function<sender_refusal()> check_;
    sender_refusal last_;
};

// The file of an attached-file row read whole, or why it is refused: the
// path checks in their order (none, no such file, a folder), then the
// description.
QString read_part_file(const QString& path, const QString& desc, QByteArray& bytes);

// The rows of `grid` holding a path, each read whole with its trimmed
// description, numbered by their rows (`by_position`) or one after another;
// false at the first row refused (its reason shown, the row made current).
bool read_grid_files(kit::file_grid& grid, bool by_position, std::vector<store::file_entry>& entries);

// The file descriptions offered in a files grid (the description list of
// the company), read each time the list opens.
std::function<QStringList()> file_desc_choices(sender_host& host);

// A button of a part, named and captioned, put into `row`.
QPushButton* add_part_button(QWidget* owner, QBoxLayout* row, const char* name, const QString& caption,
                             std::function<void()> action);

// The tab of a workflow request's or an archive document's files: its own
// files (stored, added, removed, described, stored all at once), a
// request's recipients' answer files read only, the folder box and its
// import, copy-out and opening.
class sender_files_tab : public QWidget {
    Q_OBJECT
public:
    explicit sender_files_tab(sender_host& host, QWidget* parent = nullptr);
    ~sender_files_tab() override;
    // Shows the files of the stored document (0: none, the tab emptied);
    // gaps in the stored numbers are closed.
    void show_document(qint64 number);
    void clear() { show_document(0); }

    kit::file_grid* sent_grid() const { return sent_; }
    // The recipients' answer files (a request's); null for a kind without.
    kit::file_grid* answer_grid() const { return answers_; }
    QLineEdit* folder_box() const;
    QListWidget* folder_list() const;

    // "ذخيره" (`m_update1`): every row with a path stored at once, in one
    // transaction, after the question; a row refused (no such file, a
    // folder, no description, unreadable) stores nothing.
    bool store_all();
    // "انتخاب" (`mfind_folder`): the folder dialog, its choice into the box.
    void choose_folder();
    // The folder box's text: the list shows its files (empty and a notice
    // for a folder that cannot be listed).
    void set_folder(const QString& folder);
    // "انتقال فايلهاي داخل فولدر به محتواي ضمائم " (`copy2`): after the
    // question, one row per listed file after the rows holding a path.
    bool import_folder();
    // "كپي توضيحات" (`copyto`): after the question, the current row's
    // description into every row.
    bool copy_description();

private:
    store::save_outcome store_row(int row, const QString& path, const QString& desc);
    store::save_outcome remove_row(int row);
    bool open_unstored(int row);
    // The store of the shown document's own files, carrying it as loaded.
    store::file_store owned(const store::file_store& files) const;
    sender_refusal still_changeable(bool removing = false) const;

    sender_host& host_;
    qint64 number_ = 0;
    kit::file_grid* sent_ = nullptr;
    kit::file_grid* answers_ = nullptr;
    kit::folder_import* folder_ = nullptr;
};

// The tab of a drafted letter's body: shown from its stored bytes, opened
// in the desktop's word processor on a private copy, imported from a Word
// file of the folder box, stored, copied from another drafted letter of
// the company, converted.
class drafted_body_tab : public QWidget {
    Q_OBJECT
public:
    explicit drafted_body_tab(sender_host& host, QWidget* parent = nullptr);
    ~drafted_body_tab() override;
    // The letter whose body the tab holds; its stored body is read when the
    // tab is opened (at once when it is open).
    void show_document(qint64 number);
    void clear() { show_document(0); }
    // Reads the stored body again, dropping what was not stored.
    void load();

    // "Microsoft Word" (`m_open`, `SSCommand3`): the body in the desktop's
    // word processor on a private copy.
    bool open_in_editor();
    // "انتخاب" (`mfind_folder`): a Word file into the folder box.
    void choose_file();
    // `copy2`: the Word file of the folder box becomes the body in hand.
    bool import_file();
    // "ذخيره" (`m_update1`): the body in hand stored after the question;
    // refused on a final letter; a body the same as the stored one is not
    // written again.
    bool store_body();
    // "کپي نامه" (`m_copy`): shows the number box.
    void ask_copy();
    // Leaving `copy_sanad1`: the stored body of that drafted letter of the
    // company becomes the body in hand.
    bool copy_from(const QString& typed_number);
    // "Convert Nameh" (`m_convert`): the letters of the body in hand
    // rewritten after the question.
    bool convert();

    // The body in hand, and whether it differs from the stored one.
    QByteArray body_bytes() const;
    bool body_changed() const;
    drafted_body* body() const { return body_.get(); }
    QLineEdit* folder_box() const { return folder_; }
    QLineEdit* copy_box() const { return copy_box_; }
    QPlainTextEdit* text_view() const { return text_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void take(const QByteArray& bytes, const QString& suffix);
    void show_state();

    sender_host& host_;
    qint64 number_ = 0;
    qint64 loaded_ = -1;
    std::unique_ptr<drafted_body> body_;
    QLineEdit* folder_ = nullptr;
    QLineEdit* copy_box_ = nullptr;
    QLabel* state_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

// The tab of a workflow request's or an archive document's scanned pages:
// the page viewer with its image buttons and the page buttons; pages are
// read when the tab opens for a document other than the one they were
// read for, and again after every showing of a document. Only the shown
// page's bytes are held.
class sender_pages_tab : public QWidget {
    Q_OBJECT
public:
    explicit sender_pages_tab(sender_host& host, QWidget* parent = nullptr);
    ~sender_pages_tab() override;
    void show_document(qint64 number);
    void clear() { show_document(0); }

    kit::page_set_panel* panel() const { return panel_; }
    // The document whose pages the tab holds (`scans_loaded_serial`); -1
    // when they are to be read at the next opening.
    qint64 loaded_number() const { return loaded_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();

    sender_host& host_;
    qint64 number_ = 0;
    qint64 loaded_ = -1;
    kit::page_set_panel* panel_ = nullptr;
    // What the page check said last, inside the page write's transaction.
    sender_refusal said_;
    bool asked_ = false;   // the write check ran for the page change under way
};

// The document's own voice and note: the record, play and note buttons of
// the document tab. A recording or drawing waits until the screen's save
// binds it with the row; playing reads the stored bytes, showing the note
// the waiting drawing first, else the stored one; nothing written to disk.
class sender_media : public QObject {
    Q_OBJECT
public:
    sender_media(sender_host& host, QPushButton* record, QPushButton* play, QPushButton* note, QObject* parent = nullptr);
    ~sender_media() override;
    // Another document shown: what was waiting is dropped.
    void show_document(qint64 number);
    const waiting_media& waiting() const { return waiting_; }
    // After a save stored them, or when the screen drops its input.
    void clear_waiting() { waiting_ = {}; }

    // "ضبط صدا": the recorder; a saved take waits, a cancel drops it.
    bool record();
    // "پخش صدا": the stored voice, from its bytes (one waiting for the save
    // is not played).
    bool play();
    // "نمايش ياداشت": the pad on the waiting note, else the stored one; a
    // drawing saved waits. A document that may not change shows it only.
    bool note();

    // The document's own stored voice or note ("Data_wav", "Data_sign").
    QByteArray stored(const QString& store) const;

private:
    sender_host& host_;
    qint64 number_ = 0;
    waiting_media waiting_;
};

} // namespace kavon::secretariat
