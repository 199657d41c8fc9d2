#include <QBuffer>
#include <QtTest>

#include "services/files/recordset_xml.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

std::vector<recordset_field> sample_fields()
{
    return {{QStringLiteral("serial"), field_type::integer, 0, 0, 0, false},
            {QStringLiteral("name"), field_type::text, 50},
            {QStringLiteral("amount"), field_type::number, 0, 18, 2},
            {QStringLiteral("done"), field_type::boolean},
            {QStringLiteral("picture"), field_type::binary},
            {QStringLiteral("سال مالي"), field_type::text, 4}};
}

QByteArray write(const std::vector<recordset_field>& fields, const std::vector<QVariantList>& rows,
                 const QByteArray& generation = {})
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    recordset_writer w(buf, fields, generation);
    for (const QVariantList& r : rows)
        w.write_row(r);
    w.finish();
    return buf.data();
}

recordset_read_result read(const QByteArray& bytes, const QStringList& accepted = {})
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    return read_recordset(buf, accepted);
}

} // namespace

class tst_files_recordset_xml : public QObject {
    Q_OBJECT
private slots:
    // Values of every kind come back as written: apostrophes, line breaks,
    // Persian text, exact decimals, nulls (absent attributes) and bytes.
    void round_trip()
    {
        const std::vector<QVariantList> rows{
            {7, QStringLiteral("O'Neil & \"sons\"\nline two"), QStringLiteral("52308.61"), true,
             QByteArray("\x00\x01\xff", 3), QStringLiteral("1404")},
            {8, QVariant(), QStringLiteral("-0.50"), false, QVariant(), QStringLiteral("شرکت")},
        };
        const recordset_read_result r = read(write(sample_fields(), rows));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(int(r.fields.size()), 6);
        QCOMPARE(r.fields[5].name, QStringLiteral("سال مالي"));
        QCOMPARE(r.fields[1].max_length, 50);
        QCOMPARE(r.fields[2].type, field_type::number);
        QCOMPARE(r.fields[2].scale, 2);
        QVERIFY(!r.fields[0].nullable);
        QCOMPARE(int(r.rows.size()), 2);
        QCOMPARE(r.rows[0][0].toLongLong(), 7);
        QCOMPARE(r.rows[0][1].toString(), rows[0][1].toString());
        QCOMPARE(r.rows[0][2].toString(), QStringLiteral("52308.61"));
        QCOMPARE(r.rows[0][3].toBool(), true);
        QCOMPARE(r.rows[0][4].toByteArray(), QByteArray("\x00\x01\xff", 3));
        QVERIFY(!r.rows[1][1].isValid());
        QCOMPARE(r.rows[1][5].toString(), QStringLiteral("شرکت"));
    }

    // The schema and rows keep the shape peers read.
    void file_shape()
    {
        const QByteArray bytes = write({{QStringLiteral("serial"), field_type::integer}}, {{5}});
        QVERIFY(bytes.startsWith("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'"));
        QVERIFY(bytes.contains("<s:AttributeType name='serial' rs:number='1' rs:nullable='true' rs:writeunknown='true'>"));
        QVERIFY(bytes.contains("<s:datatype dt:type='int'/>"));
        QVERIFY(bytes.contains("<rs:data>\n\t<z:row serial='5'/>\n</rs:data>"));
    }

    // A file of a set carries the set's generation in a comment at its head,
    // which a reader of the format passes over: the file reads as one
    // without it, a peer's file (none) gives none back, and the columns and
    // rows stand as they do without it.
    void set_generation()
    {
        const std::vector<QVariantList> rows{{1, QStringLiteral("a")}, {2, QVariant()}};
        const QByteArray plain = write(sample_fields(), rows);
        const QByteArray marked = write(sample_fields(), rows, "0a1b2c3d4e5f60718293a4b5c6d7e8f9");
        QVERIFY(marked.startsWith("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'"));
        QCOMPARE(QByteArray(marked).replace("<!-- set 0a1b2c3d4e5f60718293a4b5c6d7e8f9 -->\n", ""), plain);
        const recordset_read_result a = read(plain), b = read(marked);
        QVERIFY2(b.ok(), qPrintable(b.error));
        QCOMPARE(b.fields.size(), a.fields.size());
        QCOMPARE(b.rows, a.rows);
        QBuffer in;
        in.setData(marked);
        in.open(QIODevice::ReadOnly);
        QCOMPARE(recordset_generation(in), QByteArray("0a1b2c3d4e5f60718293a4b5c6d7e8f9"));
        in.close();
        in.setData(plain);
        in.open(QIODevice::ReadOnly);
        QVERIFY(recordset_generation(in).isEmpty());
    }

