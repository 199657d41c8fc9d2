/*
 * Draws and fills the three one-contract print forms of the film book: the payment-control summary
 * and two project cards. The layout functions place named controls by arithmetic, and the fill
 * functions later set texts by those same names, so a name changed on one side must change on the
 * other. A form is made from its definition first, then filled with what the readers of
 * film_control return, and finally bound to its rows. The summary is drawn wholly in its page
 * header and binds no rows, while a card binds one row per ledger payment line. Both cards share
 * one layout and one fill function, which branch on whether the full card is asked for.
 */
#include "contracts/film/film_control_forms.h"

#include <array>

#include "contracts/film/film_control.h"
#include "services/reports/number_format.h"
#include "services/reports/print_form.h"
#include "services/reports/report_rows.h"

namespace kavon::contracts {

namespace {

// Positions count from the left, but the forms read from right to left, so most places are worked
// out by subtracting widths from `right_edge`. `line` is the height of one row of text.
constexpr int right_edge = 10700;
constexpr int line = 300;
constexpr int form_width = 10800;
const QString amount_format = QStringLiteral("###,###");
const QString money_format = QStringLiteral("###,###,###");

// Indexed by the number less one. Eight words cover the cards' eight instalments, the longest run;
// a longer loop needs more words here first.
const std::array<const char*, 8> ordinals{"اول", "دوم", "سوم", "چهارم", "پنجم", "ششم", "هفتم", "هشتم"};

// The Persian captions are narrow UTF-8 literals and must pass through here; fromLatin1 is kept
// for the plain ASCII control names.
QString utf8(const char* text) { return QString::fromUtf8(text); }

// What a field of the forms holds, by its name without the line number: the
// amounts (formatted before they are given), the shares and the percent, the
// cheque numbers and references as codes, the marks "بله"; the others hold
// a date or a text.
void declare_value(report_control& c)
{
    struct held {
        const char* name;
        const char* type;
        QString format;
    };
    // Keyed by the stem of the name, so one entry serves a numbered series: "amount" covers
    // `amount1` to `amount15`.
    static const std::vector<held> values{
        {"money", "bigint", money_format},        {"money_center", "bigint", money_format},
        {"sum_money_center", "bigint", money_format}, {"ghast", "bigint", amount_format},
        {"mot", "bigint", amount_format},          {"amount", "bigint", amount_format},
        {"SUM_AMOUNT", "bigint", amount_format},   {"tazmin", "bigint", amount_format},
        {"arzyabi", "bigint", amount_format},      {"mdebit", "bigint", amount_format},
        {"hoson", "bigint", amount_format},        {"khales", "bigint", amount_format},
        {"mandeh", "bigint", amount_format},       {"dsad", "bigint", amount_format},
        {"debit", "bigint", amount_format},        {"saham_center", "int", {}},
        {"saham_taraf", "int", {}},                {"saham_sayar", "int", {}},
        {"saham_ostan", "int", {}},                {"percent", "numeric(5,2)", QStringLiteral("##.##")},
        {"check_number", "varchar(20)", {}},       {"serial", "varchar(20)", {}},
        {"tazmin1", "varchar(3)", {}},             {"tazmin2", "varchar(3)", {}},
        {"parvaneh1", "varchar(3)", {}},           {"parvaneh2", "varchar(3)", {}}};
    // The trailing digits are cut to reach the stem, so `ghast3` becomes "ghast" and `mot2`
    // becomes "mot". `tazmin1` and `parvaneh1` keep theirs because they are marks: cut down,
    // `tazmin1` would be taken for the cards' amount `tazmin`. `ghast_name3` stays whole and
    // matches no entry, so it holds a text.
    QString stem = c.name;
    if (!stem.startsWith(QLatin1String("ghast_name")) && !stem.startsWith(QLatin1String("tazmin"))
        && !stem.startsWith(QLatin1String("parvaneh")))
        while (!stem.isEmpty() && stem.back().isDigit())
            stem.chop(1);
    // The names in the table differ, so at most one entry fits; a field without an entry keeps the
    // control's own defaults.
    for (const held& h : values)
        if (stem == QLatin1String(h.name)) {
            c.holds = QLatin1String(h.type);
            c.format = h.format;
        }
}

// The controls of one band, each label named after what it stands by.
class band_controls {
public:
    // Keeps a reference to the band's control list, not a copy. The band must stay in place until
    // the last control is added, which is why the layouts move it into the report only at the end.
    explicit band_controls(std::vector<report_control>& c) : c_(c) {}

