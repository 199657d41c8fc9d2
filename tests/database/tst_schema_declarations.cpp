// The year-database declarations themselves: the whole layout, its edge
// cases, and the rules every engine's DDL relies on.
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "database/dialect.h"
#include "database/schema.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_schema_declarations : public QObject {
    Q_OBJECT

private slots:
    void whole_layout();
    void company_column();
    void indexes_name_declared_columns();
    void physical_index_names_are_unique();
    void defaults_fit_their_columns();
    void spot_columns_data();
    void spot_columns();
    void column_counts_data();
    void column_counts();
    void pay_sheet_copy_has_no_defaults();
};

void tst_schema_declarations::whole_layout()
{
    const schema& s = schema::year();
    int columns = 0, indexes = 0;
    QStringList unique;
    for (const table_def& t : s.tables()) {
        columns += int(t.columns.size());
        for (const index_def& i : t.indexes)
            if (i.unique)
                unique << t.name + u'.' + i.columns.join(u',');
            else
                ++indexes;
        QVERIFY2(!t.columns.empty(), qPrintable(t.name));
    }
    QCOMPARE(int(s.tables().size()), 344);   // the spans the period runs mark
    QCOMPARE(columns, 5350);
    QCOMPARE(indexes, 600);   // the voucher lines' index of the payments' and deposits' lines with their vouchers and amounts; the asset cards' narrow index of the searched columns beside the label, which the asset books walk for a value few cards hold; the company, person and final-flag indexes of the invoices, stock documents and treasury documents, which a person's final-document check reads alone; the letters' receiver code index serving a kind's letters of the code in register order as well; the company-and-column indexes of the person columns a change of a person's code rewrites in the invoices (seller, four agents, the buyer's and the agent's credit places), the treasury documents (transfer side), the customer requests (seller) and the persons (seller); the company, person and approval index of the goods requests and the purchase requests' two (the person's and the approver's), which a person's final-document check reads alone; the letters' sender and receiver code indexes, the goods requests' approver index and the company-and-person indexes of the treasury lines, accounts, customer requests, day book and calls, which a person's final-document check and code change look up; the stocktake count's company-and-label index; the depreciation rows' company, label, account and place index; the activity statements' twelve: the voucher lines' company-and-centre, company-and-project and company-and-detail-account lines indexes, the treasury documents' company-centre, company-project and company-person date indexes, the stock lines' company-kind-centre and company-kind-project indexes, the invoice lines' company-centre and company-project date indexes and the asset cards' company-centre and company-project item indexes; the asset cards' company-and-centre, company-and-project and company-and-warehouse indexes; the voucher lines' company-and-accounts index; the film registers' ten name contains-search indexes and the film entries' festival-and-film and festival-and-code indexes; the day book's company, kind and day index and its company, date and time index, the calls' company, date and time index and the phones' company and number index; the film contracts' director index; the asset history's label-number index; the contracts' kind-and-date index and their running-kind-and-serial index and their schedule's serial-date-and-amount index; the contract lines' item index that holds their contracts and prices; the contracts' kind-and-serial index and their company-and-subject index; the treasury documents' kind-and-serial index and their cheque states' document-and-cheque index; the stock documents' change-history index; the contracts' unique serial and number, their quoting places' and child tables' company indexes and the settings row's; the vouchers' tracking-number index and the pages' document index; the letter books' six look-up indexes (sender code, reference and follow-up numbers and dates, archive date) and their letter-number and remarks contains-search indexes, the cardex reports' eight letter look-up indexes and the two place indexes of the referral and copy lines, the referral lines' letter-and-line index, the letters' two period indexes (a kind's dates, the company's last registration date; no finalise flag is a key), the receipt lists' finalised-letters index, the action log's day-and-user index, the cartable's two look-up indexes, its received, answered and sent lists' three, the pick lists' five, the letter-number and the letter-subject index included; the cartable's document index and the workflow documents' sender indexes too; the fax and e-mail registers' subject indexes, the per-file answers' index and the archive title index; the letter-quote index of each of the five places that quote a letter and the contracts' number contains-search index and company dates index and company parties index; the automation referral lines' recipient and sender indexes; the issued numbers' scope index; the sales documents' company, kind and invoice-number index; the invoice lines' company, date and line index a centre's or a project's statement walks and their company, serial and goods index its goods per item are summed from; the letters' receiver code index serving a kind's letters of the code in register order as well; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; the company, person and final-flag indexes of the invoices, stock documents and treasury documents, the company, person and approval index of the goods requests and the purchase requests' two (the person's and the approver's), which a person's final-document check reads alone; the asset cards' fifteen indexes of a searched column that few cards may hold (the asset books); ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; the company, person and final-flag indexes of the invoices, stock documents and treasury documents, the company, person and approval index of the goods requests and the purchase requests' two (the person's and the approver's), which a person's final-document check reads alone; the company, person and final-flag indexes of the invoices, stock documents and treasury documents, which a person's final-document check reads alone; the company-and-column indexes of the person columns a change of a person's code rewrites in the invoices (seller, four agents, the buyer's and the agent's credit places), the treasury documents (transfer side), the customer requests (seller) and the persons (seller)
    // Numbered keys that the program keeps unique are guarded by the engine
    // too, and so is the one settings row of a company.
    QCOMPARE(unique, (QStringList{QStringLiteral("company.serial"), QStringLiteral("kavon_sanad.company,no_sanad,daftar_num"),
                                  QStringLiteral("kavon_file.company,serial"),
                                  QStringLiteral("Kavon_setup.company"), QStringLiteral("kavon_auto_car.company,serial"),
                                  QStringLiteral("kavon_auto_payam.company,serial"), QStringLiteral("kavon_auto_fax.company,serial"),
                                  QStringLiteral("kavon_auto_email.company,serial"), QStringLiteral("kavon_velmora.company,serial"), QStringLiteral("file_person.company,serial"),
                                  QStringLiteral("File_setup.company"), QStringLiteral("center_setup.company"),
                                  QStringLiteral("projeh_setup.company"), QStringLiteral("amval_sanad.company,label"),
                                  QStringLiteral("amval_asset_sums.company,date,moein"),
                                  QStringLiteral("amval_asset_line_sums.company,date,center,projeh,moein,moein_asset,taf_asset,sold,scrapped"),
                                  QStringLiteral("period_run_spans.company,table_name,kind_key,flag"),
                                  QStringLiteral("amval_machine.company,serial"), QStringLiteral("amval_tamir.company,serial"),
                                  QStringLiteral("amval_setup.company"), QStringLiteral("gharar_sanad.company,serial"),
                                  QStringLiteral("gharar_sanad.company,number"), QStringLiteral("gharar_setup.company"),
                                  QStringLiteral("hasab_sanad.company,serial"), QStringLiteral("hasab_setup.company"), QStringLiteral("nagad_setup.company"),
                                  QStringLiteral("stock_part.company,number"),
                                  QStringLiteral("stock_stock.company,serial"), QStringLiteral("stock_setup.company"),
                                  QStringLiteral("stock_request.company,serial"), QStringLiteral("kharid_request.company,serial"),
                                  QStringLiteral("sale_setup.company"), QStringLiteral("kharid_setup.company"),
                                  QStringLiteral("person_setup.company"), QStringLiteral("gharar_film_film.company,serial"),
                                  QStringLiteral("gharar_film_tahvil.company,serial"),
                                  QStringLiteral("gharar_film_arshive.company,serial"),
                                  QStringLiteral("gharar_film_ayad_out.company,serial"),
                                  QStringLiteral("gharar_film_ayad_out_hozor.company,serial"),
                                  QStringLiteral("gharar_film_ayad_in.company,serial"),
                                  QStringLiteral("gharar_film_ayad_in_hozor.company,serial")}));
}

