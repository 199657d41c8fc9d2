/*
 * Turns a declared trade_layout into a viewer: the free functions prepare columns, pages and a
 * descriptor, and the descriptor creates a panel for each window it is given. The panel builds its
 * widgets once; for each document show_document copies the lines and additions, reads the settings
 * and ends in recalculate, which runs the arithmetic of trade_lines and redraws grids and totals.
 * Typing goes through type_cell into the same rows, and leaving a grid recalculates. The rows, not
 * the grid cells, hold the current values, and filling_ marks the times when the panel itself
 * writes the line cells.
 */
#include "viewers/trade/trade_panel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "database/db_error.h"
#include "kit/view/typed_cells.h"
#include "services/ui/key_filters.h"
#include "database/empty_date.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/trade/trade_store.h"

namespace kavon::viewers::trade {

namespace {

// The line columns with the typing filter of their number and discount
// cells; an approved quantity takes the keys of a quantity.
std::vector<kit::shown_column> filtered_columns(std::vector<kit::shown_column> columns)
{
    for (kit::shown_column& c : columns) {
        // The column's place among typed_line_fields decides its filter. The inner lambdas take
        // cell by value because they run after this loop has ended. Columns that map to other are
        // left without a key filter.
        const line_cell cell = c.field == QLatin1String("quantity_ok") ? line_cell::quantity : cell_of_field(c.field);
        if (cell != line_cell::other)
            c.editor_filter = [cell](QLineEdit* editor) {
                attach_key_filter(editor, [cell](char16_t key) { return key_allowed(cell, key); });
            };
    }
    return columns;
}

// A tick of the header or of a page; the document's marks (`mtayid` ...)
// ticked where their column holds 1.
kit::shown_part tick_part(const char* name, const char* text)
{
    static const QStringList marks = {QStringLiteral("mtayid"), QStringLiteral("mcontrol_green"), QStringLiteral("mcontrol_red"),
                                      QStringLiteral("mbatel"), QStringLiteral("mnasab")};
    const QString n = QString::fromLatin1(name);
    // A listed mark reads the column named like it without the m, so mbatel is ticked from batel.
    // A tick not in the list gets no column; old_year, for one, is set by the display function of
    // book_descriptor.
    return kit::check_part(n, QString::fromUtf8(text), marks.contains(n) ? n.mid(1) : QString());
}

// The sign of a stored number turned, as a return shows its lines.
QString negated(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    // The turn is done on the text, so the digits stay as read: 12.5 becomes -12.5 and -12.5
    // becomes 12.5. Empty and zero texts come back without a sign change, which avoids a -0.
    if (t.isEmpty() || cell_number(t).is_zero())
        return t;
    return t.startsWith(u'-') ? t.mid(1) : u'-' + t;
}

// A box of the header or of a page declared without a column shows the
// date as read; any other its name's column without its leading "m": a
// code's box (`_code`) the code (the document's centre is the sale's own,
// `center_sale`), a party's, warehouse's or centre's box its name
// (`_name` after the column). All but the date trimmed unless they say.
void bind_party_column(kit::field_decl& f)
{
    static const QStringList named = {
        QStringLiteral("mperson"),       QStringLiteral("mperson_sale"),   QStringLiteral("mstock"),
        QStringLiteral("mcenter"),       QStringLiteral("mperson_sale2"),  QStringLiteral("mperson_sale3"),
        QStringLiteral("mperson_sale4"), QStringLiteral("mperson_atabar"), QStringLiteral("mperson_sale_atabar")};
    // By the rule below mperson_code_sale becomes person_sale and mperson_sale becomes
    // person_sale_name. The name list is compared case-sensitively while the column is lowercased,
    // so MHASAB gives hasab.
    const bool date = f.box == QLatin1String("MDATE");
    if (date)
        f.column = QStringLiteral("date");
    else if (f.box == QLatin1String("mcenter_code"))
        f.column = QStringLiteral("center_sale");
    else
        f.column = f.box.toLower().remove(0, f.box.startsWith(u'm', Qt::CaseInsensitive) ? 1 : 0)
                       .remove(QStringLiteral("_code"))
                   + (named.contains(f.box) ? QStringLiteral("_name") : QString());
    if (!f.format)
        f.format = date ? kit::stored_text : kit::trimmed_text;
}

} // namespace

std::vector<kit::shown_column> invoice_line_columns(const QStringList& left_out, const QString& fee_format)
{
    static const std::vector<kit::shown_column> all = kit::columns_of_rows({
        {"part", "كد كالا"},
        {"part_name", "نام كالا"},
        {"quantity", "تعداد", "###,###.##"},
        {"carton", "كارتن", "####.#", true},
        {"fee", "في", "###,###", true},
        {"amount", "مبلغ", "###,###", true},
        {"takhfif_s", "تخفيف شرکتي", "###,###", true, "takhfif_s"},
        {"takhfif", "تخفيف", "###,###", true},
        {"request_number", "درخواست", "", true},
        {"center", "مركز", "", true, "center"},
        {"projeh", "پروژه", "", true, "projeh"},
        {"expire_date", "تاريخ اعتبار", "", false, "expire_date"},
        {"tolid_date", "تاريخ توليد", "", false, "expire_date"},
        {"lot_number", "سري ساخت", "", false, "expire_date"},
        {"dollar", "ارز خارجي", "###,###.##", true, "dollar"},
        {"no_dollar", "نوع ارز", "", false, "dollar"},
        {"dollar_convert", "نرخ تبديل", "###,###,###", true, "dollar"},
        {"gharar", "شماره قرارداد", "", false, "gharar"},
        {"kavon", "رديف انديكاتور", "#####", true, "kavon"},
        {"no_kavon", "نوع نامه", "", false, "kavon"},
        {"dish", "نوع ظرف", "", false, "dish", "dish_name"},
        {"dish_serial", "سريال ظرف", "", false, "dish", "dish_name2"},
        {"description", "توضيحات"},
    });
    std::vector<kit::shown_column> out;
    for (const kit::shown_column& c : all)
        if (!left_out.contains(c.field)) {
            // The copy in out takes the caller's price format; the list in all is built once and
            // serves later calls, so it must stay unchanged. The order of out becomes the column
            // order that type_cell indexes.
            out.push_back(c);
            if (c.field == QLatin1String("fee") && !fee_format.isEmpty())
                out.back().format = fee_format;
        }
    // The working columns, kept out of sight under their own names.
    for (const char* w : {"quantity_first", "dish_serial_first", "part_first", "serial_in", "serial_out", "date1", "date2",
                          "attach", "quantity_serial", "amtiyaz", "sample1", "sample2"})
        if (!left_out.contains(QLatin1String(w)))
            out.push_back(kit::column_of_row({w, w, "", false, "-"}));
    return out;
}

kit::shown_part remarks_page(const QString& title)
{
    kit::shown_part remarks = kit::notes_part(QStringLiteral("mattach"), QStringLiteral("attach"), kit::trimmed_text);
    remarks.plain = true;
    return kit::column_part({remarks}).with_margins().titled(title);
}

// The panel looks this grid up by the name SSDBGrid3. A layout without this page leaves the
// panel's additions_ null, and the addition rows are then not drawn, though recalculate still
// passes them to the sales and purchase arithmetic.
kit::shown_part additions_page(const QString& title)
{
    // The amount, the definition's name and code, then its working columns.
    kit::shown_grid g{QStringLiteral("SSDBGrid3"),
                      kit::columns_of_rows({{"amount", "مبلغ", "###,###,###"}, {"name", "نام "}, {"serial", "سريال"}})};
    for (const QString& c : addition_definition_columns().mid(2)) {
        g.columns.push_back(kit::shown_text(c, c, true));
        g.columns.back().out_of_sight = true;
    }
    return kit::column_part({kit::grid_part(std::move(g))}).with_margins().titled(title);
}

kit::shown_part boxes_page(const QString& title, const std::vector<kit::captioned_box_row>& boxes,
                           const std::vector<kit::named_text>& ticks, const QStringList& flags)
{
    std::vector<kit::shown_part> below;
    for (const auto& [name, text] : ticks)
        below.push_back(tick_part(name, text));
    for (const QString& f : flags)
        below.push_back(kit::placed_part(f));
    return kit::boxes_page(title, kit::captioned_boxes(boxes), std::move(below));
}

std::vector<std::pair<int, int>> numbered_captions(int last)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= last; ++i)
        out.emplace_back(i, i);
    return out;
}

