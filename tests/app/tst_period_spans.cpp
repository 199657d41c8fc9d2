// The period dialogs over a year whose records were made final by plain
// statements, no run having marked what is final (an older version, an
// import, rows written elsewhere): for each kind of period dialog, the
// first opening marks the spans and shows what reading the records
// proposes, and a later opening shows the same without reading the records
// for what is final. A year's records spread so that the final ones lie
// between open ones: the first twenty records open, the next 280 final
// (the first eighty of those final for good, where the kind has that), the
// last 300 open.
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include "assets/asset_finalise.h"
#include "contracts/contract_admin.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/period_run.h"
#include "kit/finalise/finalise_dialog.h"
#include "kit/finalise/period_finalise.h"
#include "kit/session.h"
#include "secretariat/finalise/period_finalise.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/statement_plans.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::kit;

namespace {

constexpr int records = 600;
constexpr short company = 2;

bool final_at(int i) { return i > 20 && i <= 300; }
bool for_good_at(int i) { return i > 20 && i <= 100; }

// Record i's date: one a day from 1402/01/01.
QString day_of(int i)
{
    const int d = i - 1;
    return QString::asprintf("%04d/%02d/%02d", 1402 + d / 360, d % 360 / 30 + 1, d % 30 + 1);
}

const finalise_member& named(const std::vector<finalise_member>& members, const char* form)
{
    for (const finalise_member& m : members)
        if (m.form_name == QLatin1String(form))
            return m;
    qFatal("no member %s", form);
}

struct period_kind {
    const char* name;
    const finalise_member& (*member)();
    period_action action;
};

const finalise_member& outgoing() { return named(secretariat::secretariat_finalise_members(), "kavon_nameh_out_final"); }
const finalise_member& drafted() { return named(secretariat::finalise_members(), "kavon_auto_nameh_final"); }
const finalise_member& workflow() { return named(secretariat::finalise_members(), "kavon_auto_car_final"); }

const period_kind kinds[] = {
    {"outgoing letters, finalise", outgoing, period_action::finalise},
    {"outgoing letters, un-finalise", outgoing, period_action::unfinalise},
    {"outgoing letters, final-finalise", outgoing, period_action::final_finalise},
    {"drafted letters, finalise", drafted, period_action::finalise},
    {"drafted letters, un-finalise", drafted, period_action::unfinalise},
    {"workflow requests, finalise", workflow, period_action::finalise},
    {"contracts, finalise", contracts::contract_finalise_member, period_action::finalise},
    {"contracts, un-finalise", contracts::contract_finalise_member, period_action::unfinalise},
    {"asset cards, finalise", assets::asset_finalise_member, period_action::finalise},
    {"asset cards, un-finalise", assets::asset_unfinalise_member, period_action::unfinalise},
};

QString box_value(QLineEdit* box)
{
    if (auto* date = qobject_cast<persian_date_edit*>(box))
        return date->date_text();
    return box->text().trimmed();
}

QString shown(const finalise_dialog& d)
{
    return QStringList{box_value(d.last_final()), box_value(d.from_box()), box_value(d.to_box())}.join(u' ');
}

QString shown(const finalise_range& r) { return QStringList{r.last_final, r.from, r.to}.join(u' '); }

} // namespace

