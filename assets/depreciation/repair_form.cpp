/*
 * Declares and runs the screen for major repairs of assets, with a search tab, a result list and a
 * total of the amounts found. The declaration describes the boxes, the filters and the list, and
 * the constructor adds the total and a clear button to what the base has built. A search passes
 * through search_keys(), which leaves the keys as they are and sums their amounts on the way.
 * clear_search() takes filters, result and total back together. The number and the moment of the
 * card lookup come from the numbered record form.
 */
#include "assets/depreciation/repair_form.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "assets/asset_card.h"
#include "assets/depreciation/repair_records.h"
#include "kit/fields/declared_fields.h"
#include "kit/search/search_panel.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "database/routines/routine.h"
#include "services/reports/number_format.h"
#include "services/ui/show_form.h"

namespace kavon::assets {

using kit::field_kind;

record::record_screen_declaration repair_form::declaration()
{
    record::record_screen_declaration d =
        numbered_declaration(QStringLiteral("amval_tamir"), QString::fromUtf8(" اسناد تعميرات اساسي & اموال"),
                             repair_register(), QString::fromUtf8("رديف سند"));
    d.delete_question = QString::fromUtf8(" سند بطور كامل حذف ميگردد ..... ادامه");
    // Fields made with `field` name a table column after their caption; those made with
    // `shown_field` name none and just display text from the card. The part code has a column
    // although the card fills it.
    d.fields.insert(d.fields.end(),
                    {kit::field(QStringLiteral("mdate"), QString::fromUtf8("تاريخ ثبت"), QStringLiteral("date"), 10, field_kind::date),
                     kit::field(QStringLiteral("MLABEL"), QString::fromUtf8("پلاك"), QStringLiteral("label"), 20),
                     kit::field(QStringLiteral("mpart"), QString::fromUtf8("كد كالا"), QStringLiteral("part"), 20, field_kind::code),
                     kit::shown_field(QStringLiteral("mpart_name"), QString::fromUtf8("نام دارايي")),
                     kit::shown_field(QStringLiteral("mpart_unit"), QString::fromUtf8("واحد دارايي")),
                     kit::field(QStringLiteral("mtamir_name"), QString::fromUtf8("نام تعميرگاه"), QStringLiteral("tamir_name"), 50),
                     kit::field(QStringLiteral("mtamir_date"), QString::fromUtf8("تاريخ تعمير"), QStringLiteral("tamir_date"), 10,
                                field_kind::date),
                     kit::field(QStringLiteral("mtamir_tel"), QString::fromUtf8("تلفن تعميرگاه"), QStringLiteral("tamir_tel"), 20),
                     kit::field(QStringLiteral("mtamir_money"), QString::fromUtf8("مبلغ تعمير"), QStringLiteral("tamir_money"), 11,
                                field_kind::amount),
                     kit::field(QStringLiteral("mattach"), QString::fromUtf8("ملاحظات"), QStringLiteral("attach"), 1000,
                                field_kind::notes)});
    d.search_tab_caption = QString::fromUtf8(" جستجو ");
    d.search_before_list = true;
    d.search_stays_on_tab = true;
    d.search_button_caption = QString::fromUtf8("محاسبه");
    kit::filter_decl serial = kit::range_filter(QStringLiteral("m_serial1"), QStringLiteral("m_serial2"),
                                                QStringLiteral("SSCommand15"), QString::fromUtf8("رديف سند"),
                                                QStringLiteral("serial"));
    // The two number ranges are built ahead of the list because their flag must be set first: the
    // list below takes copies, so a later change here would not reach it.
    serial.number = true;
    kit::filter_decl money = kit::range_filter(QStringLiteral("m_tamir_money1"), QStringLiteral("m_tamir_money2"),
                                               QStringLiteral("SSCommand1"), QString::fromUtf8("از مبلغ تعمير"),
                                               QStringLiteral("tamir_money"));
    money.number = true;
    d.search_filters = {serial,
                        kit::date_range_filter(QStringLiteral("m_date1"), QStringLiteral("m_date2"), QStringLiteral("SSCommand2"),
                                               QString::fromUtf8("از تاريخ ثبت"), QStringLiteral("date")),
                        kit::equal_filter(QStringLiteral("m_label"), QString::fromUtf8("پلاك دارايي"), QStringLiteral("label")),
                        kit::contains_filter(QStringLiteral("m_tamir_name"), QString::fromUtf8("نام تعميرگاه"),
                                             QStringLiteral("tamir_name")),
                        kit::date_range_filter(QStringLiteral("m_tamir_date1"), QStringLiteral("m_tamir_date2"),
                                               QStringLiteral("SSCommand3"), QString::fromUtf8("از تاريخ تعمير"),
                                               QStringLiteral("tamir_date")),
                        kit::equal_filter(QStringLiteral("m_tamir_tel"), QString::fromUtf8("تلفن تعميرگاه"),
                                          QStringLiteral("tamir_tel")),
                        money,
                        kit::contains_filter(QStringLiteral("m_attach"), QString::fromUtf8("ملاحظات"), QStringLiteral("attach"))};
    d.list_shows_result = true;
    // Columns and headers are matched by position, six of each, from the amount to the serial. A
    // column added or moved in one list needs the same change in the other.
    d.list_columns = {QStringLiteral("tamir_money"), QStringLiteral("tamir_name"), QStringLiteral("part"),
                      QStringLiteral("label"), QStringLiteral("date"), QStringLiteral("serial")};
    d.list_headers = {QString::fromUtf8("مبلغ تعمير"), QString::fromUtf8("نام تعميرگاه"), QString::fromUtf8("كد دارايي"),
                      QString::fromUtf8("پلاك دارايي"), QString::fromUtf8("تاريخ"), QString::fromUtf8("رديف")};
    d.list_key_in_place = true;
    // The repair amounts as "###,###".
    d.list_fill = [](const routines::record_set& page) {
        // The page is const, so the amounts are formatted in a copy of its rows.
        std::vector<QVariantList> rows = page.rows();
        // The position is looked up by name, so the formatting does not depend on the column
        // order. A negative position leaves the rows as they are, and a row too short to hold the
        // amount is skipped.
        const int money = page.column(QStringLiteral("tamir_money"));
        if (money >= 0)
            for (QVariantList& r : rows)
                if (money < r.size())
                    r[money] = format_value(r.at(money), QStringLiteral("###,###"));
        return rows;
    };
    return d;
}

repair_form::repair_form(login_state& state, kit::screen_access access, QWidget* parent)
    : numbered_record_form(declaration(), state, QStringLiteral("MLABEL"), access, parent)
{
    // The total row goes below the list, into the layout of the list's parent. It is made only if
    // there is a list and that layout is a box layout, which is why the other methods test total_
    // before using it.
    if (QTableView* list = list_grid())
        if (auto* column = qobject_cast<QBoxLayout*>(list->parentWidget()->layout())) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QString::fromUtf8("جمع مبلغ تعمير"), list->parentWidget()));
            total_ = new QLabel(QStringLiteral("0"), list->parentWidget());
            total_->setObjectName(QStringLiteral("sum_TAMIR"));
            total_->setFrameShape(QFrame::StyledPanel);
            total_->setMinimumWidth(120);
            row->addWidget(total_);
            row->addStretch(1);
            column->addLayout(row);
        }
    // The button is added to the search part by the base; when none comes back there is nothing to
    // connect.
    if (QPushButton* undo = add_search_button(QStringLiteral("m_undo"), QString::fromUtf8("پاك كن")))
        connect(undo, &QPushButton::clicked, this, [this] { clear_search(); });
    resize(800, 560);
}

