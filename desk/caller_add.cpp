/*
 * Gives the telephone number of the current log row to a registered person. add_current_number
 * takes the number and name from the row, stops if the row is refused or a right is lacking, then
 * runs the panel; take_picked_person compares the typed text with the last pick, asks, and stores
 * through add_caller_number. The panel writes nothing to the database: it keeps the picked name
 * and code, which are read after exec returns.
 */
#include "desk/caller_add.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "desk/caller_log.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/session.h"
#include "kit/widgets/table_combo.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"

namespace kavon::desk {

caller_person_panel::caller_person_panel(login_state& state, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SSPanel3"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(caller_texts::add_button);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("شخص"), this));
    persons_ = new kit::table_combo({QStringLiteral("نام"), QStringLiteral("سريال")}, 0, this);
    persons_->setObjectName(QStringLiteral("person_list1"));
    persons_->find_while_typing();
    // A person registered a moment ago is offered: the page is read afresh
    // each time the list opens.
    persons_->before_popup = [this, &state] {
        try {
            connection& conn = kit::session_connection(state);
            // Name comes first and serial second, the order in which the activated handler reads
            // them back by position. If the query throws, set_rows is not reached and the list
            // keeps its former rows.
            persons_->set_rows(kit::shared_page_columns(conn, state, lookup_list::file_person, persons_->currentText().trimmed(),
                                                        {QStringLiteral("name"), QStringLiteral("serial")}));
        } catch (const db_error& e) {
            report_error(e);
        }
    };
    connect(persons_, qOverload<int>(&QComboBox::activated), this, [this](int) {
        const int at = persons_->row_of(persons_->currentText());
        if (at < 0)
            return;
        const QStringList row = persons_->row(at);
        // Name and code change only here, on a pick; typing afterwards leaves them as they were.
        // The edit text is set to the trimmed name so that it equals name_ when take_picked_person
        // compares the two.
        name_ = row.value(0).trimmed();
        code_ = row.value(1).trimmed();
        persons_->setEditText(name_);
    });
    column->addWidget(persons_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

QString caller_person_panel::typed() const { return persons_->currentText().trimmed(); }

bool take_picked_person(login_state& state, const QString& tel, const QString& typed, const QString& code,
                        const QString& name)
{
    if (typed.trimmed().isEmpty())
        return false;
    // If "A" is picked and the text is then edited to "AB", the code is still there but the texts
    // differ, so nothing is stored for a person the box no longer shows.
    if (typed.trimmed() != name.trimmed() || code.trimmed().isEmpty()) {
        show_notice_text(caller_texts::not_picked);
        return false;
    }
    if (!ask_question(caller_texts::add_question(tel.trimmed(), name.trimmed())))
        return false;
    try {
        const store::save_outcome out = add_caller_number(kit::store_login(state), code, tel);
        show_notice_text(out.ok() ? caller_texts::saved : out.message);
        return out.ok();
    } catch (const db_error& e) {
        report_error(e);
    }
    return false;
}

void add_current_number(kit::book_screen& screen, login_state& state)
{
    kit::data_grid* grid = screen.grid();
    store::query_model* rows = screen.rows();
    if (!grid || !rows || grid->row_count() == 0)
        return;
    // A current row below zero becomes 0, so the first listed row is taken.
    const int row = grid->source_row(std::max(grid->current_row(), 0));
    const QString tel = rows->value(row, rows->column_of(QStringLiteral("tel"))).toString().trimmed();
    const QString name = rows->value(row, rows->column_of(QStringLiteral("person_name"))).toString().trimmed();
    if (const QString refusal = caller_number_refusal(tel, name); !refusal.isEmpty()) {
        msg_box(refusal, &screen);
        return;
    }
    // add_caller_number tests the same two rights again; testing them here keeps the panel from
    // opening for a pick that would be refused.
    if (!has_right(QStringLiteral("menu_file_real")) || !has_right(QStringLiteral("menu_file_unreal"))) {
        show_notice_text(caller_texts::no_card_right);
        return;
    }
    caller_person_panel panel(state, &screen);
    panel.persons()->setFocus();
    panel.exec();
    take_picked_person(state, tel, panel.typed(), panel.picked_code(), panel.picked_name());
}

} // namespace kavon::desk
