/*
 * Shows one month of the fiscal year as a grid of weekdays by weeks, with the note and alarm flag
 * of the chosen day below it. Choosing a cell sets the date text and loads that day's note from
 * the notebook store; saving writes the box's contents under that date text. Stepping to another
 * month redraws the grid but leaves the chosen date alone. The widgets must exist before the first
 * month is laid out, and the layout behind the grid decides which cells hold a day. Database
 * errors are caught and reported here, both on the page and in the free function that writes
 * today's reminder.
 */
#include "secretariat/cartable/cartable_pages.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "secretariat/cartable/notebook/bold_label.h"
#include "secretariat/cartable/notebook/notebook_focus.h"
#include "services/data/month_layout.h"
#include "secretariat/cartable/notebook/notebook_rules.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

namespace {

// The calendar's columns: the weekday's name on the right, then weeks 1 to 6.
constexpr int day_name_column = 0;

// The notebook: a month of the fiscal year in a calendar, one note per day
// with its alarm flag. It opens on today's month and day.
class notebook_page : public QWidget {
public:
    notebook_page(const cartable_context& context, QWidget* parent) : QWidget(parent), context_(context)
    {
        setObjectName(QStringLiteral("notebook_page"));
        setLayoutDirection(Qt::RightToLeft);
        // The order matters: start writes into the caption and the grid items that build creates.
        build();
        start();
    }

    // Today's day of the month in the shown month, with the focus.
    void choose_opening_day()
    {
        // When the month has no such day, for instance day 31 in a month of 30, no cell matches,
        // and the current cell and the focus stay as they are.
        for (int row = 0; row < 7; ++row)
            for (int c = 1; c < 7; ++c)
                if (day_at(row, c) == opening_day_) {
                    // Setting the cell that is already current sends no currentCellChanged, so the
                    // note is then loaded directly. In the other branch the signal does it, and
                    // either way choose_day runs.
                    if (calendar_->currentRow() == row && calendar_->currentColumn() == c)
                        choose_day(row, c);
                    else
                        calendar_->setCurrentCell(row, c);
                    calendar_->setFocus();
                    return;
                }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == calendar_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Arrow keys have no text and Enter gives a control character, so both still reach the
            // table. Letters, digits and the space are printable and stop here.
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                return true;
        }
        return QWidget::eventFilter(watched, event);
    }

    // Brought to the front by its tab; a window restored from the task bar
    // keeps the day the user chose.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // A spontaneous show event comes from the window system, not from a show within the
        // program.
        if (!event->spontaneous())
            choose_opening_day();
    }