void repair_form::clear_search()
{
    // Clearing the filters does not touch the total, and no new search runs here to work it out,
    // so each of the three is reset by its own step.
    if (kit::search_panel* panel = search_panel())
        panel->clear();
    clear_search_result();
    if (total_)
        total_->setText(QStringLiteral("0"));
}

void repair_form::show_zero_amount()
{
    if (auto* amount = fields()->box_as<QLineEdit>(QStringLiteral("mtamir_money")))
        amount->setText(QStringLiteral("0"));
}

void repair_form::clear_fields()
{
    // The zero comes after the base call, as the base clears the boxes and would wipe it.
    // prepare_new() keeps the same order.
    numbered_record_form::clear_fields();
    show_zero_amount();
}

void repair_form::prepare_new()
{
    numbered_record_form::prepare_new();
    show_zero_amount();
}

std::optional<std::vector<QVariant>> repair_form::search_keys()
{
    // The base runs the search, outside the try block below, so this method does not handle its
    // errors.
    std::optional<std::vector<QVariant>> keys = numbered_record_form::search_keys();
    // Without a total to show, the extra queries are saved.
    if (!total_)
        return keys;
    qint64 sum = 0;
    try {
        connection& conn = kit::session_connection(state_);
        // Sums in batches of 400 keys, so that one statement has at most 401 bound values with the
        // company. For 950 keys the batches start at 0, 400 and 800 and hold 400, 400 and 150.
        // Without keys the loop does not run.
        for (size_t at = 0; keys && at < keys->size(); at += 400) {
            // The values must follow the order of the marks in the statement: the company first,
            // then the serials.
            QVariantList v{state_.current_company};
            QStringList marks;
            for (size_t i = at; i < std::min(keys->size(), at + 400); ++i) {
                // One mark is added for each value, so the two lists stay in step, also in a
                // shorter last batch.
                v << (*keys)[i];
                marks << QStringLiteral("?");
            }
            // SUM gives null when no row matches, for example when the records were deleted since
            // the search; toLongLong() turns that into 0.
            sum += conn.scalar(QStringLiteral("SELECT SUM(tamir_money) FROM amval_tamir WHERE company = ? AND serial IN (%1)")
                                   .arg(marks.join(QStringLiteral(", "))),
                               v)
                       .toLongLong();
        }
    } catch (const db_error& e) {
        // The error concerns the total alone, so it is reported here and the keys still go back to
        // the caller.
        report_db_error(e);
    }
    // A search without keys writes a plain "0" and so replaces the total of the search before it.
    total_->setText(keys && !keys->empty() ? format_value(sum, QStringLiteral("###,###")) : QStringLiteral("0"));
    return keys;
}

void repair_form::show_card(const QString& label)
{
    // Runs for a stored record as well, through after_show(), so the part, name and unit boxes
    // then show what the card says now. An empty text clears its box.
    const repaired_card card = repaired_card_of(kit::session_connection(state_), state_.current_company, label);
    // A box that the screen does not have is passed over.
    const auto set = [this](const char* box, const QString& text) {
        if (auto* b = fields()->box_as<QLineEdit>(QLatin1String(box)))
            b->setText(text);
    };
    set("mpart", card.part);
    set("mpart_name", card.name);
    set("mpart_unit", card.unit);
}

} // namespace kavon::assets
