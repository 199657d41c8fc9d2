/*
 * Shows one page class as either the goods or the purchase request and sends what was entered on
 * it. A flag given at construction picks the widget names and is passed to goods_requests, which
 * supplies the pick lists, the checks and the write. send gathers the boxes and grid lines into
 * one request, has it checked, asks for confirmation and only then writes; its result tells the
 * sheet whether to clear its own fields or where to put the focus. The class is local, so the
 * sheet reaches it through the two functions at the end.
 */
#include "secretariat/cartable/requests/goods_request_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPlainTextEdit>

#include "database/db_error.h"
#include "kit/grid/line_grid.h"
#include "kit/widgets/boxes.h"
#include "secretariat/cartable/cartable_pages.h"
#include "secretariat/cartable/requests/goods_requests.h"
#include "services/ui/error_report.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// The boxes of the two pages, by kind.
struct page_names {
    const char* requester;
    const char* unit;
    const char* description;
    const char* grid;
};

// The pointers lead to string literals, so the returned struct can be copied and kept freely.
page_names names_of(bool purchase)
{
    if (purchase)
        return {"person_list_kharid", "vahead_kharid", "mattach_kharid", "SSDBGrid_list_kharid"};
    return {"person_list_vahead", "vahead_REQUEST", "mattach_request", "SSDBGrid_list_request"};
}

constexpr int description_longest = 300;

// The lines grid's columns, in the grid's order.
enum grid_column { part, part_name, quantity, center, projeh, gharar, description, column_count };

// A goods or purchase page: requester, unit, description and the item
// lines, sent by the request sheet's send button.
class goods_request_page final : public QWidget {
public:
    // The initialiser list builds rules_ before the body runs, because load() at the end of the
    // body already reads through it.
    goods_request_page(const cartable_context& context, bool purchase, QWidget* parent)
        : QWidget(parent), context_(context), rules_(context.login, purchase)
    {
        const page_names names = names_of(purchase);
        setObjectName(purchase ? QStringLiteral("goods_page_kharid") : QStringLiteral("goods_page_request"));
        setLayoutDirection(Qt::RightToLeft);
        auto* grid = new QGridLayout(this);
        requester_ = new QComboBox(this);
        requester_->setObjectName(QString::fromLatin1(names.requester));
        unit_ = new QComboBox(this);
        unit_->setObjectName(QString::fromLatin1(names.unit));
        description_ = kit::note_box(this, QString::fromLatin1(names.description), description_longest);
        description_->setMaximumHeight(description_->fontMetrics().height() * 4);
        lines_ = new kit::line_grid(QString::fromLatin1(names.grid), columns(), this);
        // Wide enough for what each column holds; the description takes the rest.
        const int letter = lines_->fontMetrics().averageCharWidth();
        // Widths are counted in average letters of the grid's font: at 7 pixels a letter, the name
        // column's 30 letters make 210 pixels.
        for (const auto& [col, letters] : {std::pair{part, 14}, {part_name, 30}, {quantity, 12}, {center, 8}, {projeh, 8}, {gharar, 14}})
            lines_->setColumnWidth(col, letter * letters);
        // Returning false refuses the cell, and text is a reference, so what is assigned to it
        // replaces the typed value. Columns other than the quantity pass unchanged.
        lines_->accept_cell = [](int, int col, QString& text) {
            if (col != quantity)
                return true;
            QString ascii;
            for (const QChar c : text) {
                // A single character that is not part of a number refuses the whole cell; nothing
                // is cut out of it. Accepted digits are turned to ASCII, so 1234567 typed in
                // Persian digits ends as 1,234,567, and an emptied cell stays empty.
                if (!is_number_char(c, false))
                    return false;
                ascii += to_ascii_digit(c);
            }
            // Shown as the quantity will be stored.
            text = quantity_shown(ascii);
            return true;
        };
        grid->addWidget(kit::caption_label(this, QStringLiteral("شخص درخواست کننده")), 0, 0);
        grid->addWidget(requester_, 0, 1);
        grid->addWidget(kit::caption_label(this, QStringLiteral("واحد درخواست کننده")), 0, 2);
        grid->addWidget(unit_, 0, 3);
        grid->addWidget(description_, 1, 0, 1, 4);
        grid->addWidget(lines_, 2, 0, 1, 4);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        // Comes last because it fills the two combo boxes made above.
        load();
    }

