#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kavon::gridtools {

struct search_state;

// The dialogs `find_string` ("جستجوي عبارت") and `filter_string` ("فيلتر
// نمودن گزارش"): the phrase and its options, read from and written back to
// the shared search state. OK stores the phrase as typed and the options;
// the Cancel button stores the answer 0; Esc closes it without touching the
// state. Either way other than OK ends the caller's loop.
class search_dialog : public QDialog {
    Q_OBJECT
public:
    enum class kind { find, filter };
    search_dialog(kind what, search_state& state, QWidget* parent = nullptr);

    QLineEdit* phrase_box() const { return text_; }
    QCheckBox* box(const char* name) const;

    // Shows the dialog modal; true after OK.
    static bool ask(kind what, search_state& state, QWidget* parent = nullptr);
    // A search or filter dialog is on screen (the inbox alert waits).
    static bool any_open();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void take_ok();
    void take_cancel();
    void combined_clicked();

    kind kind_;
    search_state& state_;
    QLineEdit* text_ = nullptr;
    QCheckBox* from_current_ = nullptr;   // SSCheck1
    QCheckBox* from_first_ = nullptr;     // SSCheck2
    QCheckBox* combined_ = nullptr;       // TARKIB
    QCheckBox* and_ = nullptr;            // AND1
    QCheckBox* or_ = nullptr;             // OR1
    QLabel* slow_note_ = nullptr;         // Label1
};

} // namespace kavon::gridtools
