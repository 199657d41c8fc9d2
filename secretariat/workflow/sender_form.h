#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "documents/screen/document_screen.h"
#include "secretariat/workflow/sender_host.h"
#include "secretariat/workflow/sender_print.h"
#include "secretariat/workflow/sender_store.h"

// The screen's base declares the session, the grids and the buttons it
// names.
class QLineEdit;
class QPlainTextEdit;
class QStringListModel;

namespace kavon {
class pick_list_view;
}
namespace kavon::kit {
class pick_box;
}
namespace kavon::masterdata {
class base_lists;
}

namespace kavon::secretariat {

struct sender_variant;
class sender_rules;
class sender_files_tab;
class sender_pages_tab;
class drafted_body_tab;
class fax_files_tab;
class sender_media;

// The screen of one kind of document a user writes and refers himself: a
// workflow request, a notice or a drafted letter. The record screen over
// the kind's store (requests and notices only the user's own), the
// referral lines with their refer button and recipient picker, the voice
// and note buttons, the void box written at once, the finalise button,
// the search and list tabs, and the request's files and pages, the
// drafted letter's body or the fax's and e-mail's files on tabs of their
// own.
class sender_form : public documents::document_screen, public sender_host, public sender_printable {
    Q_OBJECT
public:
    sender_form(sender_kind kind, login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~sender_form() override;

    const sender_variant& variant() const { return variant_; }
    // The document as last shown (number 0 while none is).
    const sender_document& shown() const { return shown_; }

    documents::referral_lines_grid* line_grid() const { return lines_; }
    QPushButton* refer_button() const { return refer_; }
    QLineEdit* active_user_box() const { return active_user_; }
    sender_media* media() const { return media_; }
    // Fax and e-mail: the files tab, the answer box about the current file
    // and the button ticking the current line's files (null elsewhere).
    fax_files_tab* register_files() const { return fax_files_; }
    QPlainTextEdit* file_answer_box() const { return file_answer_; }
    QPushButton* line_files_button() const { return line_files_; }

    // "نمايش فکس هاي انتخاب شده": ticks the files the current line carries.
    void show_line_files();
    // The current line's answer about file `radif` into the answer box.
    void show_file_answer(int radif);

    // The refer button: the unsent lines after the checks and the question;
    // false when nothing was sent.
    bool refer();
    // The subject list editor, for a user holding its right.
    bool open_subject_editor();

    // The number box's double-click: the hidden find box over it (not while
    // a new document is typed). Leaving it shows the document of the typed
    // number, or says there is none and keeps the shown one.
    bool open_find();
    bool find_by_number(const QString& typed);
    QLineEdit* find_box() const { return find_num_; }

    // The search tab's reset: every filter emptied, the list emptied; the
    // steps walk every document again.
    void reset_search();
    QWidget* search_box(const QString& name) const;

    // --- sender_host ------------------------------------------------------
    login_state& session() const override { return state_; }
    sender_store& documents() override;
    sender_kind kind() const override;
    qint64 shown_number() const override;
    bool adding() const override;
    bool shown_final() const override;
    store::loaded_document loaded_document() override;
    QString subject() const override;
    QWidget* host_widget() override { return this; }
    void reload_shown() override;

    // --- sender_printable -------------------------------------------------
    sender_print_values print_values() const override;

protected:
    record::record_rules& rules() override;
    qint64 document_read(const kit::field_row& row) override;
    void document_shown() override;
    void clear_document(bool adding) override;
    void document_editable(bool on) override;
    void prepare_new() override;
    void after_save(const QVariant& key) override;
    store::save_outcome delete_record(const QVariant& key) override;
    QString delete_refusal(const QVariant& key) override;
    std::optional<std::vector<QVariant>> search_keys() override;
    bool list_choice_stored(const QVariant& key) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class sender_rules;
    // The screen's state as it stands, without opening it.
    const record::record_machine& state_now() const;
    void build_document();
    void build_parts();
    void build_register_files();
    // The refer button's file checks and the ticked files (fax and e-mail);
    // false when refused (said).
    bool files_ready(std::vector<int>& files);
    // An archive document's refer: why its files do not allow it (none
    // stored and none even typed into the files tab, else none stored), or
    // empty. The stored file alone is asked again under the document's
    // locks.
    QString archive_files_refusal();
    QString stored_file_refusal();
    // The unsent lines, each carrying `files`, through the referral
    // service; the refusal, empty when sent.
    QString send_lines(const std::vector<int>& files);
    void build_lists();
    void build_search();
    void build_find_box();
    // The void mark written at once: the row as stored now is the one a
    // refer compares with.
    void void_mark_written();
    // Lines typed in the grid and not sent yet.
    int unsent_lines() const;
    void show_answer(int row);
    void tab_shown(int index);
    // The subject box's own view of the session's subject list, filtered
    // by F9 for this box alone.
    void fill_subjects(kit::pick_box* box);
    void fill_base_list(kit::pick_box* box);
    void refill_search_lists();
    // F9 in the search tab's subject box: its list narrowed to the subjects
    // holding the typed text until the list closes.
    void narrow_search_subjects();
    kit::pick_box* pick(const QString& name) const;
    QString box_text(const QString& name) const;

    const sender_variant& variant_;
    login_state& state_;
    std::unique_ptr<sender_store> store_;
    std::unique_ptr<sender_rules> rules_;
    std::unique_ptr<masterdata::base_lists> base_lists_;
    std::map<QObject*, std::unique_ptr<pick_list_view>> subject_views_;
    sender_document shown_;
    documents::referral_lines_grid* lines_ = nullptr;
    QPushButton* refer_ = nullptr;
    QPushButton* subject_editor_ = nullptr;
    QLineEdit* active_user_ = nullptr;
    QLineEdit* find_num_ = nullptr;
    sender_media* media_ = nullptr;
    sender_files_tab* files_ = nullptr;
    sender_pages_tab* pages_ = nullptr;
    drafted_body_tab* body_ = nullptr;
    fax_files_tab* fax_files_ = nullptr;
    QPlainTextEdit* file_answer_ = nullptr;
    QPushButton* line_files_ = nullptr;
    int current_file_ = -1;
    bool refer_stale_ = false;   // the last send_lines() found the document changed
    store::query_model* result_ = nullptr;
    // The search's text filters of a listed value: their entries and how
    // they are read.
    std::vector<std::pair<QStringListModel*, std::function<QStringList()>>> search_lists_;
    // The search tab's subject box, its entries and its own view of the
    // subject list; narrowed while an F9 list is open.
    struct {
        QLineEdit* box = nullptr;
        kit::pick_box* source = nullptr;
        QStringListModel* entries = nullptr;
        bool narrowed = false;
    } search_subject_;
    bool screen_ready_ = false;   // activated once: the void box writes from then on
};

} // namespace kavon::secretariat
