#include <QtTest>

#include "admin/carbar_form.h"
#include "admin/company_collection_form.h"
#include "admin/company_form.h"
#include "database/schema.h"
#include "kit/record/record_screen.h"

using namespace kavon;

// Every declared record screen against the year database's declarations:
// its table and key exist, each field's column exists, and its longest
// entry fits the column.
class tst_declared_screens : public QObject {
    Q_OBJECT

private slots:
    void fields_fit_their_columns_data()
    {
        QTest::addColumn<int>("screen");
        const QList<record::record_screen_declaration> screens{
            admin::company_form::declaration(),
            admin::company_collection_form::declaration(),
            admin::carbar_form::declaration(),
        };
        for (int i = 0; i < screens.size(); ++i)
            QTest::newRow(qPrintable(screens[i].form_name)) << i;
        declarations_ = screens;
    }

    void fields_fit_their_columns()
    {
        QFETCH(int, screen);
        const record::record_screen_declaration& d = declarations_[screen];
        const table_def* table = schema::year().find(d.table);
        QVERIFY2(table, qPrintable(QStringLiteral("no table ") + d.table));
        QVERIFY2(table->column(d.key_column), qPrintable(QStringLiteral("no key column ") + d.key_column));
        for (const kit::field_decl& f : d.fields) {
            if (f.column.isEmpty())
                continue;
            const column_def* c = table->column(f.column);
            QVERIFY2(c, qPrintable(QStringLiteral("%1: no column %2").arg(f.box, f.column)));
            if (c->type.is_text() && c->type.width > 0)
                QVERIFY2(f.longest > 0 && f.longest <= c->type.width,
                         qPrintable(QStringLiteral("%1: %2 characters for %3").arg(f.box).arg(f.longest).arg(
                             c->type.to_string())));
            const bool whole = c->type.is_integer() || c->type.kind == column_type::base::money
                               || (c->type.kind == column_type::base::numeric && c->type.scale == 0);
            if (f.kind == kit::field_kind::number || f.kind == kit::field_kind::amount
                || f.kind == kit::field_kind::check || f.kind == kit::field_kind::option)
                QVERIFY2(whole, qPrintable(f.box + QStringLiteral(" needs a whole-number column")));
        }
    }

private:
    QList<record::record_screen_declaration> declarations_;
};

QTEST_GUILESS_MAIN(tst_declared_screens)
#include "tst_declared_screens.moc"
