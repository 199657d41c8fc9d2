#pragma once
// What the tests of an item's answer share: the tables an answer touches,
// five posts open to every kind, a document of any kind and its referral by
// mehdi, on a fresh database of the engine under test.
#include <QObject>
#include <QtTest>
#include <memory>
#include <vector>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_service.h"
#include "tests/documents/document_send_fixture.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

namespace kavon::test {

// Besides mehdi, ali, sara and reza: a post no item is sent to.
inline const QString stranger = QStringLiteral("ناشناس");

inline const documents::document_kind& kind(const QString& name)
{
    return documents::document_kinds::registry().kind(name);
}

inline documents::referral_actor actor(const QString& name, int serial = 5)
{
    return {1, serial, name, QStringLiteral("1403/05/10")};
}

inline documents::referral_line line(const QString& to, const QString& action = {}, const QString& priority = {},
                                       std::vector<int> files = {})
{
    documents::referral_line l;
    l.recipient = to;
    l.action = action;
    l.priority = priority;
    l.files = std::move(files);
    return l;
}

inline const QStringList item_answer_tables = {
    QStringLiteral("Kavon_inbox"),       QStringLiteral("kavon_arja"),           QStringLiteral("kavon_copy"),
    QStringLiteral("kavon_arja_int"),    QStringLiteral("kavon_copy_int"),       QStringLiteral("kavon_auto_arja"),
    QStringLiteral("kavon_auto_arja_radif"), QStringLiteral("kavon_carbar_control"), QStringLiteral("kavon_sanad"),
    QStringLiteral("kavon_auto_car"),    QStringLiteral("kavon_auto_fax"),       QStringLiteral("kavon_auto_email"),
    QStringLiteral("Data_wav"),          QStringLiteral("Data_sign"),            QStringLiteral("data_public"),
    QStringLiteral("Kavon_adari"),       QStringLiteral("Kavon_adari_vahead"),   QStringLiteral("Kavon_adari_sanad")};

// The base of the test classes: call open() from initTestCase and reset()
// from init.
class item_answer_case : public QObject {
protected:
    std::unique_ptr<connection> conn_;
    tables_fixture fixture_;

    void open()
    {
        conn_ = fresh_database();
        fixture_.create(*conn_, item_answer_tables);
    }
    // Empty tables and the five posts, open to every kind (the recipient
    // rule lets each of them receive).
    void reset()
    {
        fixture_.wipe();
        open_posts(*conn_);
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active) VALUES (1, 5, ?, 0)"), {stranger});
    }
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }
    QString text(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toString(); }
    // The document of a kind under `number`: `title` and `subject` where the
    // kind keeps them, `remarks` as its text.
    void document(const QString& kind_name, qint64 number, const QString& remarks = {}, const QString& title = {},
                  const QString& subject = QStringLiteral("موضوع"), int batel = 0)
    {
        const documents::document_kind& d = kind(kind_name);
        if (d.document_table == QLatin1String("kavon_sanad"))
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, batel, mozoh, name_gir, attach) "
                                       "VALUES (?, ?, 1, ?, ?, ?, ?)"),
                        {number, d.kind_value, batel, subject, title, remarks});
        else
            conn_->exec(QStringLiteral("INSERT INTO %1 (serial, company, batel, mozoh, attach) VALUES (?, 1, ?, ?, ?)")
                            .arg(d.document_table),
                        {number, batel, subject, remarks});
    }
    // mehdi refers document `number` through line table `table` (empty: the
    // kind's first); the items, in line order.
    std::vector<qint64> refer(const QString& kind_name, const QString& table, qint64 number,
                              std::vector<documents::referral_line> lines)
    {
        const documents::referral_outcome out =
            documents::referral_service(*conn_, actor(mehdi, 3))
                .refer({&kind(kind_name), table, number, QStringLiteral(" موضوع "), std::move(lines)});
        if (!out.done)
            qFatal("refer refused: %s", qPrintable(out.refusal));
        return out.serials;
    }
};

} // namespace kavon::test