    // Names map onto the declared columns without regard to case; a name the
    // caller does not accept refuses the whole file.
    void accepted_names()
    {
        const QByteArray bytes = write(sample_fields(), {{1, QStringLiteral("a")}});
        const QStringList ok{QStringLiteral("SERIAL"), QStringLiteral("Name"), QStringLiteral("amount"),
                             QStringLiteral("done"), QStringLiteral("picture"), QStringLiteral("سال مالي")};
        const recordset_read_result r = read(bytes, ok);
        QVERIFY(r.ok());
        QCOMPARE(r.fields[0].name, QStringLiteral("SERIAL"));
        const recordset_read_result refused = read(bytes, {QStringLiteral("serial")});
        QVERIFY(!refused.ok());
        QVERIFY(refused.rows.empty());
    }

    void refused_files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = write({{QStringLiteral("a"), field_type::text}}, {{QStringLiteral("x")}});
        QTest::newRow("truncated") << good.left(good.size() - 20);
        QTest::newRow("entity declaration")
            << QByteArray("<!DOCTYPE xml [<!ENTITY e 'boom'>]>") + good;
        QTest::newRow("row attribute not in schema")
            << QByteArray(good).replace("<z:row a='x'/>", "<z:row a='x' b='y'/>");
        QTest::newRow("not xml") << QByteArray("serial,name\n1,a\n");
    }

    void refused_files()
    {
        QFETCH(QByteArray, bytes);
        const recordset_read_result r = read(bytes);
        QVERIFY(!r.ok());
        QVERIFY(r.rows.empty());
    }

    // A damaged file is refused in the user's words, saying on which line
    // it is damaged; nothing of the parser's own English account shows.
    void damaged_file_says_where_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("damage");   // where the damage begins
        const QByteArray good = write({{QStringLiteral("a"), field_type::text}}, {{QStringLiteral("x")}, {QStringLiteral("y")}});
        QTest::newRow("stray sign in a row") << QByteArray(good).replace("a='y'/>", "a='y' &/>") << QByteArray("a='y' &/>");
        QTest::newRow("closing tag missing") << QByteArray(good).replace("</rs:data>", "</rs:dat>")
                                             << QByteArray("</rs:dat>");
        QTest::newRow("not xml") << QByteArray("serial,name\n1,a\n") << QByteArray("serial");
    }
    void damaged_file_says_where()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, damage);
        const recordset_read_result r = read(bytes);
        QVERIFY(!r.ok());
        QVERIFY(r.rows.empty());
        const int line = int(bytes.left(bytes.indexOf(damage)).count('\n')) + 1;
        QVERIFY2(r.error.startsWith(QStringLiteral("فايل در سطر %1 ستون ").arg(line)), qPrintable(r.error));
        QVERIFY2(r.error.endsWith(QStringLiteral(" آسيب ديده است")), qPrintable(r.error));
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        QVERIFY2(!r.error.contains(latin), qPrintable(r.error));
    }

    // Rows can be taken one by one, and the read stops when asked to.
    void streaming_rows()
    {
        std::vector<QVariantList> rows;
        for (int i = 0; i < 10; ++i)
            rows.push_back({i});
        QBuffer buf;
        buf.setData(write({{QStringLiteral("n"), field_type::integer}}, rows));
        buf.open(QIODevice::ReadOnly);
        int seen = 0;
        const recordset_read_result r = read_recordset(buf, {}, [&](const QVariantList& row) {
            return row[0].toInt() == seen++ && seen < 4;
        });
        QVERIFY(r.ok());
        QCOMPARE(seen, 4);
        QVERIFY(r.rows.empty());
    }

    // The rows counted before a read, for a progress bar, are the rows a
    // read finds: none, a few, and many over several megabytes, whose row
    // elements also fall across the counter's reads; a value holding a
    // row element's text is not counted.
    void counted_rows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0;
        QTest::newRow("a few") << 3;
        QTest::newRow("many megabytes") << 120000;
    }
    void counted_rows()
    {
        QFETCH(int, rows);
        std::vector<QVariantList> values;
        for (int i = 0; i < rows; ++i)
            values.push_back({i, QStringLiteral("<z:row %1/>").arg(i)});
        QBuffer buf;
        buf.setData(write({{QStringLiteral("n"), field_type::integer}, {QStringLiteral("text"), field_type::text}}, values));
        if (rows > 1000)
            QVERIFY(buf.data().size() > 3 << 20);
        buf.open(QIODevice::ReadOnly);
        QCOMPARE(count_recordset_rows(buf), qint64(rows));
        buf.seek(0);
        QCOMPARE(read_recordset(buf).rows.size(), size_t(rows));
    }
};

KAVON_GUILESS_TEST_MAIN(tst_files_recordset_xml)
#include "tst_files_recordset_xml.moc"
