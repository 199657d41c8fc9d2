/*
 * Runs the entry screen where the user picks a day on a month calendar and edits that day's lines
 * in a grid. A change of the calendar's current cell reaches cell_chosen(), which loads the day
 * into loaded_ and the grid; save() hands loaded_ to the store together with the edited lines.
 * shown_row_ and shown_column_ remember which cell the grid belongs to, and drawing_ mutes the
 * cell signal while a redraw or a refused change moves the selection. No day loads until
 * choose_today() sets activated_, normally at the first show.
 */
#include "desk/day_book_screen.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "kit/person_card.h"
#include "kit/record/record_prompts.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/list_form.h"
#include "services/data/persian_date.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::desk {

namespace {

// The entry grid's columns.
enum day_column { name_cell, time_cell, subject_cell, project_cell, description_cell, code_cell, kind_cell };

// A fiscal year that is not four characters long gives way to the year of today's date:
// "1403/05/12" yields 1403.
int fiscal_year(const login_state& state, const QString& today)
{
    return state.current_fiscal_year.size() == 4 ? state.current_fiscal_year.toInt() : today.left(4).toInt();
}

// Callers cut the month from position 5 and the day from position 8, so a text under 10 characters
// is replaced by the system clock's date.
QString today_of(const login_state& state)
{
    return state.today_persian.size() >= 10 ? state.today_persian : persian_date_text(QDate::currentDate());
}

// The callbacks capture state by reference, so it must outlive the grid that keeps these columns.
std::vector<kit::line_grid::column> day_columns(const day_book_kind& kind, login_state& state)
{
    using column = kit::line_grid::column;
    column name{QStringLiteral("person_name"), kind.name_caption, 50};
    // Picking a person also fills the hidden cells: list column 1, the serial, goes to code_cell
    // and column 2 to kind_cell.
    kit::line_grid::pick_list persons{{QStringLiteral("نام شخص"), QStringLiteral("سريال"), QString()}, 0, {}, {{1, code_cell}, {2, kind_cell}}};
    persons.find = [&state](const QString& typed) {
        return kit::shared_page_columns(kit::session_connection(state), state, lookup_list::file_person, typed.trimmed(),
                                        {QStringLiteral("name"), QStringLiteral("serial"), QStringLiteral("no_person")});
    };
    // Typing places the list on the first name beginning with the text,
    // the names around it shown in their order.
    persons.around = [&state](const QString& typed) {
        return kit::shared_window_columns(kit::session_connection(state), state, lookup_list::file_person, typed,
                                          {QStringLiteral("name"), QStringLiteral("serial"), QStringLiteral("no_person")});
    };
    // A name the register does not hold stays as typed, without code or kind.
    persons.any_text = true;
    persons.positions = true;
    persons.f9_narrows = true;
    name.list = persons;
    column subject{QStringLiteral("result"), QStringLiteral("موضوع"), 0};
    // Read through a callback, so the subjects come from the base list when the grid asks and not
    // when the screen is built.
    subject.choices = [] {
        QStringList texts;
        for (const QStringList& r : masterdata::base_list_rows(masterdata::list_store::list_group, 71)())
            texts << r.value(0).trimmed();
        return texts;
    };
    column project{QStringLiteral("PROJEH"), QStringLiteral("پروژه"), 5};
    kit::line_grid::pick_list projects{{QStringLiteral("كد"), QStringLiteral("نام پروژه")}, 0, {}, {}};
    projects.rows = [&state] {
        return kit::shared_columns(kit::session_connection(state), state, lookup_list::projeh,
                                   {QStringLiteral("projeh_code"), QStringLiteral("projeh_name")});
    };
    // A typed "0" is accepted as it stands, without a match in the project list.
    projects.takes_as_typed = {QStringLiteral("0")};
    project.list = projects;
    // The code and the kind travel in hidden columns because save() stores them with the line and
    // open_person() needs them to choose the card.
    column code{QStringLiteral("person"), QString(), 10};
    code.hidden = true;
    column person_kind{QStringLiteral("no_person"), QString(), 0};
    person_kind.hidden = true;
    // The order must follow day_column, since load() fills the cells by position and save() reads
    // them back through those indexes.
    return {name,
            column{QStringLiteral("time"), QStringLiteral("ساعت"), 5},
            subject,
            project,
            column{QStringLiteral("attach"), QStringLiteral("توضيحات"), 200},
            code,
            person_kind};
}

} // namespace

