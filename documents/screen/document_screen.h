#pragma once
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "database/store/attachment_store.h"
#include "database/store/save_outcome.h"
#include "kit/record/record_screen.h"

class QCheckBox;
class QPushButton;

namespace kavon {
struct login_state;
}
namespace kavon::kit {
class file_grid;
class page_set_panel;
}

namespace kavon::documents {

class referral_lines_grid;

// A part of a numbered document shown beside its fields (its referral
// lines, pages, files, voice and note, a body of its own): it follows the
// document the screen shows.
class document_part {
public:
    virtual ~document_part() = default;
    // The document now shown: its number; 0 while none is or a new one is
    // typed.
    virtual void show_document(qint64 number) = 0;
    // The fields were enabled (a record is shown or typed) or disabled.
    virtual void set_editable(bool) {}
    // After every change of state: a stored document is shown (not a new
    // one typed, not the empty register).
    virtual void set_stored(bool) {}
    // The document was saved and is shown again next: what the part holds
    // typed and not yet written apart (lines not referred) stays.
    virtual void saved() {}
    // The part holds input typed and not written (lines not referred): the
    // screen asks before it is dropped, in the part's words.
    virtual bool typed() const { return false; }
    virtual QString typed_question() const { return {}; }
};

// How the document's number comes to be: as its box is declared (a code
// box), given by the save (the box is read only), or typed while a setting
// allows it.
enum class number_mode { as_declared, given_by_save, typed_when_allowed };

// A check box written at once for the stored document shown and with the
// save for a new one (the void mark, the archive mark).
struct document_mark {
    QString box;
    QString column;                                       // the column the save writes
    std::function<store::save_outcome(bool on)> write;    // the stored document's mark
    std::function<void(bool on)> written;                 // after it was written (may be unset)
    std::function<bool()> may_write;                      // unset: always (besides the state)
    // The box is enabled, besides a record being on screen, only under the
    // update right.
    bool needs_update_right = false;
    // After a click the screen holds no unsaved input (the mark went apart
    // from the save).
    bool settles_input = true;
    // Written when the focus leaves the box (to another box of the screen,
    // not to another window or a menu), every time, changed or not, instead
    // of at each click; a refused write puts back the value last shown or
    // written.
    bool written_when_left = false;
};

// The finalise member of the document's register: the checkable `final`
// button showing the shown document's state, opening the finalise dialog.
struct document_finalise {
    QString text;
    QString tip;
    std::function<bool()> shown_final;        // the shown document is final
    std::function<QString()> form;            // the dialog's screen; empty: none opens
};

// The record screen of a numbered document (a letter, a workflow request, a
// miscellaneous document ...): the record screen's pattern, with the parts
// every numbered document shares declared instead of written into the
// hooks: the number box given by the save or typed, the parts that follow
// the document shown (referral lines with their refer button, pages, files,
// voice and note), the marks written at once, the finalise member and the
// rights the document's register is guarded by. The screen's own hooks
// below take what is the register's alone.
class document_screen : public record::record_screen {
    Q_OBJECT
public:
    document_screen(record::record_screen_declaration declaration, login_state& state,
                    kit::screen_access access = {}, QWidget* parent = nullptr);
    ~document_screen() override;

    // The number of the document shown; 0 while none is or a new one is
    // typed.
    qint64 document_number() const;
    // The document shown as it was loaded, with the register that writes it:
    // its pages and files carry it, so a change of them is refused when
    // another document stands at the number meanwhile. Unset while none is
    // shown. By default the loaded record of a declared register's rules.
    virtual store::loaded_document loaded_document();
    QPushButton* final_button() const { return final_; }
    // The `final` button: the finalise dialog; false when it could not open.
    bool open_finalise();

protected:
    login_state& state() const { return state_; }

    // --- what the document declares (in its constructor) --------------------
    // The box showing the document's number and how it comes to be (with
    // typed_when_allowed, `typed` says whether it may be typed now). With
    // `empty_text` the empty register shows it there ("0").
    void declare_number(const QString& box, number_mode mode, std::function<bool()> typed = {},
                        const QString& empty_text = {});
    // A part following the document shown; the screen owns it.
    document_part& add_part(std::unique_ptr<document_part> part);
    // A part that only follows the document shown.
    void add_part(std::function<void(qint64 number)> show);
    // Any widget with show_document(qint64) as a part.
    template <typename T>
    void add_part_of(T* widget)
    {
        add_part(std::make_unique<shown_by<T>>(widget));
    }
    // Referral lines: loaded for the document shown, editable with the
    // fields; the refer button and the recipients picker only for a stored
    // document.
    void add_lines(referral_lines_grid* grid, QPushButton* refer);
    // Attached files of `owner(number)`, each write carrying the loaded
    // document; `enabled` (the grid by default) is enabled only while a
    // stored document is shown.
    void add_files(kit::file_grid* grid, std::function<store::attachment_owner(qint64 number)> owner,
                   QWidget* enabled = nullptr);
    // Scanned pages of `owner(number)`, read when the panel is in view, each
    // change carrying the loaded document; `enabled` as for files.
    void add_pages(kit::page_set_panel* panel, std::function<store::attachment_owner(qint64 number)> owner,
                   QWidget* enabled = nullptr);
    void declare_mark(document_mark mark);
    // The `final` button (parentless: the screen lays it out).
    QPushButton* declare_finalise(document_finalise finalise);
    // Rights of the document's register: new and save under `update`,
    // delete under `remove`.
    void declare_rights(const QString& update, const QString& remove);

    // --- the document's own hooks ---------------------------------------------
    // The record read: what the screen keeps of it (names, its loaded
    // document); returns the document's number.
    virtual qint64 document_read(const kit::field_row& row);
    // After the parts followed the document shown.
    virtual void document_shown() {}
    // Empties the fields: the empty register, or `adding` a new document
    // (what stays from the one shown before is the register's).
    virtual void clear_document(bool adding);
    // After the fields were enabled or disabled.
    virtual void document_editable(bool) {}

    // Set while a document is being shown: nothing is written meanwhile.
    bool showing_document() const { return showing_; }

    // The hooks the layer takes; a document screen extends them only
    // through its own hooks above.
    void after_show(const kit::field_row& row) final;
    void clear_fields() final;
    void set_fields_enabled(bool on) final;
    bool before_save(kit::field_row& row, bool adding) override;
    // The parts keep what they hold typed through the showing that follows
    // (a register that adds its own step calls this too).
    void after_save(const QVariant& key) override;
    bool own_input_changed() const override;
    QString own_input_question() const override;
    record::record_rights rights_now() override;
    void state_changed() override;

private:
    template <typename T>
    class shown_by final : public document_part {
    public:
        explicit shown_by(T* widget) : widget_(widget) {}
        void show_document(qint64 number) override { widget_->show_document(number); }

    private:
        T* widget_;
    };
    void write_mark(size_t at, bool on);

    login_state& state_;
    std::vector<std::unique_ptr<document_part>> parts_;
    std::vector<document_mark> marks_;
    // Each mark's value as last shown or written (a refused write left on
    // leaving goes back to it).
    std::vector<bool> mark_stored_;
    QString number_box_;
    number_mode number_mode_ = number_mode::as_declared;
    std::function<bool()> number_typed_;
    QString empty_number_;
    QPushButton* final_ = nullptr;
    document_finalise finalise_;
    QString update_right_;
    QString delete_right_;
    qint64 number_ = 0;
    bool showing_ = false;
};

} // namespace kavon::documents
