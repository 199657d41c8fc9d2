#pragma once
// The statements one action sends on a connection, with their values, and
// what the engine's planner would do with each that reads: which large
// tables it would read whole and whether it would sort in a work area.
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "database/connection.h"
#include "database/dialect_extra_plan.h"

namespace kavon::test {

class sent_statements {
public:
    struct sent {
        QString sql;
        QVariantList params;
    };

    // Watches `conn` from now until stop() or the end of the guard.
    explicit sent_statements(connection& conn) : conn_(conn)
    {
        conn_.watch_statements_with_values([this](const QString& sql, const QVariantList& params) {
            all_.push_back({sql, params});
        });
    }
    ~sent_statements() { stop(); }
    sent_statements(const sent_statements&) = delete;
    sent_statements& operator=(const sent_statements&) = delete;

    void stop() { conn_.watch_statements_with_values({}); }
    void clear() { all_.clear(); }
    const std::vector<sent>& all() const { return all_; }
    int count() const { return int(all_.size()); }

    // The statements sent, one a line, for a failure's message.
    QString listing() const
    {
        QStringList lines;
        for (const sent& s : all_)
            lines << s.sql.simplified().left(240);
        return lines.join(u'\n');
    }

    // Each reading statement sent whose plan reads a table of `large` whole
    // (those of `whole` aside), or, where `sorting` is false, sorts rows of such a table in a work
    // area (the few rows of one document, bound by its number, aside): the
    // statement with its plan, one entry each. The watch stops first, so
    // that the plans asked are not counted among the statements sent.
    QStringList plan_faults(const QStringList& large, bool sorting = false, const QStringList& whole = {})
    {
        stop();
        static const QRegularExpression one_document(QStringLiteral("\\b(daftar_num|sanad|serial)\\s*=\\s*\\?"),
                                                     QRegularExpression::CaseInsensitiveOption);
        QStringList faults;
        for (const sent& s : all_) {
            const QString head = s.sql.trimmed().left(6).toUpper();
            if (head != QLatin1String("SELECT") && !head.startsWith(QLatin1String("WITH")))
                continue;
            // A list's query of nothing (before its first listing) reads no row.
            if (s.sql.contains(QLatin1String(" 1 = 0")))
                continue;
            const statement_plan plan = plan_of(conn_, s.sql, s.params, large);
            const bool over_large = std::any_of(large.begin(), large.end(), [&](const QString& table) {
                return s.sql.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(table),
                                                         QRegularExpression::CaseInsensitiveOption));
            });
            QStringList wrong;
            QStringList read_whole;
            for (const QString& table : plan.whole_reads)
                if (!whole.contains(table, Qt::CaseInsensitive))
                    read_whole << table;
            if (!read_whole.isEmpty())
                wrong << QStringLiteral("reads %1 whole").arg(read_whole.join(QStringLiteral(", ")));
            if (plan.sorts && !sorting && over_large && !one_document.match(s.sql).hasMatch())
                wrong << QStringLiteral("sorts in a work area");
            if (!wrong.isEmpty())
                faults << QStringLiteral("%1: %2\n%3").arg(wrong.join(QStringLiteral(", ")), s.sql.simplified().left(400),
                                                          plan.text);
        }
        return faults;
    }

private:
    connection& conn_;
    std::vector<sent> all_;
};

} // namespace kavon::test