// These boxes are not seen but are still needed: header_of reads the agent's and the customer's
// codes from mperson_code_sale and mperson_code, and a missing box would hand empty codes to the
// discount and price lookups.
const QStringList& held_codes()
{
    static const QStringList codes{QStringLiteral("mperson_code"), QStringLiteral("mno_person"), QStringLiteral("mperson_code_sale"),
                                   QStringLiteral("mno_person_sale"), QStringLiteral("mstock_code")};
    return codes;
}

std::vector<kit::shown_part> invoice_pages(const QString& remarks)
{
    return {remarks_page(remarks), additions_page(QStringLiteral("عوارض"))};
}

viewer_descriptor trade_descriptor(trade_layout layout, QString form, QString caption, QString kind,
                                   QStringList settings, QString history)
{
    viewer_descriptor d;
    d.form = std::move(form);
    d.caption = std::move(caption);
    d.kind = std::move(kind);
    d.key_name = QStringLiteral("serial");
    d.paged = false;
    // The layout is moved into a shared constant that this function holds and each panel holds
    // too, so panels use one layout between them and none depends on the descriptor staying alive.
    d.parts = [held = std::make_shared<const trade_layout>(std::move(layout))](viewer_window& window) -> viewer_part* {
        return new trade_panel(window, held);
    };
    d.layout_files = {d.form + QStringLiteral(".grd")};
    d.settings = std::move(settings);
    // The first setting doubles as the marks' setup, so the order of the list matters:
    // book_descriptor puts kind.setup ahead of stock_setup.
    if (!d.settings.isEmpty())
        d.marks_setup = d.settings.front();
    d.history_store = std::move(history);
    return d;
}