    // The returned reference points into the vector and may dangle once another control is added,
    // so callers change border, height or font in the same statement.
    report_control& text(const QString& name, const QString& caption, int left, int top, int width,
                         text_align align = text_align::right, bool bold = false, double size = 8)
    {
        // Controls are 20 lower than a row, which leaves a small gap between one line and the
        // next.
        c_.push_back(placed_text(control_kind::label, name, caption, left, top, width, line - 20, align));
        c_.back().font.bold = bold;
        c_.back().font.size = size;
        return c_.back();
    }
    report_control& label(const QString& caption, int left, int top, int width, text_align align = text_align::right)
    {
        // Labels made here get running names, a count they share with the boxes. A text that is to
        // be filled later needs a name of its own, given through text() or field().
        return text(QStringLiteral("Label%1").arg(++labels_), caption, left, top, width, align);
    }
    report_control& field(const QString& name, int left, int top, int width, int border = 0,
                          text_align align = text_align::right)
    {
        c_.push_back(placed_text(control_kind::field, name, QString(), left, top, width, line - 20, align));
        c_.back().border = border;
        // The value's type and format follow from the field's name, so a new amount or code field
        // also needs its entry in declare_value.
        c_.back().fit_width = true;
        declare_value(c_.back());
        return c_.back();
    }
    // A caption with its field to its left, both ending at `right`.
    void pair(const QString& name, const QString& caption, int right, int top, int caption_width, int field_width)
    {
        // With `right` 10600, a caption of 1500 and a field of 3300, the caption runs from 9100 to
        // 10600 and the field from 5760 to 9060, with 40 left between them.
        label(caption, right - caption_width, top, caption_width);
        field(name, right - caption_width - field_width - 40, top, field_width);
    }
    void box(int left, int top, int width, int height)
    {
        report_control b;
        b.kind = control_kind::box;
        b.name = QStringLiteral("Shape%1").arg(++labels_);
        b.left = left;
        b.top = top;
        b.width = width;
        b.height = height;
        c_.push_back(b);
    }
    // The organisation's line and the form's title, centred.
    int titles(const QString& title)
    {
        // The organisation's line is empty here and gets its text in fill_head. The returned 850
        // is the first free height below the two titles.
        text(QStringLiteral("Label_company"), QString(), 200, 100, form_width - 400, text_align::center, true, 11);
        text(QStringLiteral("Label_title"), title, 200, 450, form_width - 400, text_align::center, true, 10);
        return 850;
    }

private:
    std::vector<report_control>& c_;
    int labels_ = 0;
};

// The payment-control summary: one page drawn in the page header.
report_layout payments_layout()
{
    report_layout l;
    l.name = film_control_form_name(film_control_kind::payments);
    l.print_width = form_width;
    // The height is 0 for now, since it is known only after the last control has been placed.
    report_band header = band_of(band_kind::page_header, QStringLiteral("PageHeader"), 0);
    band_controls c(header.controls);
    int top = c.titles(utf8("خلاصه گزارش كنترل پرداخت اقساط قرارداد"));
    // The contract block: two captions and fields a line.
    const std::vector<std::pair<const char*, const char*>> block{
        {"number", ": شماره قرارداد"},      {"date", ": تاريخ"},
        {"film_name", ": نام فيلم"},        {"person", ": طرف قرارداد"},
        {"cargardan", ": نام كارگردان"},    {"no", ": نوع فيلم - قطع"},
        {"clock", ": زمان"},                {"saham_center", ": سهم مركز"},
        {"saham_taraf", ": سهم طرف قرارداد"}, {"saham_sayar", ": سهم ساير"}};
    // Kept because the frame is drawn after the block, once its height is known.
    const int block_top = top;
    for (size_t i = 0; i < block.size(); ++i) {
        // Even entries stand in the right half, ending at 10600, and odd ones in the left half,
        // ending at 5250. The line advances after each odd entry. The ten entries fill five whole
        // lines; an odd count would leave the last line without its step down.
        const int right = i % 2 == 0 ? right_edge - 100 : right_edge / 2 - 100;
        c.pair(QString::fromLatin1(block[i].first), utf8(block[i].second), right, top, 1500, 3300);
        if (i % 2 == 1)
            top += line;
    }
    // The notes take a whole line: 8900 wide, the field starts at 160, just inside the frame.
    c.pair(QStringLiteral("attach"), utf8(": توضيحات"), right_edge - 100, top, 1500, 8900);
    top += line;
    // Starts 60 above the first line. Six lines of 300 make it 1900 high, so it ends 40 below the
    // block.
    c.box(100, block_top - 60, right_edge - 100, top - block_top + 100);
    top += 150;

    // The terms and the supplements: captions over bordered fields.
    const auto row_of_fields = [&](const char* heading, const std::vector<std::pair<QString, QString>>& cells) {
        // Advances the shared `top` past a heading, a row of captions and a row of fields. The
        // width is a seventh of 10600, which is 1514, so the cells start at 9186 and the seventh
        // at 102; more than seven cells would run off the left side.
        c.label(utf8(heading), right_edge - 4000, top, 3900);
        top += line;
        const int width = (right_edge - 100) / 7;
        for (size_t i = 0; i < cells.size(); ++i) {
            const int left = right_edge - int(i + 1) * width;
            c.label(cells[i].second, left, top, width - 20, text_align::center).border = border_all;
            c.field(cells[i].first, left, top + line, width - 20, border_all, text_align::center);
        }
        top += 2 * line + 150;
    };
    // The contract amount takes the first cell and the six instalments fill the other six, which
    // uses up the seven places of the row.
    std::vector<std::pair<QString, QString>> terms{{QStringLiteral("money_center"), utf8("مبلغ قرارداد")}};
    for (int n = 1; n <= 6; ++n)
        terms.push_back({QStringLiteral("ghast%1").arg(n), utf8("قسط ") + utf8(ordinals[size_t(n - 1)])});
    row_of_fields("شرايط پرداخت برابر قرارداد", terms);
    std::vector<std::pair<QString, QString>> supplements;
    for (int n = 1; n <= 6; ++n)
        supplements.push_back({QStringLiteral("mot%1").arg(n), utf8("متمم ") + utf8(ordinals[size_t(n - 1)])});
    // Six cells in the same width of a seventh, so they line up with the row above and leave the
    // leftmost place free.
    row_of_fields("متمم قرارداد", supplements);

    // The payments: fifteen numbered lines and their total.
    struct column {
        const char* caption;
        const char* field;
        int width;
    };
    // Listed from right to left. The widths add up to 10100, so the table reaches from 10700 down
    // to 600. An empty field name marks the column that carries the printed row number.
    const std::vector<column> columns{{"رديف", "", 600},
                                      {"تاريخ", "date", 1300},
                                      {"شماره چك", "check_number", 1900},
                                      {"بابت", "babat", 4300},
                                      {"خالص پرداختي", "amount", 2000}};
    c.label(utf8("خالص پرداختي"), right_edge - 4000, top, 3900);
    top += line;
    int right = right_edge;
    for (const column& col : columns) {
        c.label(utf8(col.caption), right - col.width, top, col.width, text_align::center).border = border_all;
        right -= col.width;
    }
    top += line;
    // The row count is the same constant that limits fill_payments, so each payment it writes
    // finds its numbered fields, `date1` to `date15` and so on.
    for (int n = 1; n <= film_payment_control::payment_lines; ++n, top += line) {
        right = right_edge;
        for (const column& col : columns) {
            const int left = right - col.width;
            if (*col.field == 0)
                c.label(QString::number(n), left, top, col.width, text_align::center).border = border_all;
            else
                c.field(QString::fromLatin1(col.field) + QString::number(n), left, top, col.width, border_all,
                        text_align::center);
            right = left;
        }
    }
    // The subtraction repeats the column widths from above and comes to 600, the left edge of the
    // amount column. A changed width must be changed here too, or the total leaves its column.
    c.field(QStringLiteral("SUM_AMOUNT"), right_edge - 600 - 1300 - 1900 - 4300 - 2000, top, 2000, border_all,
            text_align::center);
    top += line + 200;

    // Other information beside the notes; the signatures under them.
    const int info_top = top;
    const int info_right = right_edge, mark = 900, info_caption = 2200;
    c.label(utf8("ساير اطلاعات"), info_right - info_caption, top, info_caption, text_align::center).border = border_all;
    c.label(utf8("دارد"), info_right - info_caption - mark, top, mark, text_align::center).border = border_all;
    c.label(utf8("ندارد"), info_right - info_caption - 2 * mark, top, mark, text_align::center).border = border_all;
    top += line;
    // An empty second part means that nothing is filled in: the row gets two blank bordered cells.
    const std::vector<std::pair<const char*, const char*>> marks{
        {"اسناد تضميني", "tazmin"}, {"برگه تسويه حساب", ""}, {"رسيد آرشيو", ""}, {"پروانه فعاليت", "parvaneh"},
        {"تاخير در تحويل", ""}};
    for (const auto& [caption, field] : marks) {
        c.label(utf8(caption), info_right - info_caption, top, info_caption).border = border_all;
        // k = 1 falls under "دارد" at 7600 and k = 2 under "ندارد" at 6700. The digit in `tazmin1`
        // or `parvaneh2` therefore picks the column in which fill_payments sets its mark.
        for (int k = 1; k <= 2; ++k) {
            const int left = info_right - info_caption - k * mark;
            if (*field)
                c.field(QString::fromLatin1(field) + QString::number(k), left, top, mark, border_all, text_align::center);
            else
                c.label(QString(), left, top, mark, text_align::center).border = border_all;
        }
        top += line;
    }
    int note = info_top;
    // Comes to 6400, which is 300 clear of the marks table; the notes run from there to 1400.
    const int notes_right = info_right - info_caption - 2 * mark - 300;
    c.label(utf8("توضيحات"), notes_right - 5000, note, 5000);
    note += line;
    // The last, empty text still draws its bottom border, leaving a blank ruled line.
    for (const char* text : {"مبلغ بابت قسط ", "كسر ميشود 5 درصد ماليات", "بدهي - طلب فيلمساز", "باقيمانده قابل پرداخت ", ""}) {
        c.label(utf8(text), notes_right - 5000, note, 5000).border = border_bottom;
        note += line;
    }
    // The signatures go below the longer of the two blocks. Both end at the same height now, but a
    // row added to either one must still push them down.
    top = std::max(top, note) + 400;
    c.label(utf8("تهيه كننده"), right_edge - 3000, top, 2800, text_align::center);
    c.label(utf8("تاييد كننده"), 300, top, 2800, text_align::center);
    header.height = top + line + 100;
    // The band is moved away here, so `c` must not be used any more.
    l.bands.push_back(std::move(header));
    // Empty and without height, as the summary has no rows of its own.
    l.bands.push_back(band_of(band_kind::detail, QStringLiteral("Detail"), 0));
    return l;
}

// A project card: the contract at the head, a row per payment line and
// the totals at the foot.
report_layout card_layout(film_control_kind kind)
{
    // Chooses the captions and the extra fields of the full card; fill_card makes the same choice,
    // and the two must agree on which fields exist.
    const bool full = kind == film_control_kind::full_card;
    report_layout l;
    l.name = film_control_form_name(kind);
    l.print_width = form_width;
    report_band head = band_of(band_kind::report_header, QStringLiteral("GroupHeader1"), 0);
    band_controls c(head.controls);
    int top = c.titles(utf8("کارت پروژه"));
    std::vector<std::pair<const char*, const char*>> block{
        {"number", ": شماره قرارداد"},         {"date", ": تاريخ"},
        {"clock", ": زمان"},                   {"person", ": طرف قرارداد"},
        {"cargardan", full ? ": تهيه کننده" : ": كارگردان"}, {"film_name", ": نام فيلم"},
        {"no", ": نوع فيلم - قطع"},            {"saham_taraf", ": سهم طرف قرارداد"},
        {"saham_center", ": سهم مركز"},         {"saham_sayar", ": سهم ساير"}};
    // Makes eleven entries, so the last one stands alone in the right half of its line.
    if (full)
        block.push_back({"saham_ostan", ": سهم استان"});
    const int block_top = top;
    for (size_t i = 0; i < block.size(); ++i) {
        const int right = i % 2 == 0 ? right_edge - 100 : right_edge / 2 - 100;
        c.pair(QString::fromLatin1(block[i].first), utf8(block[i].second), right, top, 1500, 3300);
        // The second test moves down after a lone last entry as well; without it the notes would
        // be drawn over `saham_ostan`.
        if (i % 2 == 1 || i + 1 == block.size())
            top += line;
    }
    c.pair(QStringLiteral("attach"), utf8(": خلاصه فيلم"), right_edge - 100, top, 1500, 8900);
    top += line;
    c.box(100, block_top - 60, right_edge - 100, top - block_top + 100);
    top += 150;
    c.label(utf8("شرايط پرداخت برابر قرارداد"), right_edge - 4000, top, 3900);
    top += line;
    c.pair(QStringLiteral("money"), utf8(full ? ": مبلغ قرارداد" : ": مبلغ برآوردي"), right_edge - 100, top, 1500, 3300);
    c.pair(QStringLiteral("money_center"), utf8(full ? ": سهم مرکز" : ": سهم الشراکه مرکز"), right_edge / 2 - 100, top,
           1500, 3300);
    top += line;
    // The instalments, two a line: caption, terms and amount.
    for (int n = 1; n <= 8; ++n) {
        // Odd instalments stand in the right half, even ones in the left. For n = 3 the caption
        // starts at 9500, the terms at 7160 and the amount at 5720. The line advances after an
        // even number, so the eight take four lines.
        const int right = n % 2 == 1 ? right_edge - 100 : right_edge / 2 - 100;
        c.label(utf8(": قسط ") + utf8(ordinals[size_t(n - 1)]), right - 1100, top, 1100);
        c.field(QStringLiteral("ghast_name%1").arg(n), right - 1100 - 2300 - 40, top, 2300);
        c.field(QStringLiteral("ghast%1").arg(n), right - 1100 - 2300 - 1400 - 80, top, 1400);
        if (n % 2 == 0)
            top += line;
    }
    top += 100;
    c.label(utf8("متمم قرارداد"), right_edge - 4000, top, 3900);
    top += line;
    // Three pairs on one line, 3500 apart. Each needs 1100 + 2200 + 40 = 3340, so they do not
    // touch, and the third one's field starts at 260.
    for (int n = 1; n <= 3; ++n)
        c.pair(QStringLiteral("mot%1").arg(n), utf8(": متمم ") + utf8(ordinals[size_t(n - 1)]),
               right_edge - 100 - (n - 1) * 3500, top, 1100, 2200);
    top += line;
    c.pair(QStringLiteral("tazmin"), utf8(full ? ": مبلغ اسناد تضميني" : " : مبلغ اسناد تضميني"), right_edge - 100, top,
           1700, 3100);
    // Its line is shared with `tazmin`, so the card without it keeps the same heights.
    if (full)
        c.pair(QStringLiteral("arzyabi"), utf8(": ارزيابي"), right_edge / 2 - 100, top, 1500, 3300);
    top += line;
    c.pair(QStringLiteral("sum_money_center"), utf8(full ? ": جمع کل سهم مرکز" : " : جمع کل سهم الشراکه مرکز"),
           right_edge - 100, top, 2200, 2600);
    top += line + 100;
    c.label(utf8("پرداختي"), right_edge - 3000, top, 2900);
    top += line;
    struct column {
        const char* caption;
        const char* field;
        int width;
    };
    // Used for the captions here and for the fields of the detail band, so the two stay aligned.
    // The widths add up to 10300, which puts the left edge at 400.
    const std::vector<column> columns{
        {"رديف", "radif", 700}, {"تاريخ", "date", 1300}, {"پيگيري", "serial", 1300}, {"بابت", "babat", 5000},
        {"پرداختي", "debit", 2000}};
    int right = right_edge;
    for (const column& col : columns) {
        c.label(utf8(col.caption), right - col.width, top, col.width, text_align::center).border = border_all;
        right -= col.width;
    }
    // Ends exactly one line below the top of the captions, with no margin, so that the first
    // payment row follows directly.
    head.height = top + line;

    report_band detail = band_of(band_kind::detail, QStringLiteral("Detail"), line);
    right = right_edge;
    for (const column& col : columns) {
        // Takes the full line height from 0, unlike the controls of band_controls, so the borders
        // of neighbouring rows meet.
        report_control f = placed_text(control_kind::field, QString::fromLatin1(col.field), QString(), right - col.width, 0,
                                       col.width, line, text_align::center);
        f.border = border_all;
        f.fit_width = true;
        // The rows bound in fill_card carry no `radif` column, so this field is not tied to one.
        if (QLatin1String(col.field) != QLatin1String("radif"))
            f.data_field = QString::fromLatin1(col.field);
        // Called here because these fields do not go through band_controls::field, which otherwise
        // does it.
        declare_value(f);
        // A long text runs onto more lines, the row growing.
        if (QLatin1String(col.field) == QLatin1String("babat"))
            f.word_wrap = true;
        detail.controls.push_back(f);
        right -= col.width;
    }

    report_band foot = band_of(band_kind::report_footer, QStringLiteral("GroupFooter1"), 0);
    band_controls f(foot.controls);
    top = 100;
    // Comes to 2400, the right edge of the paid column; `dsad`, 2000 wide, then stands exactly
    // under that column.
    const int under_paid = right_edge - 700 - 1300 - 1300 - 5000;
    // Both branches leave `top` on the last line they used, and the common step below moves past
    // it.
    if (full) {
        f.pair(QStringLiteral("mdebit"), utf8(" : جمع ناخالص پرداختي"), right_edge - 100, top, 2200, 2600);
        f.pair(QStringLiteral("percent"), utf8(" : درصد"), right_edge / 2 - 100, top, 1500, 1500);
        top += line;
        f.pair(QStringLiteral("hoson"), utf8(" : مبلغ سپرده حسن انجام تعهدات"), right_edge - 100, top, 2800, 2000);
        top += line;
        f.pair(QStringLiteral("khales"), utf8(": جمع خالص پرداختي"), right_edge - 100, top, 2200, 2600);
        f.pair(QStringLiteral("mandeh"), utf8(" : مانده قابل پرداخت"), right_edge / 2 - 100, top, 1800, 2400);
    } else {
        f.field(QStringLiteral("dsad"), under_paid - 2000, top, 2000, border_all, text_align::center);
        f.pair(QStringLiteral("percent"), utf8(" : درصد پرداختي"), right_edge - 100, top, 1500, 1500);
    }
    top += line;
    f.field(QStringLiteral("mdesc1"), 100, top, right_edge - 200);
    top += line + 100;
    f.label(utf8(" نظريه کارشناسي"), right_edge - 2000, top, 1900);
    top += line;
    // field() gives the height of a single line, so it is raised to three here, and `top` then
    // moves by the same three lines.
    f.field(QStringLiteral("mdesc"), 100, top, right_edge - 200, border_all).height = 3 * line;
    top += 3 * line + 400;
    const std::array<const char*, 4> signatures{"کارشناس توليد", "مدير عامل", "معاون اداري و مالي و حقوقي", "معاون فرهنگي"};
    // Steps of 2650 put the four signatures at 8050, 5400, 2750 and 100; a fifth would fall off
    // the page.
    for (size_t i = 0; i < signatures.size(); ++i)
        f.label(utf8(signatures[i]), right_edge - int(i + 1) * 2650, top, 2600, text_align::center);
    foot.height = top + line + 100;

    // The bands are moved only now, when both `c` and `f` have added their last control.
    l.bands.push_back(std::move(head));
    l.bands.push_back(band_of(band_kind::page_header, QStringLiteral("PageHeader"), 0));
    l.bands.push_back(std::move(detail));
    l.bands.push_back(band_of(band_kind::page_footer, QStringLiteral("PageFooter"), 0));
    l.bands.push_back(std::move(foot));
    return l;
}

} // namespace

print_form_def film_control_def(film_control_kind kind)
{
    print_form_def def;
    def.name = film_control_form_name(kind);
    // The lambda holds its own copy of `kind`, so the definition can be used after this function
    // has returned.
    def.layout = [kind] { return kind == film_control_kind::payments ? payments_layout() : card_layout(kind); };
    def.tag = kind == film_control_kind::payments ? utf8("خلاصه گزارش كنترل پرداخت") : utf8("کارت پروژه");
    // The second card keeps its designed window whatever the zoom.
    def.zoomed = kind != film_control_kind::card;
    return def;
}

namespace {

QString share_text(const std::optional<qint64>& share)
{
    // A missing row prints nothing, while a stored share of 0 prints "0".
    return share ? QString::number(*share) : QString();
}

// What both the summary and the cards show of the row at their head.
void fill_head(print_form& form, const film_book_row& row, const film_shares& shares)
{
    // Sets just the names that both layouts draw; the share `saham_ostan` exists on the full card
    // alone and is set in fill_card.
    form.set_text(QStringLiteral("Label_company"), form.context().header_1);
    form.set_text(QStringLiteral("number"), row.number);
    form.set_text(QStringLiteral("date"), row.date);
    form.set_text(QStringLiteral("film_name"), row.film_name);
    form.set_text(QStringLiteral("person"), row.person_name);
    form.set_text(QStringLiteral("cargardan"), row.cargardan);
    form.set_text(QStringLiteral("attach"), row.attach);
    // Clock "1" and minute "30" print as "1-30"; when both are blank the dash still stands.
    form.set_text(QStringLiteral("clock"), row.clock.trimmed() + QLatin1Char('-') + row.minute.trimmed());
    form.set_text(QStringLiteral("no"), row.no + QLatin1Char('-') + row.no_film);
    form.set_text(QStringLiteral("saham_center"), share_text(shares.center));
    form.set_text(QStringLiteral("saham_taraf"), share_text(shares.taraf));
    form.set_text(QStringLiteral("saham_sayar"), share_text(shares.sayar));
}

void fill_payments(print_form& form, connection& current, kit::report_years& every_year, short company,
                   const film_book_row& row)
{
    const film_contract_terms terms = read_film_terms(current, company, row.serial);
    const film_payment_control control = read_payment_control(current, every_year, company, row);
    fill_head(form, row, terms.shares);
    const QString yes = utf8("بله");
    // One of the two cells gets the mark and the other is left blank.
    form.set_text(control.has_guarantee ? QStringLiteral("tazmin1") : QStringLiteral("tazmin2"), yes);
    // Without a contract row neither cell is marked, so the form does not claim that there is no
    // licence.
    if (control.licensed)
        form.set_text(*control.licensed ? QStringLiteral("parvaneh1") : QStringLiteral("parvaneh2"), yes);
    form.set_text(QStringLiteral("money_center"), format_value(row.center_money, amount_format));
    // The summary has six instalment boxes; a seventh instalment and later ones are not printed.
    for (size_t n = 0; n < terms.instalments.size() && n < 6; ++n)
        form.set_text(QStringLiteral("ghast%1").arg(n + 1), format_value(terms.instalments[n].amount, amount_format));
    // Without a supplements row the six boxes stay blank, where stored zeros would go through the
    // format.
    if (terms.supplements)
        for (int n = 0; n < 6; ++n)
            form.set_text(QStringLiteral("mot%1").arg(n + 1), format_value((*terms.supplements)[size_t(n)], amount_format));
    for (size_t n = 0; n < control.payments.size() && n < size_t(film_payment_control::payment_lines); ++n) {
        const film_control_payment& p = control.payments[n];
        const QString i = QString::number(n + 1);
        form.set_text(QStringLiteral("date") + i, p.date);
        form.set_text(QStringLiteral("check_number") + i, p.check);
        form.set_text(QStringLiteral("amount") + i, format_value(p.amount, amount_format));
        form.set_text(QStringLiteral("babat") + i, p.babat);
    }
    form.set_text(QStringLiteral("SUM_AMOUNT"), format_value(control.total, amount_format));
    // Drawn in the page header alone: no rows.
    form.bind_rows(std::make_shared<const report_rows>());
}

void fill_card(print_form& form, film_control_kind kind, connection& current, kit::report_years& up_to_current,
               short company, const film_book_row& row)
{
    const bool full = kind == film_control_kind::full_card;
    const film_contract_terms terms = read_film_terms(current, company, row.serial);
    const film_card_ledger ledger = read_card_ledger(current, up_to_current, company, row);
    fill_head(form, row, terms.shares);
    if (full) {
        form.set_text(QStringLiteral("saham_ostan"), share_text(terms.shares.ostan));
        form.set_text(QStringLiteral("arzyabi"), format_value(row.arzyabi.toLongLong(), amount_format));
    }
    form.set_text(QStringLiteral("money"), format_value(row.money, money_format));
    // `center_money` is the total that `sum_money_center` prints; the contract's own part is found
    // by taking off `arzyabi` and the first three supplements. With 1000, 50 and supplements of
    // 200 in all, this field shows 750. The subtraction is the same for both cards, although only
    // the full one prints `arzyabi`.
    form.set_text(QStringLiteral("money_center"),
                  format_value(row.center_money - row.arzyabi.toLongLong() - terms.first_supplements(), money_format));
    // Eight is the number of instalment places that card_layout draws; each gets its amount and
    // its terms under the same number.
    for (size_t n = 0; n < terms.instalments.size() && n < 8; ++n) {
        form.set_text(QStringLiteral("ghast%1").arg(n + 1), format_value(terms.instalments[n].amount, amount_format));
        form.set_text(QStringLiteral("ghast_name%1").arg(n + 1), terms.instalments[n].name);
    }
    if (terms.supplements)
        for (int n = 0; n < 3; ++n)
            form.set_text(QStringLiteral("mot%1").arg(n + 1), format_value((*terms.supplements)[size_t(n)], amount_format));
    form.set_text(QStringLiteral("tazmin"), format_value(ledger.guarantees, amount_format));
    form.set_text(QStringLiteral("sum_money_center"), format_value(row.center_money, money_format));
    // Measured from the gross payments, before the deposit is taken off, against the whole of
    // `center_money`.
    form.set_text(QStringLiteral("percent"), film_paid_percent(ledger.gross, row.center_money));
    const int shown = full ? 10 : 12;
    form.set_text(QStringLiteral("mdesc1"),
                  int(ledger.lines.size()) <= shown
                      ? QString()
                      : utf8("پرداختها بيش از %1 مورد ميباشد و فقط %1 مورد از آنها امکان نمايش داشت ").arg(shown));
    if (full) {
        // The deposit counts as not yet paid out. With 700 gross and a deposit of 70 the net is
        // 630, and of a `center_money` of 1000 the remainder is 370, not 300.
        const qint64 khales = ledger.gross - ledger.deposit;
        form.set_text(QStringLiteral("mdebit"), format_value(ledger.gross, amount_format));
        form.set_text(QStringLiteral("hoson"), format_value(ledger.deposit, amount_format));
        form.set_text(QStringLiteral("khales"), format_value(khales, amount_format));
        form.set_text(QStringLiteral("mandeh"), format_value(row.center_money - khales, amount_format));
    } else {
        form.set_text(QStringLiteral("dsad"), format_value(ledger.gross, amount_format));
    }
    // The values below form one flat list, four to a row, in exactly this order. The names are
    // also the data fields of the detail band, so a new column must be added to the names, to the
    // loop and to the layout.
    const QStringList names{QStringLiteral("date"), QStringLiteral("serial"), QStringLiteral("babat"),
                            QStringLiteral("debit")};
    std::vector<QVariant> values;
    values.reserve(ledger.lines.size() * 4);
    for (const film_ledger_line& l : ledger.lines) {
        values.push_back(l.date);
        // Goes under the name `serial`, the field that stands below the caption "پيگيري".
        values.push_back(l.paygir);
        values.push_back(l.explain);
        values.push_back(l.debit);
    }
    form.bind_rows(std::make_shared<const report_rows>(names, std::move(values)));
}

} // namespace

// Both the definition and the layout take their name from here, so the two cannot drift apart. The
// full card leaves the switch and reaches the last return, so that a value is returned on each
// path.
QString film_control_form_name(film_control_kind kind)
{
    switch (kind) {
    case film_control_kind::payments: return QStringLiteral("gharar_film_book_control1_rep");
    case film_control_kind::card: return QStringLiteral("gharar_film_book_control2_rep");
    case film_control_kind::full_card: break;
    }
    return QStringLiteral("gharar_film_book_control3_rep");
}

std::unique_ptr<print_form> film_control_print(film_control_kind kind, connection& current,
                                               kit::report_years& up_to_current, kit::report_years& every_year,
                                               short company, const film_book_row& row,
                                               const report_context& context)
{
    auto form = std::make_unique<print_form>(film_control_def(kind), context);
    // The summary reads its cheques through `every_year`, the cards their ledger through
    // `up_to_current`; the set of years not needed for the kind is left untouched. The form is
    // filled before it is returned, and the caller owns it.
    if (kind == film_control_kind::payments)
        fill_payments(*form, current, every_year, company, row);
    else
        fill_card(*form, kind, current, up_to_current, company, row);
    return form;
}

} // namespace kavon::contracts