void tst_schema_declarations::company_column()
{
    // Every table but four keeps its rows per company.
    QStringList without;
    for (const table_def& t : schema::year().tables())
        if (!t.column(QStringLiteral("company")))
            without << t.name;
    without.sort();
    QCOMPARE(without, (QStringList{QStringLiteral("company"), QStringLiteral("help_system"), QStringLiteral("layout_stamp"),
                              QStringLiteral("main_setup")}));
}

void tst_schema_declarations::indexes_name_declared_columns()
{
    for (const table_def& t : schema::year().tables()) {
        QSet<QString> names;
        for (const index_def& i : t.indexes) {
            QVERIFY2(!names.contains(i.name.toLower()), qPrintable(t.name + u'.' + i.name));
            names.insert(i.name.toLower());
            QVERIFY(!i.columns.isEmpty());
            for (const QString& c : i.columns)
                QVERIFY2(t.column(c), qPrintable(t.name + u'.' + i.name + u'(' + c + u')'));
        }
    }
}

void tst_schema_declarations::physical_index_names_are_unique()
{
    // Index names are per table in the layouts but global in both engines,
    // and PostgreSQL cuts identifiers at 63 bytes.
    QSet<QString> seen;
    for (const table_def& t : schema::year().tables())
        for (const index_def& i : t.indexes) {
            const QString physical = dialect::index_name(t.name, i.name);
            QVERIFY2(!seen.contains(physical), qPrintable(physical));
            seen.insert(physical);
        }
    QCOMPARE(seen.size(), 641);
}

