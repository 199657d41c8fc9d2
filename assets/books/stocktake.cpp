/*
 * Reads label files, looks labels up among the company's cards, and loads and saves the stocktake
 * count. The lookups all go through `cards_of`, which counts the cards holding a label; exactly
 * one makes the label found. Loading looks the stored labels up afresh, and saving repeats the
 * lookup on the connection that writes, so an earlier result shown on screen does not decide what
 * is stored.
 */
#include "assets/books/stocktake.h"

#include <QHash>
#include <QStringDecoder>

#include "assets/asset_setup.h"
#include "database/store/declared_query.h"
#include "database/store/replace_rows.h"
#include "database/store/settings_row.h"
#include "services/files/code_page.h"

namespace kavon::assets {

namespace {

const QString cards_table = QStringLiteral("amval_sanad");
const QString count_table = QStringLiteral("amval_gardan");
// Labels asked for in one statement.
constexpr int labels_per_statement = 500;

QString decoded(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // Stateless decoding counts a sequence cut off at the end of the file as an error, where it
    // would otherwise wait for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    // One invalid sequence sends the whole file through the code page. It gets the original bytes,
    // as the three removed above are ordinary characters there.
    return from_cp1256(bytes);
}

// The items of one line.
void split_line(const QString& line, QStringList& out)
{
    // The line `12,"a,b",` gives three items: `12`, `a,b` and an empty one. The quote state starts
    // anew with each line, so an unclosed quote swallows commas only to the end of its own line.
    QString item;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            // A doubled quote inside quotes stands for one.
            if (quoted && i + 1 < line.size() && line.at(i + 1) == u'"') {
                item += c;
                // Steps over the second quote, which would otherwise close the quoted part.
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == u',' && !quoted) {
            out << item.trimmed();
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item has no comma after it. This also makes an empty line yield one empty item.
    out << item.trimmed();
}

// label -> (how many cards hold it, the name of the first) for the labels,
// read on `conn`.
QHash<QString, std::pair<int, QString>> cards_of(connection& conn, short company, const QStringList& labels)
{
    QHash<QString, std::pair<int, QString>> out;
    QStringList distinct;
    for (const QString& l : labels)
        if (!l.isEmpty() && !out.contains(l)) {
            // Every label asked for starts at zero cards, so one that no row answers stays in the
            // map as not found. The map serves as the test for duplicates too.
            out.insert(l, {0, QString()});
            distinct << l;
        }
    for (qsizetype first = 0; first < distinct.size(); first += labels_per_statement) {
        QVariantList part;
        for (qsizetype i = first; i < std::min(distinct.size(), first + labels_per_statement); ++i)
            part << distinct.at(i);
        store::declared_query q(conn, cards_table);
        q.select({QStringLiteral("label"), QStringLiteral("label_name")})
            .equal(QStringLiteral("company"), company)
            .in_list(QStringLiteral("label"), part);
        const routines::record_set rows = q.rows();
        for (const QVariantList& r : rows.rows()) {
            auto& found = out[r.value(0).toString()];
            // The first row sets the name and later rows only raise the count: a label on two
            // cards ends as 2 with the first name, which callers then disregard.
            if (found.first++ == 0)
                found.second = r.value(1).toString().trimmed();
        }
    }
    return out;
}

} // namespace

QStringList label_file_items(const QByteArray& bytes)
{
    QString text = decoded(bytes);
    // Must come before single carriage returns are replaced; otherwise each `\r\n` would become
    // two line ends and add an empty item.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // The end of the last line is no further line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList out;
    for (const QString& line : lines)
        split_line(line, out);
    return out;
}

std::vector<counted_label> look_up_labels(const store::login& who, const QStringList& labels)
{
    QStringList trimmed;
    trimmed.reserve(labels.size());
    for (const QString& l : labels)
        trimmed << l.trimmed();
    // An empty label is not in this map and reads as zero cards. The result keeps one entry for
    // each label given, repeats and empties included.
    const auto cards = cards_of(who.db(), who.company, trimmed);
    std::vector<counted_label> out;
    out.reserve(size_t(trimmed.size()));
    for (const QString& l : trimmed) {
        const auto c = cards.value(l);
        out.push_back({l, c.first == 1 ? c.second : QString(), c.first == 1});
    }
    return out;
}

bool stocktake_announced(const store::login& who)
{
    const store::declared_row row = store::settings_row(asset_setup_row(), who).peek();
    return row.value(QStringLiteral("amval_gardan")).toLongLong() != 0;
}

std::vector<counted_label> stored_count(const store::login& who)
{
    store::declared_query q(who.db(), count_table);
    q.select({QStringLiteral("label")}).equal(QStringLiteral("company"), who.company).order_by(QStringLiteral("radif"));
    QStringList labels;
    const routines::record_set rows = q.rows();
    for (const QVariantList& r : rows.rows())
        labels << r.value(0).toString();
    // The names are those of today's cards: a stored label that has since lost its card, or gained
    // a second, comes back without a name.
    return look_up_labels(who, labels);
}

store::save_outcome save_count(const store::login& who, const QStringList& labels)
{
    store::row_set set;
    set.table = count_table;
    set.columns = {QStringLiteral("label"), QStringLiteral("radif")};
    const short company = who.company;
    // The labels that still name one card when the count is written.
    set.refine = [company, labels](connection& conn, const std::vector<QVariantList>&) {
        QStringList trimmed;
        for (const QString& l : labels)
            trimmed << l.trimmed();
        const auto cards = cards_of(conn, company, trimmed);
        std::vector<QVariantList> out;
        // With three labels of which the second is on two cards, the first is stored as 1 and the
        // third as 3. A label listed twice is stored at both places.
        for (qsizetype i = 0; i < trimmed.size(); ++i)
            if (cards.value(trimmed.at(i)).first == 1)
                out.push_back({trimmed.at(i), qlonglong(i + 1)});
        return out;
    };
    return store::replace_rows(who, set, {});
}

} // namespace kavon::assets