private:
    void build()
    {
        auto* column = new QVBoxLayout(this);
        column->addWidget(bold_label(notebook_texts::notebook_heading, this));

        auto* month_row = new QHBoxLayout;
        previous_ = new QPushButton(QStringLiteral("ماه قبل"), this);
        previous_->setObjectName(QStringLiteral("Command1"));
        caption_ = bold_label(QString(), this);
        caption_->setObjectName(QStringLiteral("Label1"));
        caption_->setAlignment(Qt::AlignCenter);
        next_ = new QPushButton(QStringLiteral("ماه بعد"), this);
        next_->setObjectName(QStringLiteral("Command2"));
        month_row->addWidget(previous_);
        month_row->addWidget(caption_, 1);
        month_row->addWidget(next_);
        column->addLayout(month_row);

        calendar_ = new QTableWidget(7, 7, this);
        calendar_->setObjectName(QStringLiteral("SSDBGrid1"));
        calendar_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        calendar_->setSelectionMode(QAbstractItemView::SingleSelection);
        // Characters typed into the calendar are dropped: they never jump to
        // a day whose number starts with them.
        calendar_->installEventFilter(this);
        calendar_->horizontalHeader()->setVisible(false);
        calendar_->verticalHeader()->setVisible(false);
        calendar_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // Rows of 330 twips, 370 at the zoom step 25.
        calendar_->verticalHeader()->setDefaultSectionSize(context_.login.zoom_percent == 25 ? 25 : 22);
        // All 49 cells get an item up front, because later code calls item(...)->setText without
        // testing for null.
        for (int row = 0; row < 7; ++row)
            for (int c = 0; c < 7; ++c) {
                auto* item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                calendar_->setItem(row, c, item);
            }
        // These names are written once; set_month fills only the week columns.
        for (int row = 0; row < 7; ++row)
            calendar_->item(row, day_name_column)->setText(calendar_weekdays().at(row));
        column->addWidget(calendar_, 1);

        // The note column holds 1000 characters.
        note_ = kit::note_box(this, QStringLiteral("mattach"), 1000);
        column->addWidget(note_, 1);
        auto* bottom = new QHBoxLayout;
        alarm_ = new QCheckBox(notebook_texts::alarm_box, this);
        alarm_->setObjectName(QStringLiteral("malarm"));
        auto* save = new QPushButton(notebook_texts::save, this);
        save->setObjectName(QStringLiteral("m_update1"));
        bottom->addWidget(alarm_);
        bottom->addStretch(1);
        bottom->addWidget(save);
        column->addLayout(bottom);

        connect(previous_, &QPushButton::clicked, this, [this] { step_month(-1); });
        connect(next_, &QPushButton::clicked, this, [this] { step_month(1); });
        // The signal also carries the previous cell, which the lambda leaves out. It can report -1
        // for row and column when no cell is current, which choose_day ignores.
        connect(calendar_, &QTableWidget::currentCellChanged, this, [this](int row, int c) { choose_day(row, c); });
        connect(save, &QPushButton::clicked, this, [this] { save_note(); });
    }

    // The fiscal year, positioned on today's month and day.
    void start()
    {
        const login_state& login = context_.login;
        QString today = login.today_persian;
        // The parts below are cut at fixed positions from a ten-character date, so a shorter text
        // is replaced by the date of this machine.
        if (today.size() < 10)
            today = persian_date_text(QDate::currentDate());
        // The year comes from the fiscal year, while month and day come from today. With fiscal
        // year "1402" and today "1403/05/17" the page opens on month 5 of 1402, day 17, and
        // selected_ is "1402/05/17".
        year_ = login.current_fiscal_year.size() == 4 ? login.current_fiscal_year.toInt() : today.left(4).toInt();
        shown_month_ = std::clamp(today.mid(5, 2).toInt(), 1, 12);
        opening_day_ = today.mid(8, 2).toInt();
        selected_ = QString::number(year_) + today.mid(4);
        set_month();
    }

    // Redraws the grid from year_ and shown_month_, which must be set before. Cells without a day
    // are written as blank, so no number of the previous month remains.
    void set_month()
    {
        layout_ = lay_out_month(year_, shown_month_);
        // The caption shows the month alone until a day is chosen, when choose_day puts the day
        // number before it.
        caption_->setText(persian_month_name(shown_month_));
        for (int cell = 1; cell <= 42; ++cell) {
            const int day = layout_.cells[size_t(cell - 1)];
            calendar_->item(cell_row(cell), cell_week(cell))->setText(day ? QString::number(day) : QString());
        }
    }

    // The day in a cell of the calendar; 0 for an empty cell and for the
    // weekday names.
    int day_at(int row, int c) const
    {
        // Also covers the -1 that the table gives for no current cell, which would otherwise index
        // before the array.
        if (row < 0 || c <= day_name_column)
            return 0;
        // The layout runs down the weekdays, then on to the next week. Row 2 in column 3 is index
        // (3 - 1) * 7 + 2 = 16, the 17th cell; the last one, row 6 in column 6, is index 41.
        return layout_.cells[size_t((c - 1) * 7 + row)];
    }

    void step_month(int step)
    {
        const int month = shown_month_ + step;
        // There is no wrap from month 12 to month 1, because the calendar stays within its one
        // fiscal year.
        if (month < 1 || month > 12)
            return;
        shown_month_ = month;
        // The date chosen stays: the note box keeps its day's note, and a
        // save stores it under that day until another cell is chosen.
        set_month();
    }

    void choose_day(int row, int c)
    {
        if (row < 0 || c < 0)
            return;
        const int day = day_at(row, c);
        const QString month_name = persian_month_name(shown_month_);
        caption_->setText(day ? QString::number(day) + u' ' + month_name : month_name);
        selected_ = calendar_day_text(year_, shown_month_, day);
        try {
            const auto note = notebook_store(kit::store_login(context_.login)).note(selected_);
            // An empty cell has day 0 and clears the box and the flag, as does a day without a
            // stored note.
            note_->setPlainText(day && note ? note->text : QString());
            alarm_->setChecked(day && note && note->alarm);
        } catch (const db_error& e) {
            report_error(e);
        }
    }

    void save_note()
    {
        const int row = calendar_->currentRow();
        const int c = calendar_->currentColumn();
        if (row < 0 || c < 0) {
            show_message(notebook_texts::pick_date);
            return;
        }
        // A weekday name or a blank cell can be current too, and neither stands for a date.
        if (!day_at(row, c)) {
            show_message(notebook_texts::pick_valid_date);
            return;
        }
        try {
            notebook_store(kit::store_login(context_.login)).save(selected_, {note_->toPlainText(), alarm_->isChecked()});
            // Reached only when the save did not throw, so the notice never follows a failed
            // write.
            show_notice_text(notebook_texts::saved);
        } catch (const db_error& e) {
            report_error(e);
        }
    }

    cartable_context context_;
    QTableWidget* calendar_ = nullptr;
    QLabel* caption_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    QCheckBox* alarm_ = nullptr;
    // The days behind the grid's texts. day_at reads these and not the texts, so both must change
    // together, as set_month does.
    month_layout layout_;
    int year_ = 0;
    int shown_month_ = 1;
    int opening_day_ = 1;
    // The full date text a save writes under; set by start and choose_day.
    QString selected_;
};

} // namespace

void focus_today(QWidget* page)
{
    // The cast gives null for another kind of widget and for a null pointer, and then nothing
    // happens.
    if (auto* notebook = dynamic_cast<notebook_page*>(page))
        notebook->choose_opening_day();
}

QWidget* make_notebook_page(const cartable_context& context, QWidget* parent)
{
    // With a parent, Qt deletes the page along with it; without one the caller owns it.
    return new notebook_page(context, parent);
}

// Needs no notebook page. Whether a reminder was written is not passed on, and a database error is
// reported without reaching the caller.
void write_todays_reminder(login_state& login)
{
    try {
        notebook_store(kit::store_login(login)).write_todays_reminder();
    } catch (const db_error& e) {
        report_error(e);
    }
}

} // namespace kavon::secretariat