void tst_schema_declarations::defaults_fit_their_columns()
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    for (const table_def& t : schema::year().tables())
        for (const column_def& c : t.columns) {
            if (!c.has_default)
                continue;
            const QString where = t.name + u'.' + c.name + QStringLiteral(" default ") + c.default_sql;
            if (c.type.is_integer() || c.type.kind == column_type::base::numeric
                || c.type.kind == column_type::base::money) {
                QVERIFY2(number.match(c.default_sql).hasMatch(), qPrintable(where));
                continue;
            }
            QVERIFY2(c.default_sql.size() >= 2 && c.default_sql.startsWith(u'\'') && c.default_sql.endsWith(u'\''),
                     qPrintable(where));
            if (c.type.is_text() && c.type.width > 0)
                QVERIFY2(c.default_sql.size() - 2 <= c.type.width, qPrintable(where));
        }
}

void tst_schema_declarations::spot_columns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("position");   // 1-based
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("default_sql");   // "-" for none
    QTest::addColumn<bool>("not_null");

    QTest::newRow("stock_part.name seventh") << "stock_part" << "name" << 7 << "varchar(100)" << "''" << true;
    QTest::newRow("stock_part.name1 eighth") << "stock_part" << "name1" << 8 << "varchar(40)" << "''" << true;
    QTest::newRow("tittle_report keeps radif") << "tittle_report" << "radif" << 6 << "int" << "0" << false;
    QTest::newRow("mail log of its own layout") << "mail_carbar_control" << "body" << 5 << "varchar(max)" << "-" << false;
    QTest::newRow("voucher lines: no_kharid_forosh nullable") << "hasab_sanad_radif" << "no_kharid_forosh" << 29 << "int" << "0" << false;
    QTest::newRow("daily lines: no_kharid_forosh last, not null") << "hasab_sanad_daily_radif" << "no_kharid_forosh" << 31 << "int" << "0" << true;
    QTest::newRow("monthly lines: no_kharid_forosh last, not null") << "hasab_sanad_month_radif" << "no_kharid_forosh" << 31 << "int" << "0" << true;
    QTest::newRow("empty-text default of a bigint stands as 0") << "hasab_sanad_radif" << "quantity_change" << 30 << "bigint" << "0" << false;
    QTest::newRow("blanks as wide as the column") << "hasab_hasab" << "number4" << 6 << "varchar(10)" << "'          '" << true;
    QTest::newRow("one blank") << "hasab_hasab" << "number1" << 3 << "varchar(1)" << "' '" << true;
    QTest::newRow("number default of a text column is text") << "gharar_collection" << "gharar" << 3 << "varchar(50)" << "'0'" << false;
    QTest::newRow("file_person.family widened") << "file_person" << "family" << 4 << "varchar(100)" << "''" << true;
    QTest::newRow("file_shakhes.shakhes widened") << "file_shakhes" << "shakhes" << 2 << "varchar(25)" << "''" << true;
    QTest::newRow("meter10 keeps the old text") << "tolid_cloth_boresh_cloth" << "meter10" << 5 << "varchar(20)" << "''" << true;
    QTest::newRow("meter numeric at the end") << "tolid_cloth_boresh_cloth" << "meter" << 10 << "numeric(12,5)" << "0" << true;
    QTest::newRow("sale_book.sum_amount without default") << "sale_book" << "sum_amount" << 30 << "bigint" << "-" << true;
    QTest::newRow("num_hokm text without default") << "person_ahkam" << "num_hokm" << 3 << "varchar(50)" << "-" << true;
    QTest::newRow("delete_arja default 1") << "Kavon_setup" << "delete_arja" << 14 << "tinyint" << "1" << false;
    QTest::newRow("zoom default 25") << "carbar" << "zarib_resize" << 18 << "int" << "25" << false;
    QTest::newRow("radif1 beside radif") << "gharar_sanad_pardakhat" << "radif1" << 8 << "tinyint" << "0" << false;
    QTest::newRow("film festival entry: jashn_code last") << "gharar_film_ayad_in_hozor" << "jashn_code" << 52 << "bigint" << "0" << true;
    QTest::newRow("money of foreign-currency lines") << "hasab_sanad_radif" << "dollar" << 13 << "money" << "0" << true;
    QTest::newRow("blank date mask") << "hasab_sanad" << "date_ataf" << 9 << "char(10)" << "'    /  /  '" << false;
    // Passwords are stored as argon2id hashes (at most 127 characters) and
    // outside-account passwords sealed with the installation's key.
    QTest::newRow("user password holds a hash") << "carbar" << "pass_word" << 5 << "varchar(128)" << "-" << false;
    QTest::newRow("report rights carry the user's hash") << "carbar_report" << "pass_word" << 4 << "varchar(128)" << "-" << false;
    QTest::newRow("user mail password sealed") << "carbar" << "mail_pass_word" << 21 << "varchar(600)" << "''" << true;
    QTest::newRow("mail settings password sealed") << "mail_setup" << "pass_word" << 3 << "varchar(600)" << "''" << true;
    QTest::newRow("fax settings password sealed") << "fax_setup" << "pass_word" << 3 << "varchar(600)" << "''" << true;
    QTest::newRow("sms panel password sealed") << "sms_setup" << "password4" << 12 << "varchar(600)" << "''" << true;
}

