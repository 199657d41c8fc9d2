#include "kit/record/declared_rules.h"

#include "kit/record/table_record_source.h"

namespace kavon::record {

store::declared_record to_record(const kit::field_row& row, const store::register_decl& decl)
{
    store::declared_record record;
    QStringList line_names;
    for (const store::child_decl& child : decl.children)
        line_names << child.travel_name();
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (!line_names.contains(it.key())) {
            record.row.set(it.key(), it.value());
            continue;
        }
        std::vector<store::declared_row> lines;
        for (const QVariant& line : it.value().toList()) {
            store::declared_row one;
            const QVariantMap values = line.toMap();
            for (auto v = values.cbegin(); v != values.cend(); ++v)
                one.set(v.key(), v.value());
            lines.push_back(std::move(one));
        }
        record.lines.insert(it.key(), std::move(lines));
    }
    return record;
}

kit::field_row to_fields(const store::declared_record& record)
{
    kit::field_row row;
    for (int i = 0; i < record.row.size(); ++i)
        row.insert(record.row.columns().at(i), record.row.values().at(i));
    for (auto it = record.lines.cbegin(); it != record.lines.cend(); ++it) {
        QVariantList lines;
        for (const store::declared_row& line : *it) {
            QVariantMap values;
            for (int i = 0; i < line.size(); ++i)
                values.insert(line.columns().at(i), line.values().at(i));
            lines << values;
        }
        row.insert(it.key(), lines);
    }
    return row;
}

declared_rules::declared_rules(std::shared_ptr<const store::register_decl> decl, std::function<store::login()> who)
    : decl_(std::move(decl)), who_(std::move(who))
{
}

store::register_store declared_rules::store() const { return store::register_store(*decl_, who_()); }

record_source& declared_rules::keys()
{
    const store::login who = who_();
    if (!keys_ || keys_company_ != who.company || keys_conn_ != who.conn) {
        table_record_source::scope where;
        if (!decl_->company_column.isEmpty())
            where.emplace_back(decl_->company_column, who.company);
        for (const auto& s : decl_->scope)
            where.push_back(s);
        keys_ = std::make_unique<table_record_source>(who.db(), decl_->table, decl_->key_columns.last(), where);
        keys_company_ = who.company;
        keys_conn_ = who.conn;
    }
    return *keys_;
}

std::optional<kit::field_row> declared_rules::load(const QVariant& key)
{
    const std::optional<store::declared_record> record = store().load(key);
    return record ? std::optional<kit::field_row>(to_fields(*record)) : std::nullopt;
}

store::save_outcome declared_rules::save(const kit::field_row& row, const std::optional<kit::field_row>& loaded,
                                         const store::answers& agreed)
{
    store::register_store s = store();
    if (!loaded)
        return s.save(to_record(row, *decl_), nullptr, agreed);
    const store::declared_record before = to_record(*loaded, *decl_);
    return s.save(to_record(row, *decl_), &before, agreed);
}

store::save_outcome declared_rules::remove(const kit::field_row& loaded)
{
    return store().remove(to_record(loaded, *decl_));
}

std::optional<QVariant> declared_rules::proposed_key()
{
    if (!decl_->serial)
        return std::nullopt;
    return QVariant(store().proposed_key());
}

QString declared_rules::delete_refusal(const QVariant& key)
{
    if (!decl_->usage || !decl_->usage->refuse_delete)
        return {};
    store::register_store s = store();
    const QString& column = decl_->usage->column;
    if (column.isEmpty() || column.compare(decl_->key_columns.last(), Qt::CaseInsensitive) == 0)
        return s.use_of(key).value_or(QString());
    // The code the register's uses quote is another column of the record.
    const std::optional<store::declared_record> record = s.load(key);
    return record ? s.use_of(record->row.value(column)).value_or(QString()) : QString();
}

connection* declared_rules::list_connection() { return &who_().db(); }

store::declared_query declared_rules::list_query(connection& conn, const QString& table)
{
    return table == decl_->table ? store().query() : store::declared_query(conn, table);
}

store::loaded_document loaded_document_of(const record_rules& rules, const std::optional<kit::field_row>& loaded)
{
    const auto* declared = dynamic_cast<const declared_rules*>(&rules);
    if (!declared || !loaded)
        return {};
    return {declared->decl_ptr(), std::make_shared<const store::declared_record>(to_record(*loaded, declared->decl()))};
}

} // namespace kavon::record