class tst_period_spans : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;

    // The member's records, made final by plain statements.
    void fill(const finalise_member& m)
    {
        conn_->exec(QStringLiteral("DELETE FROM %1").arg(m.table));
        conn_->exec(QStringLiteral("DELETE FROM period_run_spans"));
        const auto flag = [&](bool set) { return m.text_flag ? QVariant(QString::number(int(set))) : QVariant(int(set)); };
        transaction tx(*conn_);
        for (int i = 1; i <= records; ++i) {
            if (m.table == QLatin1String("kavon_sanad"))
                conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, no_sanad, company, nameh_num, "
                                           "nameh_date, mozoh, vahead_gir, vahead_faras, final, final_final) "
                                           "VALUES (?, ?, ?, ?, 'n', '1402/01/01', 'm', 'd', 'd', ?, ?)"),
                            {i, day_of(i), m.kind.front().second, int(company), flag(final_at(i)), flag(for_good_at(i))});
            else if (m.table == QLatin1String("kavon_auto_car"))
                conn_->exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, date, company, final) VALUES (?, ?, ?, ?)"),
                            {i, day_of(i), int(company), flag(final_at(i))});
            else if (m.table == QLatin1String("gharar_sanad"))
                conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, final, company) VALUES (?, ?, ?, ?, ?)"),
                            {i, QString::number(i), day_of(i), flag(final_at(i)), int(company)});
            else
                conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, final, company) VALUES (?, ?, ?)"),
                            {QString::asprintf("%04d", i), flag(final_at(i)), int(company)});
        }
        tx.commit();
        conn_->sql().refresh_statistics(*conn_);
    }

    int spans_of(const finalise_member& m)
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM period_run_spans WHERE table_name = ? AND company = ?"),
                             {m.table.toLower(), int(company)})
            .toInt();
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, {QStringLiteral("kavon_sanad"), QStringLiteral("kavon_auto_car"),
                                     QStringLiteral("gharar_sanad"), QStringLiteral("amval_sanad"),
                                     QStringLiteral("period_run_spans")});
        state_ = test::admin_session(conn_, 7, company);
    }

    void first_opening_marks_data()
    {
        QTest::addColumn<int>("at");
        for (size_t i = 0; i < std::size(kinds); ++i)
            QTest::newRow(kinds[i].name) << int(i);
    }

    void first_opening_marks()
    {
        QFETCH(int, at);
        const period_kind& k = kinds[at];
        const finalise_member& m = k.member();
        fill(m);
        const store::login who = store_login(state_);
        QVERIFY(!period_finalise(m, who, k.action).spans_stand());
        // What reading the records proposes, before anything is marked.
        const QString scan = shown(period_finalise(m, who, k.action).proposal());

        {
            const finalise_dialog first(m, state_, nullptr, k.action);
            QCOMPARE(shown(first), scan);
        }
        QCOMPARE(spans_of(m), m.ultimate_column.isEmpty() ? 1 : 2);
        QVERIFY(period_finalise(m, who, k.action).spans_stand());

        // A later opening: the same answer, and no statement that reads the
        // records without a bound looks for what is final (the value a final
        // record holds is bound by none; the company and kinds of the table
        // are no 1).
        const QVariant holds = m.text_flag ? QVariant(QStringLiteral("1")) : QVariant(1);
        test::sent_statements sent(*conn_);
        const finalise_dialog later(m, state_, nullptr, k.action);
        sent.stop();
        QCOMPARE(shown(later), scan);
        const QRegularExpression over(QStringLiteral("\\b%1\\b").arg(m.table), QRegularExpression::CaseInsensitiveOption);
        for (const test::sent_statements::sent& s : sent.all()) {
            if (!s.sql.contains(over) || s.sql.contains(QLatin1String("LIMIT"), Qt::CaseInsensitive))
                continue;
            for (const QVariant& p : s.params)
                QVERIFY2(!(p.typeId() == holds.typeId() && p == holds), qPrintable(s.sql));
        }
        QCOMPARE(spans_of(m), m.ultimate_column.isEmpty() ? 1 : 2);
    }

    // Cards or contracts brought in final by an import or a carry into the
    // year make the spans over their table marked anew at the next opening:
    // the answer follows the new records.
    void forgotten_spans_are_marked_anew()
    {
        const finalise_member& m = contracts::contract_finalise_member();
        fill(m);
        const store::login who = store_login(state_);
        { const finalise_dialog first(m, state_); }
        QVERIFY(period_finalise(m, who).spans_stand());
        // A final contract far beyond the last final one, as a carry writes it.
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, final, company) VALUES (?, ?, ?, '1', ?)"),
                    {records + 1, QString::number(records + 1), QStringLiteral("1403/12/29"), int(company)});
        {
            transaction tx(*conn_);
            store::forget_kept_spans(*conn_, m.table, company);
            tx.commit();
        }
        QCOMPARE(spans_of(m), 0);
        const finalise_dialog again(m, state_);
        QCOMPARE(box_value(again.last_final()), QStringLiteral("1403/12/29"));
        QCOMPARE(spans_of(m), 1);
        conn_->exec(QStringLiteral("DELETE FROM gharar_sanad WHERE serial = ?"), {records + 1});
    }
};

KAVON_DB_TEST_MAIN(tst_period_spans)
#include "tst_period_spans.moc"
