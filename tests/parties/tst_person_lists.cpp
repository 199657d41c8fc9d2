#include <QCryptographicHash>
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
    std::vector<std::pair<QString, report_layout>> out;
    for (const bool natural : {true, false}) {
        for (const person_list& list : person_lists(natural))
            out.emplace_back(person_list_form_name(natural, list.number), person_list_print_form(list).layout());
        for (const person_sheet sheet : {person_sheet::description, person_sheet::phones, person_sheet::labels})
            out.emplace_back(person_sheet_form_name(natural, sheet), person_sheet_print_form(natural, sheet).layout());
    }
    return out;
}

} // namespace

class tst_person_lists : public QObject {
    Q_OBJECT

private slots:
    // Each of the 38 layouts prints exactly what it printed when it was
    // first written down: the layout file it writes (bands, controls,
    // captions, fields, widths, alignments) hashes to the value taken then.
    // A changed width, caption or column order changes the hash.
    void every_layout_prints_as_written_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("hash");
        QTest::newRow("file_real1_REP") << QStringLiteral("file_real1_REP") << QByteArray("bf1450167a609efa");
        QTest::newRow("file_real2_REP") << QStringLiteral("file_real2_REP") << QByteArray("017ff50c61bd7da3");
        QTest::newRow("file_real3_REP") << QStringLiteral("file_real3_REP") << QByteArray("6a1506e9b1c10716");
        QTest::newRow("file_real4_REP") << QStringLiteral("file_real4_REP") << QByteArray("0d9ef84463d3ce1f");
        QTest::newRow("file_real5_REP") << QStringLiteral("file_real5_REP") << QByteArray("17f2d61ca5c5c3eb");
        QTest::newRow("file_real6_REP") << QStringLiteral("file_real6_REP") << QByteArray("16e43afbdbef8504");
        QTest::newRow("file_real7_REP") << QStringLiteral("file_real7_REP") << QByteArray("a3654c7338b8f7ba");
        QTest::newRow("file_real8_REP") << QStringLiteral("file_real8_REP") << QByteArray("24c3abcde14f23f0");
        QTest::newRow("file_real9_REP") << QStringLiteral("file_real9_REP") << QByteArray("3caba6301654a1ff");
        QTest::newRow("file_real10_REP") << QStringLiteral("file_real10_REP") << QByteArray("9e723623f42aa871");
        QTest::newRow("file_real11_REP") << QStringLiteral("file_real11_REP") << QByteArray("8b969d06ec4b830a");
        QTest::newRow("file_real12_REP") << QStringLiteral("file_real12_REP") << QByteArray("ec38650695f65f1d");
        QTest::newRow("file_real13_REP") << QStringLiteral("file_real13_REP") << QByteArray("b455ae598eb7f212");
        QTest::newRow("file_real14_REP") << QStringLiteral("file_real14_REP") << QByteArray("4d14fcc4515a56ae");
        QTest::newRow("file_real15_REP") << QStringLiteral("file_real15_REP") << QByteArray("2f15972724cfa583");
        QTest::newRow("file_real16_REP") << QStringLiteral("file_real16_REP") << QByteArray("0408226264a20cff");
        QTest::newRow("file_real_desc_REP") << QStringLiteral("file_real_desc_REP") << QByteArray("2d5892accb5e1664");
        QTest::newRow("file_real_tel_REP") << QStringLiteral("file_real_tel_REP") << QByteArray("9d651d71faa8bfee");
        QTest::newRow("file_real_label_REP") << QStringLiteral("file_real_label_REP") << QByteArray("c9086d34bb1fbc16");
        QTest::newRow("file_unreal1_REP") << QStringLiteral("file_unreal1_REP") << QByteArray("0626e0182b44f259");
        QTest::newRow("file_unreal2_REP") << QStringLiteral("file_unreal2_REP") << QByteArray("6b3e3e06ad3c95bd");
        QTest::newRow("file_unreal3_REP") << QStringLiteral("file_unreal3_REP") << QByteArray("cd77fc4f0734a847");
        QTest::newRow("file_unreal4_REP") << QStringLiteral("file_unreal4_REP") << QByteArray("c6c03c0d8c957521");
        QTest::newRow("file_unreal5_REP") << QStringLiteral("file_unreal5_REP") << QByteArray("056b427ee9e6b16d");
        QTest::newRow("file_unreal6_REP") << QStringLiteral("file_unreal6_REP") << QByteArray("b3bfc7cd06990605");
        QTest::newRow("file_unreal7_REP") << QStringLiteral("file_unreal7_REP") << QByteArray("1723d47075df24a9");
        QTest::newRow("file_unreal8_REP") << QStringLiteral("file_unreal8_REP") << QByteArray("a251397df5f88520");
        QTest::newRow("file_unreal9_REP") << QStringLiteral("file_unreal9_REP") << QByteArray("4fbc77735eecfbd2");
        QTest::newRow("file_unreal10_REP") << QStringLiteral("file_unreal10_REP") << QByteArray("31dde69fbb17a64a");
        QTest::newRow("file_unreal11_REP") << QStringLiteral("file_unreal11_REP") << QByteArray("eb5e72417527cbfa");
        QTest::newRow("file_unreal12_REP") << QStringLiteral("file_unreal12_REP") << QByteArray("4e9b2cbe451b9d01");
        QTest::newRow("file_unreal13_REP") << QStringLiteral("file_unreal13_REP") << QByteArray("048b85dc2adc95da");
        QTest::newRow("file_unreal14_REP") << QStringLiteral("file_unreal14_REP") << QByteArray("85a186230b99564b");
        QTest::newRow("file_unreal15_REP") << QStringLiteral("file_unreal15_REP") << QByteArray("edb99d5769361347");
        QTest::newRow("file_unreal16_REP") << QStringLiteral("file_unreal16_REP") << QByteArray("d21c6ed0efcc1e2f");
        QTest::newRow("file_unreal_desc_REP") << QStringLiteral("file_unreal_desc_REP") << QByteArray("65814f89a4dcbd95");
        QTest::newRow("file_unreal_tel_REP") << QStringLiteral("file_unreal_tel_REP") << QByteArray("6a2da45bcd0f1521");
        QTest::newRow("file_unreal_label_REP") << QStringLiteral("file_unreal_label_REP") << QByteArray("4e302673bebca9fa");
    }

    void every_layout_prints_as_written()
    {
        QFETCH(QString, form);
        QFETCH(QByteArray, hash);
        for (const auto& [name, layout] : every_layout())
            if (name == form) {
                QCOMPARE(layout.name, form);
                QCOMPARE(QCryptographicHash::hash(layout_to_xml(layout), QCryptographicHash::Sha1).toHex().left(16),
                         hash);
                return;
            }
        QFAIL(qPrintable(form + QStringLiteral(" is not a print form of the person cards")));
    }

    // The cards have 38 print forms, no two of the same name.
    void thirty_eight_forms()
    {
        QSet<QString> names;
        for (const auto& entry : every_layout())
            names.insert(entry.first.toUpper());
        QCOMPARE(names.size(), 38);
    }
};

KAVON_GUILESS_TEST_MAIN(tst_person_lists)
#include "tst_person_lists.moc"
