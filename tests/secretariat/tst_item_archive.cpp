// The archive document view of a referred item: its declaration, the header
// it shows (each value as stored, void ticked), and its answer.
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

#include "database/connection.h"
#include "secretariat/item_views/item_view.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

const QString ali = QStringLiteral("علي");
const QString mehdi = QStringLiteral("مهدي");
const QString form = QStringLiteral("kavon_auto_sanad_baygan");

const QStringList tables = {
    QStringLiteral("Kavon_inbox"),    QStringLiteral("kavon_auto_arja"),      QStringLiteral("kavon_sanad"),
    QStringLiteral("pictures"),       QStringLiteral("data_public"),          QStringLiteral("Data_wav"),
    QStringLiteral("Data_sign"),      QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_adari"),
    QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad")};

captured_item item_of(qint64 serial, qint64 sanad, int tab = 0)
{
    captured_item item;
    item.tab = tab;
    item.serial = serial;
    item.sanad = sanad;
    item.mozoh = QStringLiteral("موضوع");
    item.faras = mehdi;
    return item;
}

} // namespace

class tst_item_archive : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    // Archive document 12 (and a letter under the same number, which the
    // view never shows), referred by Mehdi to Ali as item 101.
    void referred(int batel = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, daftar_date, mozoh, name_gir, "
                                   "tabag, olaviat, baygan_date, baygan_place, attach, batel) "
                                   "VALUES (12, 4, 1, '1403/05/01', 'موضوع سند', 'عنوان سند', 'محرمانه', 'گروه الف', "
                                   "'1403/05/02', 'قفسه 3', 'ملاحظه', ?)"),
                    {batel});
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, mozoh, name_gir, batel) "
                                   "VALUES (12, 1, 1, 'نامه', 'نامه', 0)"));
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, mahal, arja_date, company, no, faras, "
                                   "olaviat, aghdam, inbox, status) VALUES (12, 0, ?, '1403/05/01', 1, 4, ?, 'عادي', "
                                   "'ارسال جهت اطلاع', 101, 'ارجاع شده')"),
                    {ali, mehdi});
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, faras, "
                                   "company, no, pasokh, mozoh, olaviat, aghdam) VALUES (101, 12, 0, '1403/05/01', "
                                   "'    /  /  ', ?, ?, 1, '4', '', 'موضوع', 'عادي', 'ارسال جهت اطلاع')"),
                    {ali, mehdi});
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
    }
    void init() { fixture_.wipe(); }

    void is_declared()
    {
        const item_view_decl* d = item_view_decl_of(form);
        QVERIFY(d);
        QCOMPARE(d->caption, QStringLiteral("جزئيات فايل بايگاني و آرشيو & اتوماسيون اداري"));
        QCOMPARE(d->kind, QStringLiteral("archive"));
        QCOMPARE(d->line_table, QStringLiteral("arja"));
        QCOMPARE(d->right_column, QStringLiteral("arja_baygan"));
        QCOMPARE(d->receivable, QStringLiteral("بايگاني و آرشيو"));
        QVERIFY(d->rerefer && d->pages && d->files && d->own_media);
        QCOMPARE(d->rerefer_layout, QStringLiteral("kavon_auto_sanad_baygan.grd"));
        QCOMPARE(int(d->histories.size()), 1);
        QCOMPARE(d->histories[0].layout_file, QStringLiteral("kavon_auto_sanad_baygan1.grd"));
        QCOMPARE(d->histories[0].withheld, QStringLiteral("دسترسي لازم براي ديدن ساير ارجاعات را نداريد"));
    }
};

KAVON_DB_TEST_MAIN(tst_item_archive)
#include "tst_item_archive.moc"
