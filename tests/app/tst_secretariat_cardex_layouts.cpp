// The print layouts of the secretariat's nine cardex reports, pressed from
// the print button in front of a screen that carries the controls the print
// reads: the letter list SSDBGrid1 (a model named by the database columns,
// behind a sort and filter), the incoming box, the date boxes, the key list
// SSDBGrid2 named as each screen names it, and the action combo.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "app/printing/print_command.h"
#include "database/connection.h"
#include "kit/grid/screen_view.h"
#include "secretariat/book_print/book_print.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_title.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"
#include "tests/support/every_print_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/pdf_text.h"
#include "tests/support/print_desk.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::printing;

namespace {

// The order fixes the model's column numbers, with daftar_num at 0, where letters_model puts a
// bare number. The names are lower case because the layout test lowers each bound field before it
// compares. A name changed here has to change in the expected field lists too.
const QStringList letter_columns = {
    QStringLiteral("daftar_num"), QStringLiteral("nameh_num"),  QStringLiteral("nameh_date"),
    QStringLiteral("peavast"),    QStringLiteral("faras_name"), QStringLiteral("name_faras"),
    QStringLiteral("gir_name"),   QStringLiteral("name_gir"),   QStringLiteral("vahead_gir"),
    QStringLiteral("vahead_faras"), QStringLiteral("mozoh")};

// Each cell holds its column's name and the row's number, so a printed
// cell tells which column it was bound to.
QStandardItemModel* letters_model(int count, QObject* parent)
{
    // The parent owns the model, so it goes with the screen's widget and nobody deletes it by
    // hand.
    auto* m = new QStandardItemModel(count, int(letter_columns.size()), parent);
    for (int c = 0; c < letter_columns.size(); ++c) {
        // The database name goes into the header under a role of its own, while the caption below
        // is only "ستون 1", "ستون 2" and so on. A print that looked its columns up by caption
        // would find none of the names the layouts bind to.
        m->setHeaderData(c, Qt::Horizontal, letter_columns[c], column_name_role);
        m->setHeaderData(c, Qt::Horizontal, QStringLiteral("ستون %1").arg(c + 1));
    }
    for (int r = 0; r < count; ++r) {
        // Rows are numbered from 101, so row 0 of nameh_num holds "nameh_num-101" and row 1 holds
        // "nameh_num-102". The checks on the PDF text rebuild the same strings from 101 + r.
        const int n = 101 + r;
        for (int c = 0; c < letter_columns.size(); ++c)
            m->setData(m->index(r, c), QStringLiteral("%1-%2").arg(letter_columns[c]).arg(n));
        // Column 0 was filled with "daftar_num-101" by the loop and is now overwritten with the
        // integer 101. No test may therefore look for a "daftar_num-" text in the print.
        m->setData(m->index(r, 0), n);
    }
    return m;
}

// The key list's columns as each screen names them, the first key's
// values stored with surrounding blanks.
struct key_list_shape {
    // The two lists run in parallel: first[c] is the first row's value in the column names[c].
    // fake_screen indexes both with one counter, so they must have the same length.
    QStringList names;
    QStringList first;
};

// Picks the columns by the end of the screen's name, matching case. "kavon_cardex_center" ends in
// "_center" and gets a name and a code column; "kavon_cardex_arja" matches no ending and falls
// through to the single explain column.
key_list_shape key_shape(const QString& screen)
{
    if (screen.endsWith(QLatin1String("_center")))
        return {{"center_name", "center_code"}, {" مركز تهران ", " 012 "}};
    if (screen.endsWith(QLatin1String("_projeh")))
        return {{"projeh_name", "projeh_code"}, {" پروژه سد ", " 7 "}};
    // The contract's number stands in the third column, behind a date, and the person's name in
    // the first. A print that took its key by position instead of by column name would show the
    // date or the person as the number.
    if (screen.endsWith(QLatin1String("_gharar")))
        return {{"person_name", "date", "gharar"}, {" رضايي علي ", "1403/01/05", " 55 "}};
    if (screen.endsWith(QLatin1String("_parvandeh")))
        return {{"name", "date", "serial"}, {" پرونده ساختمان ", "1403/01/06", "12"}};
    if (screen.endsWith(QLatin1String("_file")))
        return {{"person_name"}, {" احمدي "}};
    // The referral, copy, subject and unit screens all end here. A new screen with another key
    // column needs its own branch above, or it silently gets explain.
    return {{"explain"}, {" امور مالي "}};
}

// Holds bare pointers into one widget tree. The struct has no destructor, so the test deletes
// widget itself, and that takes the models, views and boxes along, because each was made with the
// widget as parent.
struct fake_screen {
    QWidget* widget = nullptr;
    QStandardItemModel* rows = nullptr;
    // Stands between the grid and the rows as on a screen with sorting and filtering. No sort or
    // filter is set, so all rows pass in source order.
    QSortFilterProxyModel* shown = nullptr;
    QTableView* grid = nullptr;
    QTableView* key_list = nullptr;