// The calendar opens on today's month within the fiscal year: with fiscal year 1402 and today
// 1403/02/10 it shows month 2 of 1402. build() has to come before draw_month(), which writes into
// the cells it creates. The screen keeps references to kind and state, so both must outlive it.
day_book_screen::day_book_screen(const day_book_kind& kind, login_state& state, QWidget* parent)
    : QWidget(parent), kind_(kind), state_(state),
      month_(fiscal_year(state, today_of(state)), today_of(state).mid(5, 2).toInt())
{
    setObjectName(kind.form);
    setWindowTitle(kind.caption);
    setLayoutDirection(Qt::RightToLeft);
    set_child_form(this);
    build();
    draw_month();
    resize(1150, 600);
    // The entry grid's layout file: read when there is one, else written
    // from the grid as built.
    if (!state.grid_layout_folder.isEmpty()) {
        const QString path = QDir(state.grid_layout_folder).filePath(kind.layout_file);
        // A file that exists but does not load is written over as well.
        if (!(QFileInfo::exists(path) && load_grid_layout(grid_, path)))
            save_grid_layout(grid_, path);
    }
}

day_book_screen::~day_book_screen() = default;

void day_book_screen::build()
{
    auto* row = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* steps = new QHBoxLayout;
    auto* previous = new QPushButton(QStringLiteral("ماه قبل"), this);
    previous->setObjectName(QStringLiteral("Command1"));
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("Label1"));
    caption_->setAlignment(Qt::AlignCenter);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    auto* next = new QPushButton(QStringLiteral("ماه بعد"), this);
    next->setObjectName(QStringLiteral("Command2"));
    steps->addWidget(previous);
    steps->addWidget(caption_, 1);
    steps->addWidget(next);
    left->addLayout(steps);

    calendar_ = new QTableWidget(day_calendar::rows, day_calendar::columns, this);
    calendar_->setObjectName(QStringLiteral("SSDBGrid1"));
    calendar_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    calendar_->setSelectionMode(QAbstractItemView::SingleSelection);
    calendar_->horizontalHeader()->setVisible(false);
    calendar_->verticalHeader()->setVisible(false);
    calendar_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows of 330 twips, 370 at the zoom step 25.
    calendar_->verticalHeader()->setDefaultSectionSize(state_.zoom_percent == 25 ? 25 : 22);
    calendar_->setMinimumWidth(330);
    for (int r = 0; r < day_calendar::rows; ++r)
        for (int c = 0; c < day_calendar::columns; ++c) {
            // Every cell gets its item here, once; draw_month() uses item(r, c) without a null
            // check and relies on it.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            calendar_->setItem(r, c, item);
        }
    // The weekday names whole; the weeks share the rest.
    calendar_->horizontalHeader()->setSectionResizeMode(day_calendar::name_column, QHeaderView::ResizeToContents);
    left->addWidget(calendar_);
    left->addStretch(1);
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    grid_ = new kit::line_grid(QStringLiteral("SSDBGrid2"), day_columns(kind_, state_), this);
    grid_->report_position(true);
    // The five shown columns within the grid's width, every caption whole.
    grid_->setColumnWidth(name_cell, 200);
    grid_->setColumnWidth(time_cell, 60);
    grid_->setColumnWidth(subject_cell, 130);
    grid_->setColumnWidth(project_cell, 70);
    grid_->setColumnWidth(description_cell, 260);
    right->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton(record::texts::update, this);
    save_->setObjectName(QStringLiteral("m_update"));
    auto* person = new QPushButton(QStringLiteral("اشخاص"), this);
    person->setObjectName(QStringLiteral("mperson"));
    buttons->addWidget(save_);
    buttons->addWidget(person);
    // Only kinds with subjects_button set get this button, so nothing else may expect to find it.
    if (kind_.subjects_button) {
        auto* subjects = new QPushButton(day_book_texts::subjects, this);
        subjects->setObjectName(QStringLiteral("SSCommand1"));
        buttons->addWidget(subjects);
        connect(subjects, &QPushButton::clicked, this, [this] {
            masterdata::open_list_from(kind_.form, QStringLiteral("SSCommand1"), QStringLiteral("list_result_monshi"));
        });
    }
    buttons->addStretch(1);
    right->addLayout(buttons);
    row->addLayout(right, 1);

    connect(previous, &QPushButton::clicked, this, [this] { step_month(-1); });
    connect(next, &QPushButton::clicked, this, [this] { step_month(1); });
    // The signal also fires for keyboard moves and for setCurrentCell() in code, which is why
    // cell_chosen() filters what it receives.
    connect(calendar_, &QTableWidget::currentCellChanged, this, [this](int r, int c) { cell_chosen(r, c); });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(person, &QPushButton::clicked, this, [this] { open_person(); });
}