void tst_schema_declarations::spot_columns()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, position);
    QFETCH(QString, type);
    QFETCH(QString, default_sql);
    QFETCH(bool, not_null);

    const table_def& t = schema::year().table(table);
    QCOMPARE(t.column_index(column) + 1, position);
    const column_def& c = *t.column(column);
    QCOMPARE(c.name, column);
    QCOMPARE(c.type, column_type::parse(type));
    QCOMPARE(c.has_default ? c.default_sql : QStringLiteral("-"), default_sql);
    QCOMPARE(c.not_null, not_null);
}

void tst_schema_declarations::column_counts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("indexes");   // "name(col,...)"

    QTest::newRow("gharar_sanad") << "gharar_sanad" << 59
                                << QStringList{"serial(serial)", "number(number)", "date(date)",
                                               "quoted_letter(kavon,no_kavon,company)",
                                               "company_serial(company,serial)", "company_number(company,number)",
                                               "company_date(company,date)", "company_kind_serial(company,no,serial)",
                                               "company_kind_date(company,no,date)",
                                               "company_person(company,person)",
                                               "company_situation_kind_serial(company,situation,no,serial)",
                                               "company_subject(company,mozoh,date,money)", "number_search(number)",
                                               "company_cargardan(company,cargardan)"};
    QTest::newRow("tittle_report") << "tittle_report" << 6 << QStringList{};
    QTest::newRow("mail_carbar_control") << "mail_carbar_control" << 11 << QStringList{};
    QTest::newRow("festival entries abroad") << "gharar_film_ayad_out_hozor" << 41 << QStringList{"serial(serial)", "jashn_search(jashn)", "company_serial(company,serial)"};
    QTest::newRow("cutting cloth lines") << "tolid_cloth_boresh_cloth" << 10 << QStringList{"serial(serial)"};
    QTest::newRow("activity log with index") << "kavon_carbar_control" << 6
                                             << QStringList{"datetime(datetime)", "company_day_user(company,datetime,serial)"};
    QTest::newRow("activity log without index") << "anbar_carbar_control" << 6 << QStringList{};
    QTest::newRow("asset history index") << "amval_sanad_save" << 6 << QStringList{"no_sanad(no_sanad)", "company_kind_document(company,no_sanad,sanad,datetime)"};
    QTest::newRow("history index named sanad on no_sanad") << "stock_sanad_save" << 6
                                                           << QStringList{"sanad(no_sanad)", "company_kind_document(company,no_sanad,sanad,datetime)"};
    QTest::newRow("daily vouchers like vouchers") << "hasab_sanad_daily" << 19 << QStringList{"date(date)", "sherkat(company)", "Serial(serial)"};
    QTest::newRow("index serial on person") << "tolid_cloth_boreshcar" << 6 << QStringList{"serial(person)"};
    QTest::newRow("signatures: two-column index") << "Data_sign" << 11 << QStringList{"sanad(sanad,no_sanad)", "radif(radif)"};
    QTest::newRow("pay sheet copy") << "person_HOGOG_payman" << 150 << QStringList{};
}