    fake_screen(const QString& name, int count)
    {
        widget = new QWidget;
        // The name does double duty: the print button finds the report by it, and key_shape below
        // picks the key columns by its ending.
        widget->setObjectName(name);
        auto* layout = new QVBoxLayout(widget);
        rows = letters_model(count, widget);
        shown = new QSortFilterProxyModel(widget);
        shown->setSourceModel(rows);
        grid = new QTableView(widget);
        grid->setObjectName(QStringLiteral("SSDBGrid1"));
        grid->setModel(shown);
        layout->addWidget(grid);
        auto* input = new QCheckBox(widget);
        input->setObjectName(QStringLiteral("only_input"));
        layout->addWidget(input);
        auto* from = new persian_date_edit(widget);
        from->setObjectName(QStringLiteral("mdate1"));
        // Only the "from" box gets a date. The "to" box keeps its empty state, which the header
        // test expects in print as the bare mask "    /  /  ".
        from->set_date_text(QStringLiteral("1403/01/01"));
        auto* to = new persian_date_edit(widget);
        to->setObjectName(QStringLiteral("mdate2"));
        layout->addWidget(from);
        layout->addWidget(to);
        auto* action = new QComboBox(widget);
        action->setObjectName(QStringLiteral("list_aghdam"));
        // The combo has no items, and setEditText has an effect only on an editable combo. Without
        // this line the action text would stay empty and the referral header would have nothing to
        // carry.
        action->setEditable(true);
        action->setEditText(QStringLiteral("جهت اقدام"));
        layout->addWidget(action);
        const key_list_shape shape = key_shape(name);
        // The second row reads "ديگر" in all its columns, so a print that took the wrong key row
        // would show up at once.
        auto* keys = new QStandardItemModel(2, int(shape.names.size()), widget);
        for (int c = 0; c < shape.names.size(); ++c) {
            keys->setHeaderData(c, Qt::Horizontal, shape.names[c], column_name_role);
            keys->setData(keys->index(0, c), shape.first[c]);
            keys->setData(keys->index(1, c), QStringLiteral("ديگر"));
        }
        key_list = new QTableView(widget);
        key_list->setObjectName(QStringLiteral("SSDBGrid2"));
        key_list->setModel(keys);
        // Must follow setModel, since a view drops its current index when it gets a new model. The
        // key list has no proxy, so an index of the model itself is valid for the view.
        key_list->setCurrentIndex(keys->index(0, 0));
        layout->addWidget(key_list);
    }

    void tick_input(bool on) { widget->findChild<QCheckBox*>(QStringLiteral("only_input"))->setChecked(on); }
};

// Text as a reader sees it, for comparing with the PDF's: the letters'
// presentation forms as the letters, the Arabic kaf and yeh as the Persian
// ones, no direction marks.
QString plain(const QString& text)
{
    // Compatibility normalization has to come first: it turns a presentation form such as U+FEDB
    // into the Arabic kaf U+0643, which the next line then turns into the Persian U+06A9. In the
    // reverse order the kaf would be left Arabic and no longer match.
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.replace(QChar(0x0643), QChar(0x06A9)).replace(QChar(0x064A), QChar(0x06CC)).replace(QChar(0x0649), QChar(0x06CC));
    out.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    return out;
}

// The layout test compares these with the label's text letter by letter, Arabic yeh included. Only
// the comparison with the PDF goes through plain on both sides.
const QString incoming = QStringLiteral("فقط نامه هاي وارده");
const QString outgoing = QStringLiteral("فقط نامه هاي صادره");

} // namespace

