/*
 * Checks the print layouts of the natural and legal person cards against expected values held in
 * the code, from a hash of the whole layout down to single widths. The layouts are reached in two
 * ways: every_layout gathers them all through the print forms for the hash, header and name tests,
 * while the other tests build one list or sheet layout directly. For column checks, columns_of
 * turns a layout back into caption and cell pairs, which are then compared with data rows or with
 * the list's own settings. The tests share no state, so each builds the layouts it needs and can
 * run alone.
 */
#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <cstdlib>
#include <QTest>

#include "parties/person_lists.h"
#include "services/reports/layout_file.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::parties;

namespace {

// Every print form of the two person cards, by name, with its built-in
// layout.
std::vector<std::pair<QString, report_layout>> every_layout()
{
    // Each entry holds its layout by value, so callers may keep or loop over the result freely.
    // The order is the natural card's lists, its three sheets, then the same for the legal card,
    // but callers look entries up by name and do not rely on it.
    std::vector<std::pair<QString, report_layout>> out;
    for (const bool natural : {true, false}) {
        // The number of lists comes from person_lists, not from a constant here, so a list added
        // there turns up in this result by itself. With 16 lists and 3 sheets on each of 2 cards
        // that makes 38 entries.
        for (const person_list& list : person_lists(natural))
            out.emplace_back(person_list_form_name(natural, list.number), person_list_print_form(list).layout());
        // The sheets are written out by hand, so a new person_sheet value stays out of
        // every_layout until it is added to this line.
        for (const person_sheet sheet : {person_sheet::description, person_sheet::phones, person_sheet::labels})
            out.emplace_back(person_sheet_form_name(natural, sheet), person_sheet_print_form(natural, sheet).layout());
    }
    return out;
}

// One printed column: its caption cell over it and its detail cell.
struct laid_column {
    // The caption also carries a remark when it does not stand over its cell, see columns_of.
    QString caption, field;   // field "radif" for the row number
    int left = 0, width = 0;
    // Position, width and alignment are those of the detail cell, not of the caption.
    text_align align = text_align::left;
};

// Reads the columns back from a finished layout. Captions are found by name (caption1, caption2
// and so on) and cells by position, so caption 1 belongs to detail control 0. This needs caption
// numbers without gaps and the column cells first in the detail band, in the same order. A layout
// without caption1 gives an empty result.
std::vector<laid_column> columns_of(const report_layout& l)
{
    std::vector<laid_column> out;
    const report_band* header = l.band(band_kind::page_header);
    const report_band* detail = l.band(band_kind::detail);
    // The loop has no upper bound of its own: the first caption number that is not found ends it.
    // Detail controls beyond the last caption are not looked at.
    for (int i = 0;; ++i) {
        const report_control* cap = header->control(QStringLiteral("caption%1").arg(i + 1));
        if (!cap)
            break;
        laid_column c;
        c.caption = cap->text;
        const report_control& cell = detail->controls.at(i);
        // The row number is computed and not read from a data field, so it gets a fixed name here.
        // That lets the expected field lists name it like any other column.
        c.field = cell.computed == computed_value::row_number ? QStringLiteral("radif") : cell.data_field;
        c.left = cell.left;
        c.width = cell.width;
        c.align = cell.align;
        // A misplaced caption is reported through its text: the added remark makes a later caption
        // comparison fail and shows the reason in the failure message. Tests that compare only the
        // fields do not notice it.
        if (cap->left != cell.left || cap->width != cell.width)
            c.caption += QStringLiteral(" (caption not over its cell)");
        out.push_back(c);
    }
    return out;
}

// Keeps the order of the columns, which is the order they are read from right to left, so
// comparing the result checks the order as well as the choice of fields.
QStringList fields_of(const std::vector<laid_column>& cols)
{
    QStringList out;
    for (const laid_column& c : cols)
        out << c.field;
    return out;
}

// List numbers start at 1 and positions at 0, so list 6 is read from position 5. This holds as
// long as person_lists keeps its lists in number order without gaps.
const person_list& list_of(bool natural, int number)
{
    return person_lists(natural).at(number - 1);
}

// The middle of a control, twice (to stay in whole twips).
int middle2(const report_control& c)
{
    // A control at 1470 with width 5955 gives 2940 + 5955 = 8895. Its real middle is 4447.5, which
    // an int could not hold, so callers double the expected centre instead of halving this.
    return 2 * c.left + c.width;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the test of the same name, which then runs once per row. The column names and types there must
// match the QFETCH lines, since a mismatch shows up only when the test runs.
class tst_person_lists : public QObject {
    Q_OBJECT

private slots:
    // Each of the 38 layouts prints exactly what it printed when it was
    // first written down: the layout file it writes (bands, controls,
    // captions, fields, widths, alignments) hashes to the value taken then.
    // A changed width, caption or column order changes the hash. (Taken
    // again when the columns came to hold their declared widths.)
    void every_layout_prints_as_written_data()
    {
        // The form name stands twice in each row: as the row's label in the test output and as the
        // value the test looks up.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("hash");
        QTest::newRow("file_real1_REP") << QStringLiteral("file_real1_REP") << QByteArray("596c2ff136c54329");
        QTest::newRow("file_real2_REP") << QStringLiteral("file_real2_REP") << QByteArray("f9cf1bef890a12f0");
        QTest::newRow("file_real3_REP") << QStringLiteral("file_real3_REP") << QByteArray("f696e8480e39039c");
        QTest::newRow("file_real4_REP") << QStringLiteral("file_real4_REP") << QByteArray("0a05c24f02065bb8");
        QTest::newRow("file_real5_REP") << QStringLiteral("file_real5_REP") << QByteArray("5d93e0895ad71168");
        QTest::newRow("file_real6_REP") << QStringLiteral("file_real6_REP") << QByteArray("08f61952bac7d89c");
        QTest::newRow("file_real7_REP") << QStringLiteral("file_real7_REP") << QByteArray("20f097d180bde773");
        QTest::newRow("file_real8_REP") << QStringLiteral("file_real8_REP") << QByteArray("fe75f0423b5137ee");
        QTest::newRow("file_real9_REP") << QStringLiteral("file_real9_REP") << QByteArray("6ac1469338826536");
        QTest::newRow("file_real10_REP") << QStringLiteral("file_real10_REP") << QByteArray("9a9460ca11a2f3b2");
        QTest::newRow("file_real11_REP") << QStringLiteral("file_real11_REP") << QByteArray("b630ac71843bfb14");
        QTest::newRow("file_real12_REP") << QStringLiteral("file_real12_REP") << QByteArray("789b738ec43b70af");
        QTest::newRow("file_real13_REP") << QStringLiteral("file_real13_REP") << QByteArray("e32145e7953a5d67");
        QTest::newRow("file_real14_REP") << QStringLiteral("file_real14_REP") << QByteArray("c3d1b9d95d47102e");
        QTest::newRow("file_real15_REP") << QStringLiteral("file_real15_REP") << QByteArray("5c810ffaf1ca5b27");
        QTest::newRow("file_real16_REP") << QStringLiteral("file_real16_REP") << QByteArray("a1afe0156c7cec4f");
        QTest::newRow("file_real_desc_REP") << QStringLiteral("file_real_desc_REP") << QByteArray("6de2461f18e7baa8");
        QTest::newRow("file_real_tel_REP") << QStringLiteral("file_real_tel_REP") << QByteArray("3b33952cf386f648");
        QTest::newRow("file_real_label_REP") << QStringLiteral("file_real_label_REP") << QByteArray("4dfeaed634c70184");
        QTest::newRow("file_unreal1_REP") << QStringLiteral("file_unreal1_REP") << QByteArray("8fc689a24b0e55ef");
        QTest::newRow("file_unreal2_REP") << QStringLiteral("file_unreal2_REP") << QByteArray("2322ac201afe11f5");
        QTest::newRow("file_unreal3_REP") << QStringLiteral("file_unreal3_REP") << QByteArray("4e079445b9abf254");
        QTest::newRow("file_unreal4_REP") << QStringLiteral("file_unreal4_REP") << QByteArray("cea8b1c60969077d");
        QTest::newRow("file_unreal5_REP") << QStringLiteral("file_unreal5_REP") << QByteArray("4b04521150b84f8e");
        QTest::newRow("file_unreal6_REP") << QStringLiteral("file_unreal6_REP") << QByteArray("1085345c972b2cb5");
        QTest::newRow("file_unreal7_REP") << QStringLiteral("file_unreal7_REP") << QByteArray("b38772a0e70e0a10");
        QTest::newRow("file_unreal8_REP") << QStringLiteral("file_unreal8_REP") << QByteArray("0f0679adb3f3237b");
        QTest::newRow("file_unreal9_REP") << QStringLiteral("file_unreal9_REP") << QByteArray("452d1cf0e76226e4");
        QTest::newRow("file_unreal10_REP") << QStringLiteral("file_unreal10_REP") << QByteArray("ed363b1a3ce80c37");
        QTest::newRow("file_unreal11_REP") << QStringLiteral("file_unreal11_REP") << QByteArray("5d2af85638e7fb7e");
        QTest::newRow("file_unreal12_REP") << QStringLiteral("file_unreal12_REP") << QByteArray("5655cc13e4fce61c");
        QTest::newRow("file_unreal13_REP") << QStringLiteral("file_unreal13_REP") << QByteArray("7b1428dfcbe41220");
        QTest::newRow("file_unreal14_REP") << QStringLiteral("file_unreal14_REP") << QByteArray("5d77fee9219f49f9");
        QTest::newRow("file_unreal15_REP") << QStringLiteral("file_unreal15_REP") << QByteArray("040db21b47f8a8a6");
        QTest::newRow("file_unreal16_REP") << QStringLiteral("file_unreal16_REP") << QByteArray("6a9f1a9b124f77a8");
        QTest::newRow("file_unreal_desc_REP") << QStringLiteral("file_unreal_desc_REP") << QByteArray("d5529422c43da4a6");
        QTest::newRow("file_unreal_tel_REP") << QStringLiteral("file_unreal_tel_REP") << QByteArray("b243797d8ca106fe");
        QTest::newRow("file_unreal_label_REP") << QStringLiteral("file_unreal_label_REP") << QByteArray("146b9753b59c67fe");
    }

    void every_layout_prints_as_written()
    {
        QFETCH(QString, form);
        QFETCH(QByteArray, hash);
        // The whole set is built again for each row, and the row picks out its own form by name.
        for (const auto& [name, layout] : every_layout())
            if (name == form) {
                // The name inside the layout must agree with the name the print form is listed
                // under. Checking it first gives a clearer message than a differing hash.
                QCOMPARE(layout.name, form);
                // The expected values are the first 16 of the 40 hex digits of the SHA-1. Because
                // the hash is taken over the XML text, a change in how layout_to_xml writes its
                // output changes the hashes too, even when no layout has changed.
                QCOMPARE(QCryptographicHash::hash(layout_to_xml(layout), QCryptographicHash::Sha1).toHex().left(16),
                         hash);
                // Leaving here keeps the QFAIL below for the one case where no form has the name,
                // so a renamed or dropped form fails instead of passing unchecked.
                return;
            }
        QFAIL(qPrintable(form + QStringLiteral(" is not a print form of the person cards")));
    }


    // A column list prints the base group and the groups of its boxes, in
    // group order right to left (list 6 of the natural card puts the
    // occupation first), under their captions, at the list's print width.
    void lists_print_their_groups_data()
    {
        QTest::addColumn<bool>("natural");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("email_caption");
        QTest::addColumn<int>("print_width");
        // The natural base has five columns and the legal base four: the legal card has no name
        // column, and its family column carries the caption that name has on the natural card.
        const QStringList real_base{"radif", "serial", "laghab", "name", "family"};
        const QStringList legal_base{"radif", "serial", "laghab", "family"};
        // Rows without an e_mail column pass an empty email caption, which is then never compared.
        // The others give the caption exactly as that list prints it, since it is not the same on
        // all lists.
        QTest::newRow("real1 none") << true << 1 << real_base << QString() << 7470;
        QTest::newRow("real2 all") << true << 2
                                   << real_base + QStringList{"tabag", "shoghol", "artabat", "city", "ostan", "post_code",
                                                              "address", "e_mail", "internet"}
                                   << "e_mial" << 22380;
        QTest::newRow("real3 memail") << true << 3 << real_base + QStringList{"e_mail", "internet"} << "e_mail" << 10350;
        QTest::newRow("real6 tabag") << true << 6 << real_base + QStringList{"shoghol", "tabag", "artabat"} << QString()
                                     << 16380;
        QTest::newRow("real9 post city") << true << 9 << real_base + QStringList{"city", "ostan", "post_code", "address"}
                                         << QString() << 16320;
        QTest::newRow("real13") << true << 13
                                << real_base + QStringList{"city", "ostan", "post_code", "address", "e_mail", "internet"}
                                << "e_mial" << 17865;
        QTest::newRow("unreal1 none") << false << 1 << legal_base << QString() << 7500;
        QTest::newRow("unreal2 all") << false << 2
                                     << legal_base + QStringList{"tabag", "faliat", "bakhsh", "artabat", "city", "ostan",
                                                                 "post_code", "address", "e_mail", "internet"}
                                     << "e_mial" << 22290;
        QTest::newRow("unreal6 tabag") << false << 6 << legal_base + QStringList{"tabag", "faliat", "bakhsh", "artabat"}
                                       << QString() << 15825;
        QTest::newRow("unreal7 memail post") << false << 7
                                             << legal_base + QStringList{"post_code", "address", "e_mail", "internet"}
                                             << "e_mail" << 14730;
    }

    void lists_print_their_groups()
    {
        QFETCH(bool, natural);
        QFETCH(int, number);
        QFETCH(QStringList, fields);
        QFETCH(QString, email_caption);
        QFETCH(int, print_width);
        const report_layout l = person_list_layout(list_of(natural, number));
        QCOMPARE(l.print_width, print_width);
        const std::vector<laid_column> cols = columns_of(l);
        // The fields are compared before the email caption, so an e_mail column that is missing or
        // not expected fails here and the loop below cannot pass by finding nothing.
        QCOMPARE(fields_of(cols), fields);
        for (const laid_column& c : cols)
            if (c.field == QLatin1String("e_mail"))
                QCOMPARE(c.caption, email_caption);
        QCOMPARE(l.band(band_kind::page_header)->control(QStringLiteral("Label11"))->text,
                 natural ? QStringLiteral("ليست اشخاص حقيقي") : QStringLiteral("ليست اشخاص حقوقي"));
    }

    // Every one of the 32 lists: each field under its own caption, the
    // columns side by side from the right with the leftmost at the list's
    // left edge, the codes and row numbers stored left, the names right,
    // the post code and the internet columns left; Text1 where the list
    // puts it, right-aligned; cells as high as the list says.
    void every_list_is_laid_out_whole()
    {
        // The name, family and e_mail fields are left out because their captions need a rule of
        // their own: family depends on the card and e_mail on the list. The e_mail caption is
        // checked in lists_print_their_groups instead.
        const QHash<QString, QString> captions{
            {"radif", "رديف"},       {"serial", "سريال"},     {"laghab", "عنوان"},   {"tabag", "طبقه"},
            {"shoghol", "شغل"},      {"faliat", "فعاليت"},    {"bakhsh", "بخش"},     {"artabat", "ارتباط"},
            {"city", "شهر"},         {"ostan", "استان"},      {"post_code", "كد پستي"}, {"address", "آدرس"},
            {"internet", "اينترنت"}};
        // Fields not named here must be right-aligned, so a new left-aligned column has to be
        // added to this set.
        const QSet<QString> left_aligned{"radif", "serial", "post_code", "e_mail", "internet"};
        for (const bool natural : {true, false})
            for (const person_list& list : person_lists(natural)) {
                const QString name = person_list_form_name(natural, list.number);
                const report_layout l = person_list_layout(list);
                const std::vector<laid_column> cols = columns_of(l);
                // Four is the size of the smaller base group, that of the legal card. The check
                // also makes sure that cols.back() below has a column to read.
                QVERIFY2(cols.size() >= 4, qPrintable(name));
                for (const laid_column& c : cols) {
                    if (c.field == QLatin1String("name"))
                        QCOMPARE(c.caption, QStringLiteral("نام"));
                    else if (c.field == QLatin1String("family"))
                        QCOMPARE(c.caption, natural ? QStringLiteral("نام خانوادگي") : QStringLiteral("نام"));
                    else if (c.field != QLatin1String("e_mail"))
                        QCOMPARE(c.caption, captions.value(c.field));
                    QCOMPARE(c.align, left_aligned.contains(c.field) ? text_align::left : text_align::right);
                }
                // Columns run from right to left, so the right edge of each one must meet the left
                // edge of the one before it exactly, with neither gap nor overlap.
                for (std::size_t i = 1; i < cols.size(); ++i)
                    QCOMPARE(cols[i].left + cols[i].width, cols[i - 1].left);
                // The last column is the leftmost, and list 15 starts at 200 instead of 150 on
                // both cards.
                QCOMPARE(cols.back().left, list.number == 15 ? 200 : 150);
                const report_control* text1 = l.band(band_kind::page_header)->control(QStringLiteral("Text1"));
                QVERIFY2(text1, qPrintable(name));
                QCOMPARE(text1->left, list.text1_left);
                QCOMPARE(text1->width, list.text1_width);
                // Text1 ends at 1755 + 630 = 2385, which leaves 45 twips above the captions at
                // 2430. Changing one of these values alone can make the two rows touch.
                QCOMPARE(text1->top, 1755);
                QCOMPARE(text1->height, 630);
                QCOMPARE(text1->align, text_align::right);
                // Only the first detail cell, the row number, is measured for the height.
                QCOMPARE(l.band(band_kind::detail)->controls.front().height, list.cell_height);
                QCOMPARE(l.band(band_kind::page_header)->control(QStringLiteral("caption1"))->top, 2430);
            }
    }

    // The company lines and the title centre where each list has its
    // header: on the print width, but for the natural list 1 and every
    // legal list, whose page numbers stand about the same centre.
    void header_centres_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("centre");
        QTest::addColumn<bool>("footer_too");
        // Centres are in whole twips. List 1 shows why they are written out: it is 7470 wide, so
        // its middle would be 3735, but its header stands about 4447.
        QTest::newRow("real1") << "file_real1_REP" << 4447 << false;
        QTest::newRow("real6") << "file_real6_REP" << 16380 / 2 << false;
        QTest::newRow("real2") << "file_real2_REP" << 22380 / 2 << false;
        QTest::newRow("unreal1") << "file_unreal1_REP" << 4447 << true;
        QTest::newRow("unreal3") << "file_unreal3_REP" << 4897 << true;
        QTest::newRow("unreal4") << "file_unreal4_REP" << 6525 << true;
        QTest::newRow("real3") << "file_real3_REP" << 10350 / 2 << false;
        QTest::newRow("real5") << "file_real5_REP" << 10350 / 2 << false;
        QTest::newRow("unreal6") << "file_unreal6_REP" << 7912 << true;
        QTest::newRow("unreal16") << "file_unreal16_REP" << 8977 << true;
        // The sheets have centres of their own too: the description sheet is 14730 wide, with its
        // middle at 7365, while its header stands about 7267.
        QTest::newRow("real desc") << "file_real_desc_REP" << 7267 << false;
        QTest::newRow("unreal desc") << "file_unreal_desc_REP" << 7267 << false;
        QTest::newRow("real tel") << "file_real_tel_REP" << 8092 << false;
        QTest::newRow("unreal tel") << "file_unreal_tel_REP" << 7267 << false;
    }

    void header_centres()
    {
        QFETCH(QString, form);
        QFETCH(int, centre);
        QFETCH(bool, footer_too);
        for (const auto& [name, l] : every_layout()) {
            if (name != form)
                continue;
            const report_band* header = l.band(band_kind::page_header);
            // Both sides are doubled, so a difference of 2 means one twip. For centre 4447 the
            // doubled middle may run from 8892 to 8896, which leaves room for odd widths. The
            // control's name is the failure message.
            for (const char* c : {"company_name1", "company_name2", "company_name3", "Label11"})
                QVERIFY2(std::abs(middle2(*header->control(QLatin1String(c))) - 2 * centre) <= 2, c);
            // Legal list 4 has its company line and title 75 twips narrower than the other forms
            // in the table.
            const bool narrow = form == QLatin1String("file_unreal4_REP");
            QCOMPARE(header->control(QStringLiteral("company_name1"))->width, narrow ? 5880 : 5955);
            QCOMPARE(header->control(QStringLiteral("Label11"))->width, narrow ? 2760 : 2835);
            const bool low = form == QLatin1String("file_real3_REP") || form == QLatin1String("file_real5_REP");
            QCOMPARE(header->height, low ? 2700 : 2715);
            if (footer_too) {
                const report_band* footer = l.band(band_kind::page_footer);
                // The footer is measured as one block, from the leftmost left edge to the
                // rightmost right edge, so a single page number control may stand off centre. The
                // search starts from the first control, so the footer must have at least one.
                int lo = footer->controls.front().left, hi = lo;
                for (const report_control& c : footer->controls) {
                    lo = std::min(lo, c.left);
                    hi = std::max(hi, c.left + c.width);
                }
                const int middle = (lo + hi) / 2;
                // The middle is not doubled here, so the tolerance is two whole twips, wider than
                // for the header.
                QVERIFY2(std::abs(middle - centre) <= 2, qPrintable(QString::number(middle)));
            }
            return;
        }
        QFAIL(qPrintable(form));
    }

    // The description and phone lists: their columns where the forms have
    // them, right to left.
    void sheet_columns_data()
    {
        QTest::addColumn<bool>("natural");
        // The sheet travels as an int and is cast back in the test, so the enum need not be known
        // to Qt's type system to be a table column.
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("print_width");
        // Both cards have the same description sheet columns, so one loop writes both rows.
        for (const bool natural : {true, false})
            QTest::newRow(natural ? "real desc" : "unreal desc")
                << natural << int(person_sheet::description)
                << QStringList{"radif", "serial", "laghab", "family", "attach"}
                << QStringList{"رديف", "سريال", "عنوان", "نام", "توضيحات"} << QList<int>{14084, 13139, 12305, 9040, 150}
                << QList<int>{436, 945, 824, 3264, 8880} << 14730;
        QTest::newRow("real tel") << true << int(person_sheet::phones)
                                  << QStringList{"radif", "serial", "laghab", "name", "family", "mobile", "fax", "tel"}
                                  << QStringList{"رديف", "سريال", "عنوان", "نام", "نام خانوادگي", "موبايل مستقيم",
                                                 "فاكس مستقيم", "تلفن"}
                                  << QList<int>{15704, 14759, 13925, 11992, 9040, 7530, 6020, 150}
                                  << QList<int>{436, 945, 824, 1923, 2942, 1500, 1500, 5850} << 16320;
        QTest::newRow("unreal tel") << false << int(person_sheet::phones)
                                    << QStringList{"radif", "serial", "laghab", "family", "mobile", "fax", "tel"}
                                    << QStringList{"رديف", "سريال", "عنوان", "نام", "موبايل مستقيم", "فاكس مستقيم",
                                                   "تلفن"}
                                    << QList<int>{14084, 13139, 12305, 9040, 7530, 6020, 150}
                                    << QList<int>{436, 945, 824, 3264, 1500, 1500, 5850} << 14550;
    }

    void sheet_columns()
    {
        QFETCH(bool, natural);
        QFETCH(int, sheet);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, lefts);
        QFETCH(QList<int>, widths);
        QFETCH(int, print_width);
        const report_layout l = person_sheet_layout(natural, person_sheet(sheet));
        QCOMPARE(l.print_width, print_width);
        const std::vector<laid_column> cols = columns_of(l);
        // Captions, lefts and widths are gathered into separate lists so that a failure tells
        // which property differs. A caption that is not over its cell fails in the caption list,
        // through the remark added by columns_of.
        QStringList got_captions;
        QList<int> got_lefts, got_widths;
        for (const laid_column& c : cols) {
            got_captions << c.caption;
            got_lefts << c.left;
            got_widths << c.width;
        }
        QCOMPARE(fields_of(cols), fields);
        QCOMPARE(got_captions, captions);
        QCOMPARE(got_lefts, lefts);
        QCOMPARE(got_widths, widths);
        const report_band* detail = l.band(band_kind::detail);
        if (person_sheet(sheet) == person_sheet::description) {
            QCOMPARE(detail->height, 555);
            // The cell is 45 twips higher than its band of 555, so the two heights are checked
            // apart and neither can be worked out from the other.
            QCOMPARE(detail->controls.front().height, 600);
        } else {
            QCOMPARE(detail->height, 500);
        }
        // The phone list's fax and phone cells are its own, filled per row.
        QVERIFY(l.band(band_kind::page_header)->control(QStringLiteral("Text1")));
    }

