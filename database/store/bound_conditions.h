#pragma once
// Conditions added one by one to a statement's WHERE, each value bound and
// each condition left out when it asks for nothing: a list of values (none:
// no condition), a value that may be unset, an upper bound that may be
// empty. The statement's text stays the same for the same conditions.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace kavon::store {

// As many bound values as `count`, in a list: "?, ?, ?".
inline QString bound_marks(qsizetype count) { return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")); }

struct bound_conditions {
    QString sql;            // " AND ..." for each condition, in the order added
    QVariantList params;

    // `expression` IN (the values).
    template <typename Value>
    bound_conditions& any_of(const QString& expression, const QVector<Value>& values)
    {
        if (values.isEmpty())
            return *this;
        sql += QStringLiteral(" AND %1 IN (%2)").arg(expression, bound_marks(values.size()));
        for (const Value& v : values)
            params << v;
        return *this;
    }
    template <typename Value>
    bound_conditions& equal(const QString& expression, const std::optional<Value>& value)
    {
        if (value) {
            sql += QStringLiteral(" AND %1 = ?").arg(expression);
            params << *value;
        }
        return *this;
    }
    bound_conditions& at_most(const QString& expression, const QString& value)
    {
        if (!value.isEmpty()) {
            sql += QStringLiteral(" AND %1 <= ?").arg(expression);
            params << value;
        }
        return *this;
    }
};

} // namespace kavon::store