    sheet_send_result send(const sheet_common& common)
    {
        goods_request request;
        request.requester = requester_->currentText();
        request.unit = unit_->currentText();
        request.description = description_->toPlainText();
        // The values are positional and must follow the field order of goods_line. value() gives
        // an empty string past the end of a row, so a short row counts as having blank cells. A
        // line's index here later serves as its grid row in focus().
        for (const QStringList& cells : lines_->lines())
            request.lines.push_back({cells.value(part), cells.value(part_name), cells.value(quantity), cells.value(center),
                                     cells.value(projeh), cells.value(gharar), cells.value(description)});
        request.subject = common.subject;
        request.referrals = common.lines;
        // Starts as not sent with the focus on the page, which is what the early returns below
        // hand back.
        sheet_send_result out;
        try {
            // The check reads the database too, so it sits in the same try block as the send. It
            // runs before the question, so the user is not asked to confirm a request that is then
            // refused.
            if (const std::optional<goods_refusal> refusal = rules_.check(request)) {
                show_message(refusal->message);
                out.focus = focus(*refusal);
                return out;
            }
            if (!ask_question(goods_texts::confirm))
                return out;
            const send_outcome sent = rules_.send(request);
            // A refusal from the send itself names no box, so the focus stays on the page and the
            // entries are kept.
            if (!sent.done) {
                show_message(sent.refusal);
                return out;
            }
        } catch (const db_error& e) {
            // The send was rolled back: every entry stays.
            report_error(e);
            return out;
        }
        lines_->clear_lines();
        description_->clear();
        show_notice_text(goods_texts::sent);
        out.sent = true;
        return out;
    }

private:
    std::vector<kit::line_grid::column> columns()
    {
        using column = kit::line_grid::column;
        using pick_list = kit::line_grid::pick_list;
        // These captions must stay in the order of the cells goods_requests::items returns: 0 is
        // the code, 1 the name, 5 and 6 the two stock figures.
        const QStringList item_captions{QStringLiteral("كد كالا"),  QStringLiteral("نام كالا"), QStringLiteral("طبقه"),
                                        QStringLiteral("بند"),      QStringLiteral("واحد کالا"), QStringLiteral("موجودي"),
                                        QStringLiteral("موجودي قطعي")};
        // The two item lists share one source and mirror each other: this one takes the code from
        // cell 0 and fills the name from cell 1, the next takes the name and fills the code, so
        // the pair stays consistent.
        pick_list by_code{item_captions, 0, {}, {{1, part_name}}, [this](const QString& t) { return rules_.items(t); }};
        pick_list by_name{item_captions, 1, {}, {{0, part}}, [this](const QString& t) { return rules_.items(t); }};
        pick_list centres{{QStringLiteral("كد"), QStringLiteral("نام مركز")}, 0, {}, {},
                          [this](const QString& t) { return rules_.centres(t); }};
        pick_list projects{{QStringLiteral("كد"), QStringLiteral("نام پروژه")}, 0, {}, {},
                           [this](const QString& t) { return rules_.projects(t); }};
        // Follows the cell order of goods_requests::contracts; index 3 is the contract number, the
        // value contract_known looks up.
        pick_list contracts{{QStringLiteral("موضوع قرارداد"), QStringLiteral("طرف قرارداد"), QStringLiteral("تاريخ"),
                             QStringLiteral("شماره")},
                            3, {}, {}, [this](const QString& t) { return rules_.contracts(t); }};
        // A centre or project "0" stands for none and is taken as typed.
        centres.takes_as_typed = projects.takes_as_typed = QStringList{QStringLiteral("0")};
        // The send checks a contract typed by hand.
        contracts.any_text = true;
        // Filled by enum index, so the enum alone decides a column's place. A new enum entry
        // without a line here would leave a default column in the grid.
        std::vector<column> out(column_count);
        out[part] = column{QStringLiteral("part"), QStringLiteral("كد كالا"), 20, {}, false, by_code};
        out[part_name] = column{QStringLiteral("part_name"), QStringLiteral("نام كالا"), 40, {}, false, by_name};
        out[quantity] = column{QStringLiteral("quantity"), QStringLiteral("تعداد"), 12};
        out[quantity].number_keys = true;
        // The limits of 5 for centre and project and 20 for the contract are those
        // goods_requests::check applies to the same cells.
        out[center] = column{QStringLiteral("center"), QStringLiteral("مرکز"), 5, {}, false, centres};
        out[projeh] = column{QStringLiteral("projeh"), QStringLiteral("پروژه"), 5, {}, false, projects};
        out[gharar] = column{QStringLiteral("gharar"), QStringLiteral("قرارداد"), 20, {}, false, contracts};
        out[description] = column{QStringLiteral("description"), QStringLiteral("توضيحات"), 100};
        return out;
    }