void tst_schema_declarations::column_counts()
{
    QFETCH(QString, table);
    QFETCH(int, columns);
    QFETCH(QStringList, indexes);
    const table_def& t = schema::year().table(table);
    QCOMPARE(int(t.columns.size()), columns);
    QStringList have;
    for (const index_def& i : t.indexes)
        have << i.name + u'(' + i.columns.join(u',') + u')';
    QCOMPARE(have, indexes);
}

void tst_schema_declarations::pay_sheet_copy_has_no_defaults()
{
    // The copy takes the pay sheet's columns up to sum_add_work_bimeh_mashmol
    // with their types and nullability but without defaults; the columns
    // added after it have their own.
    const table_def& copy = schema::year().table(QStringLiteral("person_HOGOG_payman"));
    const table_def& sheet = schema::year().table(QStringLiteral("person_hogog"));
    QCOMPARE(sheet.column_index(QStringLiteral("sum_add_work_bimeh_mashmol")), 136);
    for (int i = 0; i < 137; ++i) {
        const column_def& c = copy.columns[size_t(i)];
        const column_def& s = sheet.columns[size_t(i)];
        QCOMPARE(c.name, s.name);
        QCOMPARE(c.type, s.type);
        QCOMPARE(c.not_null, s.not_null);
        QVERIFY2(!c.has_default, qPrintable(c.name));
    }
    for (size_t i = 137; i < copy.columns.size(); ++i)
        QVERIFY2(copy.columns[i].has_default, qPrintable(copy.columns[i].name));
    QCOMPARE(copy.column(QStringLiteral("tavafog_menus2"))->type, column_type::parse(QStringLiteral("bigint")));
    QCOMPARE(sheet.column(QStringLiteral("tavafog_menus2"))->type, column_type::parse(QStringLiteral("varchar(10)")));
}

KAVON_GUILESS_TEST_MAIN(tst_schema_declarations)
#include "tst_schema_declarations.moc"
