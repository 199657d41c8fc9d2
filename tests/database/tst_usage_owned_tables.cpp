#include <QMap>
#include <QTest>

#include "admin/company_register.h"
#include "assets/asset_card.h"
#include "centres/centre_kind.h"
#include "centres/centre_register.h"
#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/store/usage_registry.h"
#include "items/item_store.h"
#include "items/warehouse_store.h"
#include "parties/person_register.h"
#include "secretariat/admin/work_file_register.h"
#include "secretariat/cartable/requests/request_registers.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/misc_docs/misc_docs_register.h"
#include "secretariat/workflow/sender_store.h"
#include "tests/support/store_login.h"
#include "tests/support/test_main.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

// The tables the subsystems' registers declare, the record's and its
// lines', each by its lower-case name with the register it belongs to.
// (The automation's goods and personnel requests are written into the
// stock, purchase and personnel programs' own tables; their places stay
// with database/.)
QMap<QString, QString> register_tables(const login& who, std::vector<std::shared_ptr<const register_decl>> more = {})
{
    std::vector<std::shared_ptr<const register_decl>> registers{
        companies::company_register_decl(),
        centres::centre_register(centres::centre()),
        centres::centre_register(centres::project()),
        parties::person_register(parties::person_kind::natural),
        parties::person_register(parties::person_kind::legal),
        items::item_register(),
        items::warehouse_register(),
        contracts::contract_register(),
        contracts::film_contract_register(),
        secretariat::misc_docs_register(),
        secretariat::request_template_register(),
    };
    registers.insert(registers.end(), more.begin(), more.end());
    for (const auto edition : {secretariat::letters::letter_edition::automation,
                               secretariat::letters::letter_edition::secretariat}) {
        registers.push_back(secretariat::work_file_register(edition));
        for (const auto kind : {secretariat::letters::letter_kind::incoming, secretariat::letters::letter_kind::outgoing,
                                secretariat::letters::letter_kind::internal})
            registers.push_back(
                secretariat::letters::letter_store(who, kind, secretariat::letters::store_use::reading, edition)
                    .declaration_ptr());
    }
    for (const auto kind : {secretariat::sender_kind::request, secretariat::sender_kind::notice,
                            secretariat::sender_kind::drafted, secretariat::sender_kind::fax,
                            secretariat::sender_kind::email, secretariat::sender_kind::archive})
        registers.push_back(secretariat::sender_store(who, kind).declaration_ptr());
    QMap<QString, QString> out;
    for (const auto& r : registers) {
        out.insert(r->table.toLower(), r->table);
        for (const child_decl& c : r->children)
            out.insert(c.table.toLower(), r->table);
    }
    return out;
}

} // namespace

// Where a register's codes are used: the folder whose table quotes a code
// contributes that place; database/ declares only the places of the tables
// no folder of this program owns.
class tst_usage_owned_tables : public QObject {
    Q_OBJECT
    std::unique_ptr<connection> conn_;

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("Kavon_setup")});
    }
    void cleanupTestCase() { conn_.reset(); }

    // No place database/ declares reads a table a subsystem's register
    // declares, as the quoting table or as the header it reads the
    // message's number from.
    void database_names_no_register_table()
    {
        const QMap<QString, QString> owned = register_tables(test::store_login(*conn_));
        QVERIFY(owned.contains(QStringLiteral("gharar_sanad_part")));
        QVERIFY(owned.contains(QStringLiteral("kavon_sanad")));
        QStringList named;
        for (const usage_registry& domain : usage_registry::declared())
            for (const usage_place& p : domain.places())
                for (const QString& table : {p.table, p.detail_table})
                    if (owned.contains(table.toLower()))
                        named << QStringLiteral("%1: %2 (the register %3)")
                                     .arg(domain.name(), table, owned.value(table.toLower()));
        QVERIFY2(named.isEmpty(), qPrintable(named.join(u'\n')));
    }

    // Nor does a code rewrite database/ declares, the asset cards' among
    // them: the owner of a table registers where a change of code moves it.
    void database_rewrites_no_register_table()
    {
        const QMap<QString, QString> owned = register_tables(test::store_login(*conn_), {assets::asset_card_register()});
        QVERIFY(owned.contains(QStringLiteral("amval_sanad")));
        QStringList named;
        for (const usage_registry& domain : usage_registry::declared())
            for (const rewrite_place& p : domain.rewrites())
                if (owned.contains(p.table.toLower()))
                    named << QStringLiteral("%1: %2 (the register %3)")
                                 .arg(domain.name(), p.table, owned.value(p.table.toLower()));
        QVERIFY2(named.isEmpty(), qPrintable(named.join(u'\n')));
    }
};

KAVON_DB_TEST_MAIN(tst_usage_owned_tables)
#include "tst_usage_owned_tables.moc"