    // An address label: a framed box, the receiver's names and address
    // under their captions; no header, footer or row number.
    void label_sheets_data()
    {
        QTest::addColumn<bool>("natural");
        QTest::addColumn<QStringList>("fields");
        // Held as an int for the same reason as the sheet in sheet_columns_data. It applies to the
        // bound fields other than the address, which is right-aligned on both cards.
        QTest::addColumn<int>("name_align");
        QTest::addColumn<QString>("caption");
        QTest::newRow("natural") << true << QStringList{"name", "family", "address"} << int(text_align::right)
                                 << QStringLiteral("ليبل اشخاص حقيقي");
        QTest::newRow("legal") << false << QStringList{"laghab", "family", "address"} << int(text_align::center)
                               << QStringLiteral("ليبل اشخاص حقوقي");
    }

    void label_sheets()
    {
        QFETCH(bool, natural);
        QFETCH(QStringList, fields);
        QFETCH(int, name_align);
        QFETCH(QString, caption);
        const report_layout l = person_sheet_layout(natural, person_sheet::labels);
        QCOMPARE(l.print_width, 5625);
        QCOMPARE(l.band(band_kind::page_header)->height, 0);
        QVERIFY(l.band(band_kind::page_header)->controls.empty());
        QCOMPARE(l.band(band_kind::page_footer)->height, 0);
        const report_band* detail = l.band(band_kind::detail);
        QCOMPARE(detail->height, 1125);
        const report_control* frame = detail->control(QStringLiteral("Shape1"));
        QVERIFY(frame);
        // The frame ends at 60 + 5475 = 5535 across and 75 + 1020 = 1095 down, so it stays inside
        // the 5625 wide and 1125 high label. Comparing the four values as one list reports them in
        // a single check.
        QCOMPARE(QList<int>({frame->left, frame->top, frame->width, frame->height}), QList<int>({60, 75, 5475, 1020}));
        QCOMPARE(detail->control(QStringLiteral("Label1"))->text, QStringLiteral("گيرنده"));
        QCOMPARE(detail->control(QStringLiteral("Label2"))->text, QStringLiteral("آدرس"));
        QStringList bound;
        // The label has no numbered captions, so columns_of would find nothing, and the detail
        // controls are walked directly. Controls without a data field, such as the frame and the
        // fixed texts, are passed over, and the rest must come in the expected order.
        for (const report_control& c : detail->controls) {
            QVERIFY(c.computed != computed_value::row_number);
            if (!c.data_field.isEmpty()) {
                bound << c.data_field;
                QCOMPARE(c.align, c.data_field == QLatin1String("address") ? text_align::right : text_align(name_align));
            }
        }
        QCOMPARE(bound, fields);
        // Without a title, the preview window is headed in Persian, not by
        // the form's name.
        QCOMPARE(person_sheet_print_form(natural, person_sheet::labels).tag, caption);
    }

    // The cards have 38 print forms, no two of the same name.
    void thirty_eight_forms()
    {
        // Names are put in upper case first, so two forms that differ only in case count as the
        // same name. A repeated name does not grow the set, so one clash among 38 forms would
        // leave 37.
        QSet<QString> names;
        for (const auto& entry : every_layout())
            names.insert(entry.first.toUpper());
        QCOMPARE(names.size(), 38);
    }
};

// The test class is declared in a source file, so the code moc generates for Q_OBJECT is included
// below, after the class it refers to. Without that include the class's meta-object would be
// undefined at link time.
KAVON_GUILESS_TEST_MAIN(tst_person_lists)
#include "tst_person_lists.moc"