viewer_descriptor book_descriptor(trade_layout layout, const book_kind& kind)
{
    layout.switches = QString::fromLatin1(kind.setup);
    layout.captions = QStringLiteral("stock_setup");
    layout.returned = kind.sign < 0;
    layout.hidden_boxes = held_codes() + layout.hidden_boxes;
    layout.marks.insert(layout.marks.begin(), {"mbatel", "باطل شده"});
    layout.header.push_back({{"", "msanad_stock", nullptr, kit::blank_at_zero_text}, kind.stock_label, "SSCommand1"});
    layout.header.push_back({{"سند حسابداري", "MHASAB", nullptr, kit::blank_at_zero_text}, "", "SSCommand4"});
    if (layout.returned)
        layout.marks.push_back({"old_year", "مرجوع سالهاي قبل"});
    // The caller's display is moved into the new one, which runs it first and then sets its own
    // caption and tick over the result. The values of kind are captured as copies because kind is
    // only a reference. kinds must hold at least one entry, since front is read here even for a
    // kind that is not a return.
    layout.display = [display = std::move(layout.display), label = QString::fromLatin1(kind.stock_label),
                      returned = layout.returned, issue = kind.stock_kind == 2, at = kind.issued_at,
                      old = kind.kinds.front().toInt()](const viewer_rules& rules, const viewer_document& doc) {
        trade_display d = display ? display(rules, doc) : trade_display{};
        // A return has the direction of its stock document fixed by stock_kind, 2 being an issue.
        // Other kinds compare the document's by_pass with issued_at, so one viewer can show either
        // caption.
        const bool issued = returned ? issue : doc.header.value(QStringLiteral("by_pass")).toInt() == at;
        d.captions[label] = issued ? QStringLiteral("حواله انبار") : QStringLiteral("رسيد انبار");
        if (returned)
            d.ticks[QStringLiteral("old_year")] = doc.header.value(QStringLiteral("no_sanad")).toInt() == old;
        return d;
    };
    viewer_descriptor d = trade_descriptor(std::move(layout), QString::fromLatin1(kind.form), kind.caption,
                                           QString::fromLatin1(kind.kind),
                                           {QString::fromLatin1(kind.setup), QStringLiteral("stock_setup")},
                                           QString::fromLatin1(kind.history));
    d.load = [kinds = kind.kinds, sign = kind.sign, named = kind.named](connection& conn, short company, qint64 serial) {
        viewer_document doc = book_document(conn, company, {kinds, sign, serial});
        // Names are added only to a document that was found and only where the kind lists some; a
        // serial without a document goes back as book_document gave it.
        if (doc.found && !named.isEmpty())
            add_person_names(conn, company, doc, named);
        return doc;
    };
    d.missing_message = true;
    const QString stock_form = QString::fromLatin1(kind.stock_form);
    // The button names have to match those in the two header rows pushed above. sanad_stock and
    // hasab are the columns that bind_party_column derives for the boxes of those rows,
    // msanad_stock and MHASAB.
    d.links = {{QStringLiteral("SSCommand1"), QStringLiteral("..."), QStringLiteral("sanad_stock"),
                {{stock_form, QStringLiteral("stock_book"), QStringLiteral("serial"), {kind.stock_kind}, {}}}},
               {QStringLiteral("SSCommand4"), QStringLiteral("..."), QStringLiteral("hasab"),
                {{QStringLiteral("hasab_sanad_view"), QStringLiteral("hasab_sanad"), QStringLiteral("paygir"), {}, {}}}}};
    return d;
}

