#include "secretariat/cartable/requests/request_registers.h"

namespace kavon::secretariat {

std::shared_ptr<const store::register_decl> personnel_request_register(request_kind kind, const QString& person_code)
{
    const QString table = personal_requests::personnel_table(kind);
    if (table.isEmpty())
        return nullptr;
    auto d = std::make_shared<store::register_decl>();
    d->table = table;
    d->key_columns = {QStringLiteral("serial")};
    d->number = {QStringLiteral("serial")};
    // The row as typed (personal_requests::personnel_row) with the number of
    // its workflow request and the time it was sent.
    d->owned = personal_requests::personnel_row(kind, {}, {}).columns();
    d->owned << QStringLiteral("serial") << QStringLiteral("auto_arja") << QStringLiteral("time_request");
    d->columns = d->owned;
    d->untrimmed = {QStringLiteral("date1"), QStringLiteral("date2"), QStringLiteral("date"),
                    QStringLiteral("time_request")};
    d->log_save = personal_requests::personnel_log(kind);
    d->log_module = companies::module_log::personnel;
    d->log_detail = [code = person_code.trimmed()](const store::declared_row& row) {
        return code + QStringLiteral(" شماره سريال ") + u' ' + row.text(QStringLiteral("serial")).trimmed();
    };
    return d;
}

std::shared_ptr<const store::register_decl> request_template_register()
{
    static const auto decl = [] {
        auto d = std::make_shared<store::register_decl>();
        d->table = QStringLiteral("kavon_adari");
        d->key_columns = {QStringLiteral("serial")};
        d->columns = {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("nameh_form")};
        d->owned = {QStringLiteral("nameh_form")};
        return std::shared_ptr<const store::register_decl>(d);
    }();
    return decl;
}

} // namespace kavon::secretariat
