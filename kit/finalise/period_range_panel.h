#pragma once
#include <QWidget>

#include "kit/finalise/period_finalise.h"

class QLabel;
class QLineEdit;

namespace kavon {
class persian_date_edit;
}

namespace kavon::kit {

// The boxes of a period dialog: the last finalised value for information
// (`Text1`), the start (`text2`) and the end (`text3`) of the range, the
// lock picture (`image_lock`) beside the first fixed end, and their labels.
// A fixed end takes no focus and no key: it holds the proposed value. The
// start's and end's labels are the family's unless given. Date
// ranges use date boxes, code ranges plain number boxes, text ranges plain
// boxes.
class period_range_panel : public QWidget {
public:
    period_range_panel(finalise_range_kind range, bool fixed_start, bool fixed_end, const QString& last_label,
                       const QString& to_tail, QWidget* parent, const QString& from_label = {},
                       const QString& to_label = {});

    void show_range(const finalise_range& r);
    // Shows the rules' proposal. Where its kind's spans do not stand (its
    // records were made final past the runs), they are marked first, once,
    // as long work beside the window: after a moment its progress shows
    // with a stop, which keeps no marks and leaves the proposal to read the
    // records.
    void show_proposal(const period_finalise& rules);
    // `ok` of a period dialog over this range: the refusal's message, else
    // the question, then the run (the busy pointer meanwhile) and the
    // action's notice; a database error is reported. True when the range
    // was run.
    bool ask_and_run(period_finalise& rules);
    // The typed ends' values pass their box's own check (a date box shows
    // its message and keeps the focus); false when one does not.
    bool typed_ends_valid();

    QString from_value() const { return value_of(from_); }
    QString to_value() const { return value_of(to_); }
    QLineEdit* last_box() const { return last_; }
    QLineEdit* from_box() const { return from_; }
    QLineEdit* to_box() const { return to_; }
    QLabel* last_caption() const { return last_caption_; }

private:
    QLineEdit* range_box(finalise_range_kind range, const char* name, bool fixed);
    static QString value_of(QLineEdit* box);

    QLineEdit* last_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLabel* last_caption_ = nullptr;
};

} // namespace kavon::kit
