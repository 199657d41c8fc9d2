#include "contracts/contract_admin.h"

#include "contracts/contract_register.h"
#include "database/store/declared_query.h"

namespace kavon::contracts {

bool contract_final(connection& conn, short company, qint64 serial)
{
    store::declared_query q(conn, QStringLiteral("gharar_sanad"));
    q.select({QStringLiteral("final")}).equal(QStringLiteral("company"), company).equal(QStringLiteral("serial"), serial).limit(1);
    return q.scalar().toString().trimmed() == QLatin1String("1");
}

const kit::finalise_member& contract_finalise_member()
{
    static const kit::finalise_member member = [] {
        kit::finalise_member m;
        m.form_name = contract_admin_forms::finalise;
        m.caption = QStringLiteral("فرم قطعي نمودن قراردادها & قراردادها");
        m.table = QStringLiteral("gharar_sanad");
        m.range_column = QStringLiteral("date");
        m.proposal = kit::finalise_proposal::from_last_final;
        m.right = contract_rights::update;
        m.text_flag = true;
        // A contract save reads `final` under the contract numbering's
        // lock.
        m.lock_number = QStringLiteral("serial");
        m.history_kind = 28;
        m.log_module = companies::module_log::gharar;
        m.log_prefix = QStringLiteral(" اسناد قراردادها از تاريخ ");
        m.last_label = QStringLiteral("تاريخ آخرين قرارداد قطعي شده");
        m.from_label = QStringLiteral("قراردادها از تاريخ");
        m.to_label = QStringLiteral("تا تاريخ");
        m.to_tail = QStringLiteral("قطعي گردند");
        m.unfinalise_to_tail = QStringLiteral("غير قطعي گردند");
        m.done_text = QStringLiteral(" قطعي گرديد ");
        m.unfinalise_done_text = QStringLiteral(" غير قطعي نمودن انجام گرديد ");
        m.ask = false;
        m.help_caption = m.caption;
        m.help_key = contract_admin_forms::finalise;
        m.unfinalise_right = contract_admin_rights::unfinalise;
        m.unfinalise_log_prefix = m.log_prefix;
        m.close_when_done = true;
        return m;
    }();
    return member;
}

const kit::finalise_member& contract_unfinalise_member()
{
    static const kit::finalise_member member =
        kit::unfinalise_member_of(contract_finalise_member(), contract_admin_forms::unfinalise,
                                  QStringLiteral("فرم غير قطعي نمودن & قراردادها"));
    return member;
}

} // namespace kavon::contracts
