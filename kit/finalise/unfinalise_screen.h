#pragma once
#include <QWidget>
#include <vector>

#include "kit/finalise/period_finalise.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kavon {
struct login_state;
}

namespace kavon::kit {

class period_range_panel;

// The un-finalise window: a list of finalise members, named by their
// un-finalise entries, of which one is chosen.
struct unfinalise_screen_decl {
    QString form_name;
    QString caption;
    QString last_label;   // the label of the last finalised value
    QString note;         // shown under the range
    std::vector<const finalise_member*> members;   // the list, in order
    // Final-finalising instead: the start fixed at the proposal, the end
    // typed, a second note (`Label6`) and no notice when done.
    period_action action = period_action::unfinalise;
    QString note2{};
};

// A child window of the main window over one declaration: the kinds'
// list (`Combo1`, keys discarded), the range with its start typed and its
// end fixed at the last finalised value, the note (`Label5`); `ok` asks
// and un-finalises the chosen kind's range, staying open, `ansaraf` closes.
// Picking an entry proposes its dates again.
class unfinalise_screen : public QWidget {
    Q_OBJECT
public:
    unfinalise_screen(const unfinalise_screen_decl& decl, login_state& state, QWidget* parent = nullptr);

    QComboBox* kinds() const { return kinds_; }
    period_range_panel* range() const { return range_; }
    QPushButton* button(const QString& name) const;
    const finalise_member& chosen() const;

    // As a user picks entry `index` of the list.
    void choose(int index);
    // `ok`: checks, asks, un-finalises; true when the range was run.
    bool unfinalise();
    // The right `ok` needs instead of the members' own (the right of the
    // window that opened this one).
    void require_right(const QString& right) { right_ = right; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void propose();

    const unfinalise_screen_decl& decl_;
    login_state& state_;
    QComboBox* kinds_ = nullptr;
    period_range_panel* range_ = nullptr;
    QString right_;
};

} // namespace kavon::kit