// Refills the cells from month_ and leaves no day chosen; the grid and loaded_ are left to the
// caller.
void day_book_screen::draw_month()
{
    drawing_ = true;
    // With no current cell left, a click on the same position in the new month counts as a change
    // and fires the signal again.
    calendar_->setCurrentCell(-1, -1);
    calendar_->clearSelection();
    for (int r = 0; r < day_calendar::rows; ++r)
        for (int c = 0; c < day_calendar::columns; ++c)
            calendar_->item(r, c)->setText(month_.cell_text(r, c));
    caption_->setText(month_.month_caption());
    // Forgetting the shown cell keeps cell_chosen() from taking the same position in another month
    // for the day already loaded, and makes save() refuse until a day is chosen.
    shown_row_ = shown_column_ = -1;
    drawing_ = false;
}

void day_book_screen::choose_today()
{
    // The day number is looked up in the month on display, so a day past its end lands on its last
    // day: 31 in a 30-day month selects 30.
    const auto [r, c] = month_.cell_of(today_of(state_).mid(8, 2).toInt());
    // Must be set before the selection moves, because cell_chosen() ignores calls until then.
    activated_ = true;
    if (r < 0)
        return;
    // Setting the cell that is already current emits no signal, so the day is loaded by a direct
    // call.
    if (calendar_->currentRow() == r && calendar_->currentColumn() == c)
        cell_chosen(r, c);
    else
        calendar_->setCurrentCell(r, c);
    calendar_->setFocus();
}

void day_book_screen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The right is checked at each show, so a change of login or rights takes effect when the
    // screen is shown again.
    save_->setEnabled(kit::store_login(state_).allowed(day_book_right));
    if (!activated_)
        choose_today();
}

// Loads the day of a newly chosen cell unless the user wants to keep unsaved rows. An empty cell
// is loaded too, under a date ending in "00"; save() turns such a cell down.
void day_book_screen::cell_chosen(int row, int column)
{
    if (drawing_ || !activated_ || row < 0 || column < 0)
        return;
    // Choosing the shown day again must not reload it, or rows being typed would be replaced.
    if (row == shown_row_ && column == shown_column_)
        return;
    if (!may_drop_input()) {
        // Back to the day the grid holds.
        drawing_ = true;
        // This fires currentCellChanged again from inside its own handler; drawing_ makes the
        // nested call return at once, so the question is not repeated.
        calendar_->setCurrentCell(shown_row_, shown_column_);
        drawing_ = false;
        return;
    }
    shown_row_ = row;
    shown_column_ = column;
    caption_->setText(month_.caption_of(row, column));
    load(month_.date_of(row, column));
}

// Replaces the grid's rows with the stored lines of the date. On a db_error the error is reported
// and the grid is left empty, with loaded_ still carrying the date.
void day_book_screen::load(const QString& date)
{
    try {
        loaded_ = day_book_store(kit::store_login(state_), kind_).load(date);
    } catch (const db_error& e) {
        report_error(e);
        loaded_ = day_entries{date, {}, {}};
    }
    std::vector<QStringList> lines;
    // The values are listed in day_column order; a new column needs its place here, in save() and
    // in day_columns().
    for (const day_line& l : loaded_.lines)
        lines.push_back({l.name, l.time, l.subject, l.project, l.description, l.code, l.person_kind});
    grid_->set_lines(lines);
    // Comes after set_lines() so that freshly loaded rows count as unchanged and raise no
    // question.
    grid_->set_changed(false);
}

