/*
 * Builds the phone book tab of the cartable, a grid of entries over a save button. The constructor
 * fills the grid from the store, and saving turns every grid line back into an entry and hands
 * over the whole set, repeating the call while the store asks for confirmation. A successful save
 * loads the grid again, so it shows what is stored. Database errors on either path are caught and
 * reported here.
 */
#include "secretariat/cartable/cartable_pages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/grid/line_grid.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "secretariat/cartable/notebook/bold_label.h"
#include "secretariat/cartable/notebook/notebook_rules.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

namespace {

// The grid's columns, the name standing first on the right.
std::vector<kit::line_grid::column> phone_columns()
{
    return {{QStringLiteral("name"), QStringLiteral("نام"), 10},
            {QStringLiteral("family"), QStringLiteral("فاميلي"), 20},
            {QStringLiteral("tel"), QStringLiteral("تلفن"), 20},
            {QStringLiteral("mobile"), QStringLiteral("موبايل"), 20},
            {QStringLiteral("fax"), QStringLiteral("فكس"), 20},
            {QStringLiteral("desc"), QStringLiteral("توضيحات"), 1000}};
}

// The personal phone book: read when the cartable opens, edited in the
// grid, stored as a whole by its save button.
class phone_book_page : public QWidget {
public:
    phone_book_page(const cartable_context& context, QWidget* parent) : QWidget(parent), context_(context)
    {
        setObjectName(QStringLiteral("phone_book_page"));
        setLayoutDirection(Qt::RightToLeft);
        auto* column = new QVBoxLayout(this);
        column->addWidget(bold_label(notebook_texts::phone_book_heading, this));
        grid_ = new kit::line_grid(QStringLiteral("SSDBGrid2"), phone_columns(), this);
        grid_->report_position(true);
        column->addWidget(grid_, 1);
        auto* save = new QPushButton(notebook_texts::save, this);
        save->setObjectName(QStringLiteral("m_update"));
        column->addWidget(save, 0, Qt::AlignLeft);
        connect(save, &QPushButton::clicked, this, [this] { save_book(); });
        // Enter moves on to the next cell.
        kit::install_enter_as_tab(this);
        // An error leaving the constructor would keep the page from being made at all; caught
        // here, it leaves a page without loaded lines.
        try {
            load();
        } catch (const db_error& e) {
            report_error(e);
        }
    }

private:
    phone_book_store book() const { return phone_book_store(kit::store_login(context_.login)); }

    void load()
    {
        std::vector<QStringList> lines;
        // The field order is the column order of phone_columns(), and save_book() reads the cells
        // back by the same positions, so all three must change together.
        for (const phone_entry& e : book().entries())
            lines.push_back({e.name, e.family, e.tel, e.mobile, e.fax, e.attach});
        grid_->set_lines(lines);
        grid_->setCurrentCell(0, 0);
    }

    void save_book()
    {
        std::vector<phone_entry> typed;
        // value() gives an empty string for a missing cell, so a short line does not run out of
        // range.
        for (const QStringList& l : grid_->lines())
            typed.push_back({l.value(0), l.value(1), l.value(2), l.value(3), l.value(4), l.value(5)});
        try {
            store::answers agreed;
            store::save_outcome out = book().save(typed);
            // Each question agreed to adds its answer, and the save is tried again with all
            // answers so far: two questions mean three calls. Declining leaves the typed lines in
            // the grid.
            while (out.what == store::save_outcome::kind::confirm) {
                if (!ask_question(out.message))
                    return;
                agreed << out.answer;
                out = book().save(typed, agreed);
            }
            if (!out.ok()) {
                show_message(out.message);
                return;
            }
            load();
            show_notice_text(notebook_texts::saved);
        } catch (const db_error& e) {
            report_error(e);
        }
    }

    cartable_context context_;
    kit::line_grid* grid_ = nullptr;
};

} // namespace

QWidget* make_phone_book_page(const cartable_context& context, QWidget* parent)
{
    return new phone_book_page(context, parent);
}

} // namespace kavon::secretariat
