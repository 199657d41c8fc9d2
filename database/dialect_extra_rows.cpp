#include "database/dialect_extra_rows.h"

#include "database/connection.h"

namespace kavon {

namespace {

// A text as a JSON string.
void append_json(QByteArray& out, const QString& text)
{
    out += '"';
    for (const char c : text.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[u >> 4];
            out += "0123456789abcdef"[u & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

// The rows travel as a JSON array of arrays of texts, which both engines
// read as a table.
QString bound_rows_sql(const connection& conn, int columns)
{
    QStringList picked;
    for (int c = 0; c < columns; ++c)
        picked << (conn.engine() == engine_kind::postgres ? QStringLiteral("r ->> %1 AS c%2")
                                                          : QStringLiteral("json_extract(value, '$[%1]') AS c%2"))
                      .arg(c)
                      .arg(c + 1);
    if (conn.engine() == engine_kind::postgres)
        return QStringLiteral("(SELECT %1 FROM json_array_elements(CAST(? AS json)) AS bound(r))").arg(picked.join(u','));
    return QStringLiteral("(SELECT %1 FROM json_each(?))").arg(picked.join(u','));
}

void bound_rows::add(const QStringList& row)
{
    text_ += rows_ == 0 ? "[[" : ",[";
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (c > 0)
            text_ += ',';
        append_json(text_, row.at(c));
    }
    text_ += ']';
    ++rows_;
}

QVariant bound_rows::value() const
{
    return QString::fromUtf8(rows_ == 0 ? QByteArray("[]") : text_ + ']');
}

QVariant bound_rows_value(const std::vector<QStringList>& rows)
{
    bound_rows out;
    for (const QStringList& r : rows)
        out.add(r);
    return out.value();
}

} // namespace kavon