// For kinds without month_change_empties the rows stay in the grid and no question is asked here;
// it comes when another day is chosen. The other kinds ask first, then empty the grid together
// with loaded_.
void day_book_screen::step_month(int months)
{
    if (kind_.month_change_empties && !may_drop_input())
        return;
    // Beyond month 1 or 12 nothing is redrawn or emptied, even if the user has just agreed to drop
    // the rows.
    if (!month_.step(months))
        return;
    draw_month();
    if (kind_.month_change_empties) {
        grid_->clear_lines();
        grid_->set_changed(false);
        loaded_ = day_entries{};
    }
}

// The question appears only when the grid has changes; an unchanged grid passes without a prompt.
bool day_book_screen::may_drop_input()
{
    return !grid_->changed() || ask_question(record::texts::drop_input_question);
}

// Checks the chosen cell, gathers the grid's lines and lets the store decide. False covers a
// missing day, a refused value, a conflict and a database error, each reported to the user before
// returning.
bool day_book_screen::save()
{
    const int r = calendar_->currentRow();
    const int c = calendar_->currentColumn();
    // After a month step shown_row_ is -1, so rows kept from the earlier month cannot be saved
    // until a day is chosen.
    if (r < 0 || c < 0 || shown_row_ < 0) {
        msg_box(day_book_texts::pick_date, this);
        return false;
    }
    // Empty cells and the weekday names give day 0, which has no date to save under.
    if (!month_.day_at(r, c)) {
        msg_box(day_book_texts::pick_valid_date, this);
        return false;
    }
    std::vector<day_line> lines;
    for (const QStringList& l : grid_->lines())
        lines.push_back({l.value(name_cell), l.value(time_cell), l.value(subject_cell), l.value(project_cell),
                         l.value(description_cell), l.value(code_cell), l.value(kind_cell)});
    try {
        const store::save_outcome out = day_book_store(kit::store_login(state_), kind_).save(loaded_, lines);
        switch (out.what) {
        case store::save_outcome::kind::done:
            grid_->set_changed(false);
            show_notice_text(day_book_texts::saved);
            return true;
        case store::save_outcome::kind::changed:
        case store::save_outcome::kind::vanished:
            msg_box(record::texts::changed_meanwhile, this);
            // Loading the day again shows what is now stored and discards the rows typed here.
            load(loaded_.date);
            return false;
        default:
            // A line's value refused (a person's code changed meanwhile):
            // its column named, its cell current.
            if (!grid_->show_refusal(out))
                msg_box(out.message, this);
            return false;
        }
    } catch (const db_error& e) {
        report_error(e);
    }
    return false;
}

void day_book_screen::open_person()
{
    const int r = grid_->currentRow();
    // The current row can lie outside the lines the grid reports, and without a current row it is
    // -1.
    if (r < 0 || r >= int(grid_->lines().size()))
        return;
    const QString code = grid_->cell(r, code_cell).trimmed();
    const QString kind = grid_->cell(r, kind_cell).trimmed();
    // A name typed freely has no code, so there is no card to open.
    if (code.isEmpty())
        return;
    // Any kind but natural, none included (a code the register no longer
    // holds), opens the legal person's card.
    kit::open_person_card(kind == QLatin1String("1"), code);
}

void day_book_screen::closeEvent(QCloseEvent* event)
{
    if (!may_drop_input()) {
        event->ignore();
        return;
    }
    // Clears the mark once the user has agreed, so closing again does not repeat the question.
    grid_->set_changed(false);
    QWidget::closeEvent(event);
}

void day_book_screen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Goes through closeEvent(), so Escape asks about unsaved rows just as the window's close
        // button does.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// std::cref passes each kind on by reference and the screen stores it as one, so the list behind
// day_book_kinds() must live as long as the screens do.
void register_day_book_screens()
{
    for (const day_book_kind& kind : day_book_kinds())
        kit::add_child_screen<day_book_screen>(kind.form, std::cref(kind));
}

} // namespace kavon::desk