// The tests share one database, one temporary folder and one print desk. Each builds its own
// fake_screen and presses the button through the desk, so what carries over from one data row to
// the next is the desk with its open windows.
class tst_secretariat_cardex_layouts : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    // Takes the PDFs the layout test writes and is also handed to the layout login. QTemporaryDir
    // removes the folder when the test object goes.
    QTemporaryDir dir_;
    test::print_desk desk_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("tittle_report"), QStringLiteral("printer_driver")});
        test::set_layout_login(conn_, dir_.path());
        desk_.open();
    }

    void cleanupTestCase() { desk_.close(); }

    // Runs before each test function and each of its data rows, and closes the preview the
    // previous row left open, so a press starts with an empty area. It relies on the desk opened
    // in initTestCase.
    void init() { desk_.area()->closeAllSubWindows(); }

    // The incoming box picks the layout of the letters listed: its marker
    // line, its party columns and its title; the place screens have one
    // layout each; an empty letter list prints nothing. Every layout
    // renders to a PDF that carries the marker, the key and the rows.
    void state_picks_its_layout_data()
    {
        // The column names must match the QFETCH names in state_picks_its_layout. An empty form
        // stands for "prints nothing", and the test then returns before it uses the marker, title,
        // fields or key.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("input");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("fields");   // the columns after "پيوست", right to left
        QTest::addColumn<QString>("key");           // the key's name as printed
        // The four columns shared by the incoming layouts of the centre, project, contract and
        // work file screens, and by the referral places. The persons, subject and unit layouts
        // print only three columns here and spell out their own.
        const QStringList in_keyed = {"faras_name", "name_gir", "vahead_gir", "mozoh"};
        const QStringList out_keyed = {"name_faras", "vahead_faras", "gir_name", "mozoh"};
        QTest::newRow("referral places") << "kavon_cardex_arja" << false << 3 << "kavon_cardex_arja_rep" << ""
                                         << "گزارش كاردكس محلهاي ارجاع" << in_keyed << "امور مالي";
        // Differs from the row above only in the ticked box and expects the same form, marker and
        // columns, which shows that the box has no say on a place screen.
        QTest::newRow("referral places, box ticked") << "kavon_cardex_arja" << true << 3 << "kavon_cardex_arja_rep"
                                                     << "" << "گزارش كاردكس محلهاي ارجاع" << in_keyed << "امور مالي";
        QTest::newRow("copy places") << "kavon_cardex_copy" << false << 2 << "kavon_cardex_copy_rep" << ""
                                     << "گزارش كاردكس محلهاي رونوشت"
                                     << QStringList{"gir_name", "name_faras", "vahead_faras", "mozoh"} << "امور مالي";
        QTest::newRow("copy places, no rows") << "kavon_cardex_copy" << false << 0 << "" << "" << "" << QStringList{} << "";
        QTest::newRow("persons in") << "kavon_cardex_file" << true << 2 << "kavon_cardex_file1_rep" << incoming
                                    << "گزارش كاردكس اشخاص" << QStringList{"faras_name", "vahead_gir", "mozoh"} << "احمدي";
        QTest::newRow("persons out") << "kavon_cardex_file" << false << 2 << "kavon_cardex_file_rep" << outgoing
                                     << "گزارش كاردكس اشخاص" << QStringList{"gir_name", "vahead_faras", "mozoh"} << "احمدي";
        // The digit in a form's name does not tell the direction. For subject and unit the plain
        // name is the incoming layout and the name with 1 the outgoing one; for persons, centre,
        // project, contract and work file it is the other way round.
        QTest::newRow("subject in") << "kavon_cardex_mozoh" << true << 2 << "kavon_cardex_mozoh_rep" << incoming
                                    << "گزارش كاردكس موضوع" << QStringList{"faras_name", "name_gir", "vahead_gir"}
                                    << "امور مالي";
        QTest::newRow("subject out") << "kavon_cardex_mozoh" << false << 2 << "kavon_cardex_mozoh1_rep" << outgoing
                                     << "گزارش كاردكس موضوع" << QStringList{"name_faras", "vahead_faras", "gir_name"}
                                     << "امور مالي";
        QTest::newRow("unit in") << "kavon_cardex_vahead" << true << 2 << "kavon_cardex_vahead_rep" << incoming
                                 << "گزارش كاردكس واحد اداري" << QStringList{"faras_name", "name_gir", "mozoh"}
                                 << "امور مالي";
        QTest::newRow("unit out") << "kavon_cardex_vahead" << false << 2 << "kavon_cardex_vahead1_rep" << outgoing
                                  << "گزارش كاردكس واحد اداري" << QStringList{"name_faras", "gir_name", "mozoh"}
                                  << "امور مالي";
        // The empty list is tried on a screen with two layouts as well as on a place screen, so
        // the rule is covered on both paths.
        QTest::newRow("unit, no rows") << "kavon_cardex_vahead" << true << 0 << "" << "" << "" << QStringList{} << "";
        QTest::newRow("centre in") << "kavon_cardex_center" << true << 2 << "kavon_cardex_center1_rep" << incoming
                                   << "گزارش كاردكس مركز" << in_keyed << "مركز تهران";
        QTest::newRow("centre out") << "kavon_cardex_center" << false << 2 << "kavon_cardex_center_rep" << outgoing
                                    << "گزارش كاردكس مركز" << out_keyed << "مركز تهران";
        QTest::newRow("project in") << "kavon_cardex_projeh" << true << 2 << "kavon_cardex_projeh1_rep" << incoming
                                    << "گزارش كاردكس پروژه" << in_keyed << "پروژه سد";
        QTest::newRow("project out") << "kavon_cardex_projeh" << false << 2 << "kavon_cardex_projeh_rep" << outgoing
                                     << "گزارش كاردكس پروژه" << out_keyed << "پروژه سد";
        QTest::newRow("contract in") << "kavon_cardex_gharar" << true << 2 << "kavon_cardex_gharar1_rep" << incoming
                                     << "گزارش كاردكس قراردادها" << in_keyed << "رضايي علي";
        QTest::newRow("contract out") << "kavon_cardex_gharar" << false << 2 << "kavon_cardex_gharar_rep" << outgoing
                                      << "گزارش كاردكس قراردادها" << out_keyed << "رضايي علي";
        // The work-file cardex prints its incoming layout while it lists
        // incoming letters, as the other six do.
        QTest::newRow("work file in") << "kavon_cardex_parvandeh" << true << 2 << "kavon_cardex_parvandeh1_rep"
                                      << incoming << "گزارش كاردكس پرونده هاي كاري" << in_keyed << "پرونده ساختمان";
        QTest::newRow("work file out") << "kavon_cardex_parvandeh" << false << 2 << "kavon_cardex_parvandeh_rep"
                                       << outgoing << "گزارش كاردكس پرونده هاي كاري" << out_keyed << "پرونده ساختمان";
    }

    // Works from the outside in: which form was shown, then its title and layout file, then the
    // columns bound in the detail band, and last the text of the PDF. A failed check returns at
    // once, so later ones may rely on earlier ones, such as a preview that is not null.
    void state_picks_its_layout()
    {
        QFETCH(QString, screen);
        QFETCH(bool, input);
        QFETCH(int, rows);
        QFETCH(QString, form);
        QFETCH(QString, marker);
        QFETCH(QString, title);
        QFETCH(QStringList, fields);
        QFETCH(QString, key);
        fake_screen s(screen, rows);
        // The box has to be set before the press, because the press is what reads it.
        s.tick_input(input);
        QStringList shown;
        report_preview* preview = desk_.press(s.widget, &shown);
        // With no rows, the press must neither name a form nor leave a preview.
        if (form.isEmpty()) {
            QVERIFY(shown.isEmpty());
            QVERIFY(!preview);
            delete s.widget;
            return;
        }
        QCOMPARE(shown, QStringList{form});
        QVERIFY(preview);
        QCOMPARE(preview->form().name().toLower(), form.toLower());
        QCOMPARE(preview->form().title(), title);
        // The layout file must carry the form's name with the ending ".rpx". Case is ignored, as
        // it is for the form name above.
        QVERIFY(QFileInfo(preview->form().layout_path()).fileName().compare(form + QStringLiteral(".rpx"),
                                                                            Qt::CaseInsensitive) == 0);
        const report_layout& layout = preview->form().layout();
        const report_control* fixed = layout.control(QStringLiteral("Label109"));
        // A layout without Label109 counts as one with an empty marker, so the place screens pass
        // whether the label is missing or blank.
        QCOMPARE(fixed ? fixed->text : QString(), marker);
        // The five columns every cardex starts with, then the layout's own.
        const QStringList expected = QStringList{"daftar_num", "nameh_num", "nameh_date", "peavast"} + fields;
        // Collects the bound fields in the order of the controls, which runs from right to left on
        // the page. For "centre in" this gives daftar_num, nameh_num, nameh_date, peavast,
        // faras_name, name_gir, vahead_gir, mozoh. Controls without a data field are passed over,
        // and a swapped pair fails the comparison.
        QStringList bound;
        for (const report_control& c : layout.band(band_kind::detail)->controls)
            if (!c.data_field.isEmpty())
                bound << c.data_field.toLower();
        QCOMPARE(bound, expected);

        // Placed after the layout checks on purpose of order: without pdftotext those have already
        // run, and only the reading of the PDF is skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed: the PDF's text cannot be read here");
        // The extracted text is put into plain form once here. The marker and key searched for
        // below must go through plain too, or an Arabic yeh in them would never match.
        const QString text =
            plain(test::pdf_text(*preview->document(), QDir(dir_.path()).filePath(form + QStringLiteral(".pdf"))));
        QVERIFY2(!text.isEmpty(), qPrintable(form));
        if (!marker.isEmpty())
            QVERIFY2(text.contains(plain(marker)), qPrintable(text));
        // The PDF's text may space a name's letters apart.
        QVERIFY2(QString(text).remove(u' ').contains(plain(key).remove(u' ')), qPrintable(text));
        // Every listed row is printed through the columns of its state.
        for (int r = 0; r < rows; ++r)
            QVERIFY2(text.contains(QStringLiteral("%1-%2").arg(fields.first()).arg(101 + r)), qPrintable(text));
        // The screen has no owner but the test. The preview is left to init, which closes the
        // area's windows.
        delete s.widget;
    }

    // The header carries the date boxes as typed (the empty mask too), the
    // key's code and name of the key list's current row with their blanks
    // trimmed, and on the referral cardex the action combo's text. A single
    // key stands beside the "to" date; a code stands above its name.
    void header_carries_the_key_data()
    {
        // Only the single-key and code-and-name headers are told apart here, so one box state for
        // each screen is enough. The number after @ is the control's top in the layout's own
        // units.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("input");
        QTest::addColumn<QStringList>("texts");   // field=text@top
        // The one header with a third text: the action combo takes the place at 2100, so the key
        // moves up to 1800. The same row also covers a filled and an empty date box.
        QTest::newRow("referral place and action")
            << "kavon_cardex_arja" << false
            << QStringList{"M_NAME=امور مالي@1800", "M_list_aghdam=جهت اقدام@2100", "mdate1=1403/01/01@1800",
                           "mdate2=    /  /  @2100"};
        QTest::newRow("copy place") << "kavon_cardex_copy" << false << QStringList{"M_NAME=امور مالي@2100"};
        QTest::newRow("person") << "kavon_cardex_file" << true << QStringList{"M_NAME=احمدي@2100"};
        QTest::newRow("subject") << "kavon_cardex_mozoh" << false << QStringList{"M_NAME=امور مالي@2100"};
        // The unit's header control is called explain, where the other single-key cardexes use
        // M_NAME.
        QTest::newRow("unit") << "kavon_cardex_vahead" << true << QStringList{"explain=امور مالي@2100"};
        // The stored code is " 012 " and the expected text "012": the blanks go but the leading
        // zero stays, so the code has to be handled as text and not as a number.
        QTest::newRow("centre") << "kavon_cardex_center" << true
                                << QStringList{"CENTER_CODE=012@1800", "CENTER_NAME=مركز تهران@2100"};
        QTest::newRow("project") << "kavon_cardex_projeh" << false
                                 << QStringList{"PROJEH_CODE=7@1800", "PROJEH_NAME=پروژه سد@2100"};
        // The number comes from the list's third column and the name from its first, and both must
        // find their own control.
        QTest::newRow("contract") << "kavon_cardex_gharar" << true
                                  << QStringList{"mgharar=55@1800", "mgharar_person=رضايي علي@2100"};
        QTest::newRow("work file") << "kavon_cardex_parvandeh" << false
                                   << QStringList{"mPARVANDEH=12@1800", "mPARVANDEH_person=پرونده ساختمان@2100"};
    }

    // Reads the texts from the filled layout and not from a PDF, so it needs no outside tool and
    // compares letter by letter, without plain.
    void header_carries_the_key()
    {
        QFETCH(QString, screen);
        QFETCH(bool, input);
        QFETCH(QStringList, texts);
        fake_screen s(screen, 2);
        s.tick_input(input);
        report_preview* preview = desk_.press(s.widget);
        QVERIFY(preview);
        for (const QString& t : texts) {
            const QString field = t.section(QLatin1Char('='), 0, 0);
            // Takes all after the first "=" and cuts it at "@". "mdate2=    /  /  @2100" gives the
            // field mdate2, the value "    /  /  " with its blanks kept, and the top 2100. A value
            // may hold "=" but not "@".
            const QString value = t.section(QLatin1Char('='), 1).section(QLatin1Char('@'), 0, 0);
            const int top = t.section(QLatin1Char('@'), 1).toInt();
            const report_control* c = preview->form().layout().control(field);
            QVERIFY2(c, qPrintable(field));
            QCOMPARE(c->text, value);
            QCOMPARE(c->top, top);
        }
        delete s.widget;
    }

    // Each layout's columns stand side by side without overlapping inside
    // its print width; the detail rows take the heights of the table.
    void columns_fit_and_heights()
    {
        // Lists just the exceptions; a form not named here is expected to have a detail height of
        // 350. Keys must be in lower case, as the lookup lowers the form's name.
        const QMap<QString, int> heights = {{"kavon_cardex_vahead_rep", 315},
                                            {"kavon_cardex_vahead1_rep", 330},
                                            {"kavon_cardex_projeh_rep", 345}};
        const auto& prints = secretariat::secretariat_cardex_prints();
        // Two place screens with one layout each and seven screens with two make 2 + 7 * 2 = 16. A
        // new cardex layout changes this number and the one at the end.
        QCOMPARE(prints.size(), std::size_t(16));
        QSet<QString> names;
        for (const auto& d : prints) {
            // Names are gathered in lower case, so two entries that differ only in case collapse
            // into one and the set ends up smaller than 16.
            names.insert(d.form.toLower());
            const report_layout l = secretariat::book_print_layout(d);
            const auto& cells = l.band(band_kind::detail)->controls;
            // Cells run from right to left, so each must end at or before the left edge of the one
            // before it. If one starts at 4000, the next may start at 3000 with a width of 1000,
            // but not of 1001.
            for (std::size_t i = 1; i < cells.size(); ++i)
                QVERIFY2(cells[i].left + cells[i].width <= cells[i - 1].left, qPrintable(d.form));
            // Given the order proved by the loop, the last cell is the leftmost and the first the
            // rightmost, so these two checks keep the whole row inside the print width.
            QVERIFY(cells.back().left >= 0);
            QVERIFY(cells.front().left + cells.front().width <= l.print_width);
            QCOMPARE(l.band(band_kind::detail)->height, heights.value(d.form.toLower(), 350));
        }
        QCOMPARE(names.size(), 16);
    }
};

// The class is defined in a .cpp, so its moc output has to be included below, after the class is
// complete.
KAVON_DB_TEST_MAIN(tst_secretariat_cardex_layouts)
#include "tst_secretariat_cardex_layouts.moc"
