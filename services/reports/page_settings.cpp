/*
 * Turns the stored print settings of a report into the page it is laid out on, and reads and
 * writes those settings in `printer_driver`. Paper sizes come from the text of the paper names: a
 * number leads to its name, the name is parsed into twips, and the page geometry is built from
 * those. Loading falls back from the report's row to the company's 'main' row and then to the
 * defaults. Saving checks all settings before it writes, while loading checks only the margins, so
 * a stored paper number outside the list still loads and prints as A4.
 */
#include "services/reports/page_settings.h"

#include "database/connection.h"
#include "database/store/replace_rows.h"

#include <QRegularExpression>
#include <QVariant>
#include <stdexcept>

namespace kavon {

// The position in `names` is the paper number, so inserting, removing or moving a text renumbers
// the papers after it: A4 stands ninth and gets 9. The sizes inside the texts are data too,
// because paper_twips parses them.
const std::vector<paper_entry>& paper_list()
{
    static const std::vector<paper_entry> list = [] {
        const char* names[] = {
            "Letter, 8 1/2 x 11 in", "Letter Small, 8 1/2 x 11 in", "Tabloid, 11 x 17 in",
            "Ledger, 17 x 11 in", "Legal, 8 1/2 x 14 in", "Statement, 5 1/2 x 8 1/2 in",
            "Executive, 7 1/2 x 10 1/2 in", "A3, 297 x 420 mm", "A4, 210 x 297 mm",
            "A4 Small, 210 x 297 mm", "A5, 148 x 210 mm", "B4, 250 x 354 mm",
            "B5, 182 x 261 mm", "Folio, 8 1/2 x 13 in", "Quarto, 215 x 275 mm",
            "10 x 14 in", "11 x 17 in", "Note, 8 1/2 x 11 in",
            "Envelope #9, 3 7/8 x 8 7/8 in", "Envelope #10, 4 1/8 x 9 1/2 in",
            "Envelope #11, 4 1/2 x 10 3/8 in", "Envelope #12, 4 1/2 x 11 in",
            "Envelope #14, 5 x 11 1/2 in", "C size sheet", "D size sheet", "E size sheet",
            "Envelope DL, 110 x 220 mm", "Envelope C3, 324 x 458 mm",
            "Envelope C4, 229 x 324 mm", "Envelope C5, 162 x 229 mm",
            "Envelope C6, 114 x 162 mm", "Envelope C65, 114 x 229 mm",
            "Envelope B4, 250 x 353 mm", "Envelope B5, 176 x 250 mm",
            "Envelope B6, 176 x 125 mm", "Envelope, 110 x 230 mm",
            "Envelope Monarch, 3 7/8 x 7 1/2 in", "Envelope, 3 5/8 x 6 1/2 in",
            "U.S. Standard Fanfold, 14 7/8 x 11 in", "German Standard Fanfold, 8 1/2 x 12 in",
            "German Legal Fanfold, 8 1/2 x 13 in"};
        std::vector<paper_entry> out;
        int number = 1;
        for (const char* n : names)
            out.push_back({number++, QString::fromLatin1(n)});
        out.push_back({custom_paper, QStringLiteral("User Defined")});
        return out;
    }();
    return list;
}

QString paper_name(int number)
{
    for (const auto& p : paper_list())
        if (p.number == number)
            return p.name;
    return {};
}

// "Letter, 8 1/2 x 11 in" yields "8 1/2" and "11", hence 8.5 * 1440 = 12240 by 15840 twips.
// Millimetres go through 25.4 to the inch, so the 210 of A4 rounds to 11906.
QSize paper_twips(int windows_number)
{
    // The size a paper of the list is named with ("A4, 210 x 297 mm",
    // "Letter, 8 1/2 x 11 in"): what the user chose is what prints.
    static const QRegularExpression dims(QStringLiteral(
        R"((\d+(?: \d+/\d+)?) x (\d+(?: \d+/\d+)?) (in|mm))"));
    // Reads a whole number with an optional fraction: "3 7/8" splits at the blank and gives 3 +
    // 0.875. The pattern lets no fraction through without both its halves.
    auto number = [](const QString& text) {
        const QStringList parts = text.split(QLatin1Char(' '));
        double v = parts[0].toDouble();
        if (parts.size() > 1) {
            const QStringList frac = parts[1].split(QLatin1Char('/'));
            v += frac[0].toDouble() / frac[1].toDouble();
        }
        return v;
    };
    switch (windows_number) {   // the ANSI sheets are named without their size
    case 24: return QSize(17 * 1440, 22 * 1440);
    case 25: return QSize(22 * 1440, 34 * 1440);
    case 26: return QSize(34 * 1440, 44 * 1440);
    default: break;
    }
    // A number not in the list has an empty name, which cannot match, and so ends in A4. Paper 256
    // has no size here either; page_geometry_for uses its typed size and never asks this function
    // for it.
    const auto m = dims.match(paper_name(windows_number));
    if (windows_number == custom_paper || !m.hasMatch())
        return QSize(11906, 16838);   // A4
    const double unit = m.captured(3) == QLatin1String("in") ? 1440.0 : 1440.0 / 25.4;
    return QSize(qRound(number(m.captured(1)) * unit), qRound(number(m.captured(2)) * unit));
}

QPageSize page_size_for_paper(int windows_number)
{
    // A point is 20 twips, so A4 becomes 595.3 x 841.9 points. The fuzzy match lets such rounded
    // values still count as the standard size.
    const QSize t = paper_twips(windows_number);
    return QPageSize(QSizeF(t.width() / 20.0, t.height() / 20.0), QPageSize::Point, QString(),
                     QPageSize::FuzzyMatch);
}

QPageLayout page_geometry::page_layout() const
{
    // QPageLayout turns the page itself for landscape, which is why page_size stays upright while
    // width and height are already swapped.
    return QPageLayout(page_size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

page_geometry page_geometry_for(const print_settings& s)
{
    page_geometry g;
    g.left = s.left_margin;
    g.top = s.top_margin;
    g.right = s.right_margin;
    g.bottom = s.bottom_margin;
    if (s.paper_size == custom_paper) {
        // At least one twip each way, because a loaded row is not checked for a zero or negative
        // paper size.
        g.width = std::max(1, s.paper_width);
        g.height = std::max(1, s.paper_height);
        g.page_size = QPageSize(QSizeF(g.width / 20.0, g.height / 20.0), QPageSize::Point,
                                QString(), QPageSize::ExactMatch);
        // Qt keeps a custom size as given; portrait means "as given".
        g.orientation = QPageLayout::Portrait;
        return g;
    }
    g.page_size = page_size_for_paper(s.paper_size);
    g.orientation = s.portrait() ? QPageLayout::Portrait : QPageLayout::Landscape;
    // The paper as its number defines it; landscape turns it.
    const QSize t = paper_twips(s.paper_size);
    // A4 in landscape ends up 16838 wide and 11906 high.
    int w = t.width();
    int h = t.height();
    if (g.orientation == QPageLayout::Landscape)
        std::swap(w, h);
    g.width = w;
    g.height = h;
    return g;
}

// The first failing test gives the message. Paper 0 passes the range test and is refused only by
// the last one, as it is not in the list. A zero height or width is refused for paper 256 alone.
QString page_settings_problem(const print_settings& s)
{
    for (int m : {s.top_margin, s.bottom_margin, s.left_margin, s.right_margin})
        if (m < 0 || m > max_margin)
            return QStringLiteral(" فاصله از لبه هاي كاغذ بايد بين 0 و 999 باشد ");
    for (int v : {s.paper_height, s.paper_width, s.orientation, s.paper_size})
        if (v < 0 || v > max_setting)
            return QStringLiteral(" پارامتر وارد شده معتبر نميباشد ");
    if (s.paper_size == custom_paper && (s.paper_height <= 0 || s.paper_width <= 0))
        return QStringLiteral(" طول و عرض كاغذ را وارد نماييد ");
    if (paper_name(s.paper_size).isEmpty())
        return QStringLiteral(" نوع كاغذ را انتخاب نماييد ");
    return {};
}

namespace {

bool margins_usable(const print_settings& s)
{
    for (int m : {s.top_margin, s.bottom_margin, s.left_margin, s.right_margin})
        if (m < 0 || m > max_margin)
            return false;
    return true;
}

int int_of(const QVariant& v, int fallback)
{
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : fallback;
}

} // namespace

std::optional<print_settings> printer_driver_store::find(short company, const QString& report_name)
{
    // The indexes r[0] to r[8] below follow the order of these columns, so the two must change
    // together.
    const auto rows = conn_.rows(QStringLiteral(
        "select printer_no_form, printer_no_paper, printer_topmargin, printer_bottommargin, "
        "printer_leftmargin, printer_rightmargin, printer_height, printer_width, print_date_time "
        "from printer_driver where company = ? and lower(trim(report_name)) = lower(?)"),
        {QVariant::fromValue<int>(company), report_name.trimmed()});
    for (const auto& r : rows) {
        // A null column reads as the value a print would use without a row.
        const print_settings d;
        print_settings s;
        s.orientation = int_of(r[0], d.orientation);
        s.paper_size = int_of(r[1], d.paper_size);
        s.top_margin = int_of(r[2], d.top_margin);
        s.bottom_margin = int_of(r[3], d.bottom_margin);
        s.left_margin = int_of(r[4], d.left_margin);
        s.right_margin = int_of(r[5], d.right_margin);
        s.paper_height = int_of(r[6], d.paper_height);
        s.paper_width = int_of(r[7], d.paper_width);
        s.omit_date_time = int_of(r[8], d.omit_date_time);
        // A row with a margin of 1200, say, is passed over and the search goes on. If no row is
        // usable, the caller gets the same answer as for no row at all.
        if (margins_usable(s))
            return s;
    }
    return std::nullopt;
}

settings_lookup printer_driver_store::settings_for(short company, const QString& report_name)
{
    // A blank name goes straight to 'main'. Asking for "main" by name finds the same row but marks
    // it `own`, which keeps print_form::initialize from turning the page.
    if (!report_name.trimmed().isEmpty())
        if (auto own = find(company, report_name))
            return {*own, settings_source::own};
    if (auto general = find(company, main_name()))
        return {*general, settings_source::main};
    return {};
}

void printer_driver_store::save(short company, const QString& report_name, const print_settings& s)
{
    // Checked before the database is touched, so refused settings leave the stored row as it was.
    const QString problem = page_settings_problem(s);
    if (!problem.isEmpty())
        throw std::invalid_argument(problem.toStdString());
    const QString name = report_name.trimmed().isEmpty() ? main_name() : report_name.trimmed();
    store::row_set set;
    set.table = QStringLiteral("printer_driver");
    set.scope = {{QStringLiteral("report_name"), name}};
    set.scope_folded = {QStringLiteral("report_name")};
    // Values meet their columns by position: the row passed below must list its ten values in this
    // order, with the empty carbar_name ninth.
    set.columns = {QStringLiteral("printer_no_form"),     QStringLiteral("printer_no_paper"),
                   QStringLiteral("printer_topmargin"),   QStringLiteral("printer_bottommargin"),
                   QStringLiteral("printer_leftmargin"),  QStringLiteral("printer_rightmargin"),
                   QStringLiteral("printer_height"),      QStringLiteral("printer_width"),
                   QStringLiteral("carbar_name"),         QStringLiteral("print_date_time")};
    store::replace_rows(store::login{.conn = &conn_, .company = company}, set,
                        {{s.orientation, s.paper_size, s.top_margin, s.bottom_margin, s.left_margin, s.right_margin,
                          s.paper_height, s.paper_width, QStringLiteral(""), s.omit_date_time}});   // empty, not null
}

} // namespace kavon