    // The requester and unit lists and the flags, read once when the
    // cartable opens.
    void load()
    {
        // A failed read goes to the status line, if there is one, and the page still opens. If
        // requesters() fails both lists stay empty; if only flags() fails they are already filled.
        try {
            const requester_choice choice = rules_.requesters();
            requester_->addItems(choice.requesters);
            unit_->addItems(choice.units);
            // A combo box selects its first item by itself when filled, so -1 undoes that: an
            // untouched box then gives empty text, which the check refuses. A fixed choice has one
            // entry, which is selected.
            requester_->setCurrentIndex(choice.fixed ? 0 : -1);
            unit_->setCurrentIndex(choice.fixed ? 0 : -1);
            // Called for its side effect of filling the cache that check() uses; after a failure
            // here, check() reads the flags again.
            rules_.flags();
        } catch (const db_error& e) {
            if (context_.status)
                context_.status(e.description());
        }
    }

    sheet_focus focus(const goods_refusal& refusal)
    {
        switch (refusal.focus) {
        case goods_focus::unit:
            unit_->setFocus();
            break;
        case goods_focus::requester:
            requester_->setFocus();
            break;
        case goods_focus::line:
            lines_->setFocus();
            // A negative row means that no single line is at fault; the grid then just takes the
            // focus.
            if (refusal.row >= 0)
                lines_->setCurrentCell(refusal.row, part);
            break;
        case goods_focus::subject:
            // The subject and the referral lines are the sheet's own widgets, so the page can only
            // name them and leave the focusing to the sheet.
            return sheet_focus::subject;
        case goods_focus::referral_lines:
            return sheet_focus::referral_lines;
        case goods_focus::none:
            break;
        }
        return sheet_focus::page;
    }

    cartable_context context_;
    goods_requests rules_;
    QComboBox* requester_ = nullptr;
    QComboBox* unit_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    kit::line_grid* lines_ = nullptr;
};

} // namespace

QWidget* make_goods_request_page(const cartable_context& context, bool purchase, QWidget* parent)
{
    return new goods_request_page(context, purchase, parent);
}

sheet_send_result send_goods_request_page(QWidget* page, const sheet_common& common)
{
    // The class has no Q_OBJECT, so qobject_cast cannot identify it. Another widget or a null
    // pointer gives the default result, which is not sent.
    auto* goods = dynamic_cast<goods_request_page*>(page);
    return goods ? goods->send(common) : sheet_send_result{};
}

} // namespace kavon::secretariat
