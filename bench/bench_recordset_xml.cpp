// A 100,000-row, 20-column grid written as a persisted record set and read
// back: megabytes per second written and read back, and the read-back's
// time as a ratio to a plain XML stream pass over the same file that takes
// every element and attribute value. Run by hand:
//   build/bench/bench_recordset_xml [rows=100000]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>

#include "services/files/recordset_xml.h"

using namespace kavon;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    std::vector<recordset_field> fields;
    for (int c = 0; c < 20; ++c)
        fields.push_back({QStringLiteral("col%1").arg(c), c % 4 == 0 ? field_type::integer : field_type::text, 50});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.xml"));

    QElapsedTimer t;
    qint64 write_ns = 0;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        recordset_writer w(f, fields);
        QVariantList row(20);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 20; ++c)
                row[c] = c % 4 == 0 ? QVariant(r * 20 + c)
                                    : QVariant(QStringLiteral("متن نمونه %1 / %2").arg(r).arg(c));
            t.start();
            w.write_row(row);
            write_ns += t.nsecsElapsed();
        }
        t.start();
        if (!w.finish())
            return 1;
        write_ns += t.nsecsElapsed();
    }
    // Only the writer's own time counts; making the sample values does not.
    const double write_s = write_ns / 1e9;
    const double mb = QFile(path).size() / 1e6;

    // Each pass three times, the best kept: the file is then in the page
    // cache for both alike.
    double read_s = 1e9, plain_s = 1e9;
    for (int round = 0; round < 3; ++round) {
        t.start();
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        qint64 seen = 0;
        const recordset_read_result r = read_recordset(in, {}, [&](const QVariantList&) { ++seen; return true; });
        read_s = std::min(read_s, t.nsecsElapsed() / 1e9);
        if (!r.ok() || seen != rows) {
            std::printf("read failed: %s\n", qPrintable(r.error));
            return 1;
        }
        t.start();
        QFile plain(path);
        plain.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&plain);
        qint64 values = 0;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement)
                for (const QXmlStreamAttribute& a : xml.attributes())
                    values += a.value().toString().size();
        plain_s = std::min(plain_s, t.nsecsElapsed() / 1e9);
        if (xml.hasError() || values == 0) {
            std::printf("plain pass failed: %s\n", qPrintable(xml.errorString()));
            return 1;
        }
    }
    const double write_rate = mb / write_s, ratio = read_s / plain_s;
    std::printf("file: %.1f MB for %d rows; read back at %.0f MB/s, plain pass %.0f MB/s\n", mb, rows, mb / read_s,
                mb / plain_s);
    std::printf("record set XML write: %.0f MB/s, goal >= 50 MB/s: %s\n", write_rate, write_rate >= 50 ? "met" : "missed");
    const double read_rate = mb / read_s;
    std::printf("record set XML read-back: %.0f MB/s, goal >= 50 MB/s: %s\n", read_rate, read_rate >= 50 ? "met" : "missed");
    std::printf("record set XML read-back to a plain stream pass: %.2f x, goal <= 1.2 x: %s\n", ratio,
                ratio <= 1.2 ? "met" : "missed");
    return 0;
}