// The order has to follow the enumerators of line_cell, because cell_of_field casts the position:
// fee stands at 2 and line_cell::fee is 2. A new field goes into both at the same place, before
// other.
const QStringList& typed_line_fields()
{
    static const QStringList typed = {QStringLiteral("quantity"), QStringLiteral("carton"), QStringLiteral("fee"),
                                      QStringLiteral("amount"), QStringLiteral("takhfif_s"), QStringLiteral("takhfif")};
    return typed;
}

line_cell cell_of_field(const QString& field)
{
    const qsizetype at = typed_line_fields().indexOf(field);
    return at < 0 ? line_cell::other : line_cell(at);
}

// layout_ is taken from *held_, so held_ has to be initialised first, and it keeps the layout
// alive while the panel exists.
trade_panel::trade_panel(viewer_window& window, std::shared_ptr<const trade_layout> layout)
    : viewer_part(QStringLiteral("trade_panel")), window_(window), held_(std::move(layout)), layout_(*held_)
{
    placed = [this](const QString& name) -> QWidget* {
        if (QCheckBox* flag = window_.flag_box(name))
            return flag;
        return window_.link_button(name);
    };
    std::vector<kit::shown_part> head = kit::captioned_boxes(layout_.header);
    for (const QString& hidden : layout_.hidden_boxes)
        head.push_back(kit::box_part(kit::shown_field(hidden, QString())).kept_hidden());
    // The hidden boxes are appended before binding so that they too get their columns. The pages
    // are copied before theirs, because binding writes into them and the layout is shared and
    // constant.
    kit::bind_unbound(head, bind_party_column);
    std::vector<kit::shown_part> pages = layout_.pages;
    kit::bind_unbound(pages, bind_party_column);
    std::vector<kit::shown_part> marks;
    for (const auto& [name, text] : layout_.marks)
        marks.push_back(tick_part(name, text));
    if (layout_.final_mark)   // whether the document is final
        marks.push_back(kit::mark_part(QStringLiteral("final"), QStringLiteral("قطعي نمودن"), QStringLiteral("final")));
    build(kit::document_part({std::move(head), 3, std::move(marks),
                              {QStringLiteral("SSDBGrid1"), filtered_columns(layout_.columns)}, layout_.totals}));
    build_tabs(pages, window_.inner_tabs(), window_.inner_tabs()->count());

    grid_ = grid(QStringLiteral("SSDBGrid1"));
    // Leaving either grid recalculates (the customer request on its lines alone).
    kit::take_typing(grid_, &filling_, [this](int row, int col, const QString& text) { type_cell(row, col, text); });
    kit::on_focus_leaving(grid_, [this] { recalculate(); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { window_.set_current_line(row); });
    window_.set_lines_grid(grid_);
    // The window gets the address of lines_, which holds turned signs, worked discounts and typed
    // values, while the document's own lines stay as loaded.
    window_.set_shown_lines(&lines_);
    if ((additions_ = grid(QStringLiteral("SSDBGrid3"))))
        kit::on_focus_leaving(additions_, [this] { recalculate(); });
    // No document: serial and codes 0, the empty date; the control marks closed.
    for (const char* zero : {"mserial", "mperson_code", "mno_person", "mperson_code_sale", "mno_person_sale"})
        empty.texts.emplace_back(QString::fromLatin1(zero), QStringLiteral("0"));
    empty.texts.emplace_back(QStringLiteral("MDATE"), empty_date_text);
    empty.closed = {QStringLiteral("mcontrol_green"), QStringLiteral("mcontrol_red")};
    // The ticks are shown, never changed here; they take the focus as boxes do.
    for (QCheckBox* c : checks())
        c->setFocusPolicy(Qt::StrongFocus);
}

void trade_panel::show_document()
{
    const viewer_document& doc = window_.document();
    const store::declared_row switched = window_.rules().settings(layout_.switches);
    // display_ is made anew for each document, so captions, locks and hidden columns of the last
    // one do not linger. try_emplace lets a caption set by the display function win over the
    // setting; a pair (1, 2) would put takmil2 on the label mtakmil1.
    display_ = layout_.display ? layout_.display(window_.rules(), doc) : trade_display{};
    for (const auto& [label, column] : layout_.setting_captions)
        display_.captions.try_emplace(QStringLiteral("mtakmil%1").arg(label), switched.text(QStringLiteral("takmil%1").arg(column)).trimmed());
    // locks_of completes two setting names, fee_edit_ and takhfif_edit_; a value other than 0
    // locks that column, so typed refuses it, and a locked fee makes type_cell ask for a fresh
    // price lookup.
    if (!layout_.locks_of.isEmpty())
        for (const auto& [lock, field] : {std::pair{"fee_edit_", "fee"}, {"takhfif_edit_", "takhfif_s"}})
            if (switched.value(QString::fromLatin1(lock) + layout_.locks_of).toInt() != 0)
                display_.locked << QString::fromLatin1(field);
    kit::show_captions(*this, display_.captions);
    show_found(doc.found, doc.header);
    kit::show_texts(*this, display_.boxes, display_.ticks, doc.found);

    lines_.clear();
    for (kit::field_row line : doc.lines) {
        if (layout_.returned)
            for (const char* c : {"quantity", "amount", "dollar"})
                line.insert(QString::fromLatin1(c), negated(line.value(QString::fromLatin1(c))));
        // These keep the values the line was loaded with, taken after the sign turn, so in a
        // return quantity_first agrees with the quantity first shown.
        line.insert(QStringLiteral("quantity_first"), line.value(QStringLiteral("quantity")).toString().trimmed());
        line.insert(QStringLiteral("dish_serial_first"), line.value(QStringLiteral("dish_serial")).toString().trimmed());
        line.insert(QStringLiteral("part_first"), line.value(QStringLiteral("part")).toString().trimmed());
        // Recalculation writes sample1 only for a document discount and sample2 only for known
        // items, so both start blank.
        line.insert(QStringLiteral("sample1"), QString());
        line.insert(QStringLiteral("sample2"), QString());
        lines_.push_back(line);
    }
    const auto it = doc.rows.find(QStringLiteral("additions"));
    additions_rows_ = it == doc.rows.end() ? std::vector<kit::field_row>{} : it->second;
    try {
        // A purchase reads its definitions and item facts once here, and its later recalculations
        // work from memory; the sales variants query on each run.
        if (layout_.recalc == recalc_kind::purchase) {
            definitions_ = read_addition_definitions(window_.rules().conn(), window_.rules().actor().company);
            facts_ = read_item_facts(window_.rules().conn(), window_.rules().actor().company, lines_);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }

    const store::declared_row named = window_.rules().settings(layout_.captions);
    const kit::setting_of switches = [&](const QString& c) { return layout_.switches.isEmpty() ? QVariant(1) : switched.value(c); };
    const kit::setting_of captions = [&named](const QString& c) { return named.value(c); };
    show_settings(grid_->objectName(), switches, captions, display_.hidden);
    kit::show_widths(grid_, layout_.columns, display_.widths);
    // Comes last because filling the grid needs the locks in display_, and the arithmetic needs
    // the rows and facts set above.
    recalculate();
}

bool trade_panel::typed(const QString& field) const
{
    return layout_.editable.contains(field) && !display_.locked.contains(field);
}

void trade_panel::fill_lines()
{
    // Writing cells raises the grid's change signals. take_typing was given the address of
    // filling_, so the flag keeps the panel's own writes from being handled as typing.
    filling_ = true;
    kit::fill_grid_rows(grid_, layout_.columns, lines_, [this](const QString& f) { return typed(f); });
    filling_ = false;
}

void trade_panel::show_totals()
{
    // Each total's label and text, and whether it is drawn red (none: as it was).
    using t = trade_totals;
    static const std::tuple<const char*, QString t::*, bool t::*> shown[] = {
        {"sum_quantity", &t::quantity, nullptr}, {"sum_quantity_ok", &t::approved, nullptr},
        {"sum_amount", &t::amount, nullptr}, {"sum_takhfif", &t::takhfif, nullptr},
        {"sum_takhfif_s", &t::takhfif_s, nullptr}, {"sum_sayer", &t::sayer, &t::sayer_red},
        {"sum_arzesh", &t::tax, nullptr}, {"sum_amount_f", &t::final_amount, &t::final_red},
        {"sum_final", &t::final_amount, &t::final_red}};
    for (const auto& [name, text, red] : shown)
        kit::show_total(*this, QString::fromLatin1(name), totals_.*text,
                        red ? std::optional<bool>(totals_.*red) : std::nullopt);
}

sales_header trade_panel::header_of() const
{
    const auto text = [this](const char* name) {
        QLineEdit* b = box(QString::fromLatin1(name));
        return b ? b->text() : QString();
    };
    // The order is agent, customer, date, as sales_header declares them; all three are strings, so
    // a swap would compile and look up prices for the wrong party.
    return {text("mperson_code_sale"), text("mperson_code"), text("MDATE")};
}

void trade_panel::recalculate()
{
    try {
        if (layout_.recalc == recalc_kind::quantities)
            totals_ = quantity_totals(lines_);
        else if (layout_.recalc == recalc_kind::purchase)
            totals_ = purchase_recalc(facts_, lines_, additions_rows_, definitions_);
        else
            totals_ = sales_recalc(window_.rules().conn(), window_.rules().actor().company, layout_.variant, header_of(),
                                   lines_, additions_rows_);
    } catch (const db_error& e) {
        // totals_ is assigned only when the calculation returns, so after a failure the last
        // totals are shown again, along with the rows as far as they were rewritten.
        report_db_error(e);
    }
    fill_lines();
    if (additions_)
        show_rows(additions_->objectName(), additions_rows_);
    show_totals();
}

void trade_panel::type_cell(int row, int column, const QString& text)
{
    if (row < 0 || row >= int(lines_.size()) || column < 0 || column >= int(layout_.columns.size()))
        return;
    kit::field_row& line = lines_[size_t(row)];
    const QString field = layout_.columns[size_t(column)].field;
    // The text has to be in the row before edit_line runs, since that reads its inputs from the
    // row's cells.
    line.insert(field, text);
    if (layout_.recalc == recalc_kind::quantities) {
        // An approved quantity is kept as typed; the totals follow.
        totals_ = quantity_totals(lines_);
        show_totals();
        return;
    }
    const line_edit_context c{window_.rules().actor().company, header_of(),
                              display_.locked.contains(QStringLiteral("fee")), layout_.look_up_price};
    try {
        edit_line(window_.rules().conn(), c, line, cell_of_field(field));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // Only this row is drawn again; the totals wait until the focus leaves the grid. After a
    // failed lookup the typed text stays in the row.
    filling_ = true;
    kit::fill_grid_row(grid_, row, layout_.columns, line, [this](const QString& f) { return typed(f); });
    filling_ = false;
}

trade_panel* trade_panel_of(viewer_window& window)
{
    // The name has to stay the one the constructor gives viewer_part; findChild returns null where
    // the window holds no such panel.
    return window.findChild<trade_panel*>(QStringLiteral("trade_panel"));
}

} // namespace kavon::viewers::trade
