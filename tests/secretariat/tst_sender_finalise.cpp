// Finalising workflow requests, notices, drafted letters, faxes and e-mails
// by date on the engine under test: the dates each dialog proposes (a
// request, notice, fax or e-mail from its first open document, a drafted
// letter from its last finalised one), what a range finalises and logs, its refusals, and the dialogs as
// the sender screens open them by name.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QStyle>
#include <QtTest>

#include "database/connection.h"
#include "kit/finalise/finalise_dialog.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "secretariat/finalise/period_finalise.h"
#include "secretariat/secretariat_forms.h"
#include "secretariat/workflow/sender_form.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

// The date mask with nothing typed, as long as a full date. It is also what a proposal gives where
// there is no date.
const QString blank = QStringLiteral("    /  /  ");
// These names serve three lookups: the finalise member, the form registry and the dialog's object
// name.
const QString request_form = QStringLiteral("kavon_auto_car_final");
const QString notice_form = QStringLiteral("kavon_auto_payam_final");
const QString drafted_form = QStringLiteral("kavon_auto_nameh_final");
const QString fax_form = QStringLiteral("kavon_auto_fax_final");
const QString email_form = QStringLiteral("kavon_auto_email_final");
const QString archive_form = QStringLiteral("kavon_auto_baygan_final");
const QStringList all_forms{request_form, notice_form, drafted_form, fax_form, email_form, archive_form};

// The kind of the letter table of a member kept there (0: none).
int letter_kind(const QString& form) { return form == drafted_form ? 5 : form == archive_form ? 4 : 0; }

// The fax and e-mail registers: tables of their own, shared by the company.
bool register_form(const QString& form) { return form == fax_form || form == email_form; }

// Where a member's documents are and what its log row starts with.
struct member_place {
    // Drafted letters and the archive share `kavon_sanad`, so a query on the table needs the
    // letter kind as well to tell them apart.
    QString table;
    QString date_column;
    QString number_column;
    // Begins and ends with a blank; the start date follows it directly in the log text.
    QString log_prefix;
};

member_place place_of(const QString& form)
{
    if (form == request_form)
        return {QStringLiteral("kavon_auto_car"), QStringLiteral("date"), QStringLiteral("serial"),
                QStringLiteral(" اسناد مديريت گردش کار از تاريخ ")};
    if (form == notice_form)
        return {QStringLiteral("kavon_auto_payam"), QStringLiteral("date"), QStringLiteral("serial"),
                QStringLiteral(" اسناد مديريت اطلاع رساني از تاريخ ")};
    if (form == fax_form)
        return {QStringLiteral("kavon_auto_fax"), QStringLiteral("date"), QStringLiteral("serial"),
                QStringLiteral(" اسناد مديريت فكس از تاريخ ")};
    if (form == email_form)
        return {QStringLiteral("kavon_auto_email"), QStringLiteral("date"), QStringLiteral("serial"),
                QStringLiteral(" اسناد مديريت ايميل از تاريخ ")};
    if (form == archive_form)
        return {QStringLiteral("kavon_sanad"), QStringLiteral("daftar_date"), QStringLiteral("daftar_num"),
                QStringLiteral(" اسناد بايگاني و آرشيو از تاريخ ")};
    // The drafted letters, and also any name not matched above.
    return {QStringLiteral("kavon_sanad"), QStringLiteral("daftar_date"), QStringLiteral("daftar_num"),
            QStringLiteral(" اسناد تحرير نامه از تاريخ ")};
}

// For tests whose one column is the form. The column must have been added before this is called.
void add_members(const char* what)
{
    for (const QString& form : all_forms)
        QTest::newRow(qPrintable(form + u' ' + QLatin1String(what))) << form;
}

} // namespace

// Nearly every test runs once for each of the six members. The helpers hide where a member's
// documents are kept, so one test body serves the letter table, the two registers and the request
// and notice tables alike.
class tst_sender_finalise : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    // Short names bound to the recorder's own fields; they must stay declared after `dialogues_`,
    // which they refer to.
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    // An unknown name ends the whole run. `QVERIFY` can't be used here, since on failure it
    // returns without a value.
    const finalise_member& member(const QString& form)
    {
        const finalise_member* m = finalise_member_named(form);
        if (!m)
            qFatal("no finalise member %s", qPrintable(form));
        return *m;
    }

    // A document of the member's kind: its number, date, final flag and
    // company. Drafted letters are letters of kind 5.
    void put(const QString& form, qint64 number, const QString& date, int final = 0, short company = 1)
    {
        // Letters of both kinds go through the shared letter fixture, which takes the kind as an
        // argument.
        if (letter_kind(form)) {
            test::put_letter(*conn_, letter_kind(form), number, {}, date, company, final);
            return;
        }
        // The registers are filled without `faras`, which the request and notice rows below do
        // carry, with the same name `init` gives the user.
        if (register_form(form)) {
            conn_->exec(QStringLiteral("INSERT INTO %1 (serial, date, mozoh, company, final) VALUES (?, ?, ?, ?, ?)")
                            .arg(place_of(form).table),
                        {number, date, QStringLiteral("موضوع %1").arg(number), company, final});
            return;
        }
        conn_->exec(QStringLiteral("INSERT INTO %1 (serial, date, mozoh, company, faras, final) VALUES (?, ?, ?, ?, ?, ?)")
                        .arg(place_of(form).table),
                    {number, date, QStringLiteral("موضوع %1").arg(number), company, QStringLiteral("مهدي"), final});
    }

    // "number:date[:final]" items of the member in the company.
    void put_all(const QString& form, const QString& items, short company = 1)
    {
        for (const QString& item : items.split(u' ', Qt::SkipEmptyParts)) {
            // "2:1403/01/01:1" gives number 2, its date and final 1. Without a third part,
            // `value(2)` is an empty string and counts as 0, an open document. Empty `items` add
            // nothing.
            const QStringList p = item.split(u':');
            put(form, p[0].toLongLong(), p[1], p.value(2).toInt(), company);
        }
    }

    // The final documents of a member in a company as "number:person_ok".
    QString finals(const QString& form, short company = 1)
    {
        const member_place p = place_of(form);
        QString sql = QStringLiteral("SELECT %1, person_ok FROM %2 WHERE company = ? AND final = 1")
                          .arg(p.number_column, p.table);
        // Without the kind, the final letters of the other member in the same table would be
        // listed too.
        if (letter_kind(form))
            sql += QStringLiteral(" AND no_sanad = %1").arg(letter_kind(form));
        QStringList out;
        // Sorted by number, so the result can be compared as one string. A final document without
        // a name reads "2:".
        for (const QVariantList& r : conn_->rows(sql + QStringLiteral(" ORDER BY 1"), {company}))
            out << r[0].toString() + u':' + r[1].toString().trimmed();
        return out.join(u' ');
    }

    // Counts the whole log with no filter, so the expected numbers assume that the test itself
    // caused every row.
    int log_rows() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")).toInt(); }

    // Documents of the other kinds and of another company, all inside
    // every range the tests take.
    void put_neighbours(const QString& form)
    {
        // The open document lies inside the accepted ranges and would be finalised if the company
        // were ignored; the final one has no name and must stay without.
        put_all(form, QStringLiteral("1:1403/01/15 2:1403/01/01:1"), 2);
        for (const QString& other : all_forms)
            if (other != form)
                put_all(other, QStringLiteral("71:1403/01/15 72:1403/02/20"));
        // An ordinary letter of kind 1, in the same table as the drafted letters and the archive
        // but belonging to neither.
        test::put_letter(*conn_, 1, 81, {}, QStringLiteral("1403/01/15"));
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        // A copy, so the fixture's shared list isn't changed by the names added here.
        QStringList tables = test::letter_tables;
        // What the sender screens read besides.
        for (const char* t : {"kavon_auto_car", "kavon_auto_payam", "kavon_auto_fax", "kavon_auto_email", "kavon_auto_arja", "Kavon_adari", "Kavon_adari_vahead",
                              "Kavon_adari_sanad", "list_group", "list_desc", "kavon_person", "tables_status"})
            if (!tables.contains(QLatin1String(t), Qt::CaseInsensitive))
                tables << QLatin1String(t);
        // Names already listed in another case were skipped above, so no table is asked for twice
        // under two spellings.
        test::create_tables(*conn_, tables);
    }

    void init()
    {
        test::clear_letter_tables(*conn_);
        // The four tables of requests, notices, faxes and e-mails, emptied here besides the letter
        // fixture's own.
        conn_->exec(QStringLiteral("DELETE FROM kavon_auto_car"));
        conn_->exec(QStringLiteral("DELETE FROM kavon_auto_payam"));
        conn_->exec(QStringLiteral("DELETE FROM kavon_auto_fax"));
        conn_->exec(QStringLiteral("DELETE FROM kavon_auto_email"));
        test::grant_letter_rights();
        // User 7 in company 1: the log row of a finalise must carry these numbers.
        state_ = test::admin_session(conn_, 7, 1);
        // The name a finalise writes into `person_ok` and into its log row.
        state_.current_user_name = QStringLiteral("مهدي");
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        // The rights are global, so they are dropped here even when a row has failed.
        current_rights().clear();
    }

    // Requests and notices propose the span of their open documents (the
    // last finalised date where none is open); drafted letters start at
    // their last finalised letter. Other kinds and companies play no part.
    void proposal_data()
    {
        // The rows below may stream plain literals into these string columns: QTest converts them
        // from UTF-8.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        for (const QString& form : all_forms) {
            // Returns the row by reference with the form already streamed, so the caller goes on
            // with the second column.
            const auto row = [&form](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(form + u' ' + QLatin1String(what))) << form;
            };
            // Nothing to go by, so all three dates are the empty mask.
            row("no documents") << "" << blank << blank << blank;
            // The end is the latest date, not the date of the highest number: document 2 has
            // 1403/02/10 and document 3 only 1403/01/20. With nothing final, the letter members
            // start at their first open document as well.
            row("none final") << "1:1403/01/05 2:1403/02/10 3:1403/01/20" << blank << "1403/01/05" << "1403/02/10";
            // With nothing open, both ends fall on the last finalised date.
            row("all final") << "1:1403/01/05:1 2:1403/01/20:1" << "1403/01/20" << "1403/01/20" << "1403/01/20";
        }
        // An open document dated before the last finalised one: the two
        // rules part.
        const char* mixed = "1:1403/01/05:1 2:1403/01/20:1 3:1403/02/10 4:1403/01/10";
        // Documents 3 and 4 are open, so the span runs from 1403/01/10 to 1403/02/10, although it
        // starts before the last final date 1403/01/20.
        QTest::newRow("request: open span") << request_form << mixed << "1403/01/20" << "1403/01/10" << "1403/02/10";
        QTest::newRow("notice: open span") << notice_form << mixed << "1403/01/20" << "1403/01/10" << "1403/02/10";
        QTest::newRow("fax: open span") << fax_form << mixed << "1403/01/20" << "1403/01/10" << "1403/02/10";
        QTest::newRow("email: open span") << email_form << mixed << "1403/01/20" << "1403/01/10" << "1403/02/10";
        // Starts at 1403/01/20, the date of final letter 2; open letter 4 of 1403/01/10 stays
        // before the proposed range.
        QTest::newRow("drafted: from the last final") << drafted_form << mixed << "1403/01/20" << "1403/01/20"
                                                      << "1403/02/10";
        QTest::newRow("archive: from the last final") << archive_form << mixed << "1403/01/20" << "1403/01/20"
                                                      << "1403/02/10";
    }

    void proposal()
    {
        QFETCH(QString, form);
        QFETCH(QString, documents);
        QFETCH(QString, last);
        QFETCH(QString, from);
        QFETCH(QString, to);
        put_all(form, documents);
        // Dated beyond the member's own documents on both sides: if the company were ignored, the
        // open one would pull the start back to 1402 and the final one would push the last date to
        // 1405.
        put_all(form, QStringLiteral("91:1402/01/01 92:1405/01/01:1"), 2);
        // The same trap for the other kinds, with dates wider still. It matters most between the
        // drafted letters and the archive, which share a table.
        for (const QString& other : all_forms)
            if (other != form)
                put_all(other, QStringLiteral("71:1401/01/01 72:1406/01/01:1"));
        const finalise_range r = kit::period_finalise(member(form), kit::store_login(state_)).proposal();
        QCOMPARE(r.last_final, last);
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
    }

    // A range finalises the member's documents of the company dated inside
    // it, both ends included, final ones again under the user's name, with
    // one log row; a refusal changes nothing. Other kinds and companies are
    // never touched.
    void finalise_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("refusal");
        // The final documents expected afterwards, each with the name it was finalised under.
        QTest::addColumn<QString>("finals");
        // Document 1 is final under this name before the call, so a refusal must leave exactly
        // this.
        const QString untouched = QStringLiteral("1:علي");
        for (const QString& form : all_forms) {
            const auto row = [&form](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(form + u' ' + QLatin1String(what))) << form;
            };
            // Documents 1 and 3 lie on the two ends and 2 between them. Document 1 was already
            // final and changes its name; document 4, of 1403/02/01, stays open.
            row("both ends included") << "1403/01/10" << "1403/01/20" << true << QString() << "1:مهدي 2:مهدي 3:مهدي";
            // Start and end may be equal. Document 2 alone is dated that day, so document 1 keeps
            // its earlier name.
            row("one day") << "1403/01/15" << "1403/01/15" << true << QString() << "1:علي 2:مهدي";
            // One day too late is enough for the refusal.
            row("start after the end") << "1403/01/21" << "1403/01/20" << true << finalise_texts::range_reversed
                                       << untouched;
            // The same dates as the first row, so the missing right is the one thing that can
            // cause the refusal.
            row("without the update right") << "1403/01/10" << "1403/01/20" << false << finalise_texts::no_right
                                            << untouched;
        }
    }

    void finalise()
    {
        QFETCH(QString, form);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, right);
        QFETCH(QString, refusal);
        QFETCH(QString, finals);
        put_all(form, QStringLiteral("1:1403/01/10:1 2:1403/01/15 3:1403/01/20 4:1403/02/01"));
        const member_place place = place_of(form);
        // Runs before the neighbours are added. The update has no company filter, and later it
        // would also name company 2's final document, which is expected to read "2:".
        conn_->exec(QStringLiteral("UPDATE %1 SET person_ok = 'علي' WHERE final = 1").arg(place.table));
        // The letter table's ultimate mark is no part of a finalise.
        const auto ultimate = [&] {
            // For a member outside the letter table the kind is 0, no letter matches, and the
            // result is an empty string.
            QStringList out;
            for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT daftar_num, final_final FROM kavon_sanad "
                                                                    "WHERE company = 1 AND no_sanad = ? ORDER BY 1"),
                                                     {letter_kind(form)}))
                out << r[0].toString() + u':' + r[1].toString();
            return out.join(u' ');
        };
        // Letter 3 lies on the end of the widest range, so a finalise that cleared or spread the
        // mark would be noticed.
        if (letter_kind(form))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final_final = 1 WHERE no_sanad = ? AND daftar_num = 3"),
                        {letter_kind(form)});
        // Taken after the mark is set and before the finalise, to be compared once more
        // afterwards.
        const QString ultimate_before = ultimate();
        put_neighbours(form);
        // Replaces the rights given by `init`; with false, the update right is missing.
        test::grant_letter_rights(right);

        const store::save_outcome outcome = kit::period_finalise(member(form), kit::store_login(state_)).finalise(from, to);
        QCOMPARE(outcome.message, refusal);
        QCOMPARE(outcome.ok(), refusal.isEmpty());
        // `this->` is needed because the fetched column `finals` hides the method of that name.
        QCOMPARE(this->finals(form), finals);
        // Company 2's open document is still open and its final one still has no name.
        QCOMPARE(this->finals(form, 2), QStringLiteral("2:"));
        // The neighbours of the other kinds were all put in open, so a single final one means the
        // finalise reached too far.
        for (const QString& other : all_forms)
            if (other != form)
                QCOMPARE(this->finals(other), QString());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 1 AND final = 1")).toInt(), 0);
        // A refusal leaves no trace in the log either.
        QCOMPARE(log_rows(), refusal.isEmpty() ? 1 : 0);
        if (letter_kind(form))
            QCOMPARE(ultimate(), QStringLiteral("1:0 2:0 3:1 4:0"));
        QCOMPARE(ultimate(), ultimate_before);
        if (refusal.isEmpty()) {
            // The count above has shown that there is exactly one row, so `front()` has something
            // to return.
            const QVariantList log =
                conn_->rows(QStringLiteral("SELECT amal, attach, serial, name, company FROM kavon_carbar_control")).front();
            QCOMPARE(log[0].toString(), QStringLiteral("قطعي نمودن"));
            // For a request this is the prefix, the start date, the joining words and the end
            // date, the dates just as they were passed in.
            QCOMPARE(log[1].toString(), place.log_prefix + from + QStringLiteral(" تا تاريخ ") + to);
            QCOMPARE(log[2].toInt(), 7);
            QCOMPARE(log[3].toString(), QStringLiteral("مهدي"));
            QCOMPARE(log[4].toInt(), 1);
        }
    }

    // With no document at all every box reads the empty mask; finalising
    // that range touches nothing and still writes its log row.
    void empty_table_data()
    {
        QTest::addColumn<QString>("form");
        add_members("empty");
    }

    void empty_table()
    {
        QFETCH(QString, form);
        // Company 1 has nothing, while company 2 holds an open and a final document that mustn't
        // reach the proposal.
        put_all(form, QStringLiteral("1:1403/01/15 2:1403/01/01:1"), 2);
        kit::period_finalise rules(member(form), kit::store_login(state_));
        const finalise_range r = rules.proposal();
        QCOMPARE(r.last_final, blank);
        QCOMPARE(r.from, blank);
        QCOMPARE(r.to, blank);
        // The two empty masks are equal, so the range doesn't count as reversed and isn't refused.
        const store::save_outcome outcome = rules.finalise(r.from, r.to);
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.key.toInt(), 0);
        QCOMPARE(finals(form, 2), QStringLiteral("2:"));
        QCOMPARE(log_rows(), 1);
    }

    // The sender screens open their dialogs by name: each with its caption
    // and label, its proposal in the boxes and the start fixed; "yes"
    // finalises up to the typed end and closes with the notice.
    void dialog_by_name_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        // The help caption is a text of its own, not the window title: it leaves out the title's
        // last word.
        QTest::addColumn<QString>("help_caption");
        QTest::addColumn<QString>("help_key");
        QTest::newRow("request") << request_form << "فرم قطعي نمودن مديريت گردش کار & اتوماسيون اداري"
                                 << "فرم قطعي نمودن مديريت گردش کار & اتوماسيون" << "kavon_auto_car_final";
        QTest::newRow("notice") << notice_form << "فرم قطعي نمودن مديريت اطلاع رساني & اتوماسيون اداري"
                                << "فرم قطعي نمودن مديريت اطلاع رساني & اتوماسيون" << "kavon_auto_payam_final";
        // The help key isn't the form's name here; drafted letters and the archive share the topic
        // `kavon_sanad_final`.
        QTest::newRow("drafted") << drafted_form << "فرم قطعي نمودن فرم تحرير نامه & اتوماسيون اداري"
                                 << "فرم قطعي نمودن تحرير نامه & اتوماسيون" << "kavon_sanad_final";
        QTest::newRow("fax") << fax_form << "فرم قطعي نمودن مديريت فكس & اتوماسيون اداري"
                             << "فرم قطعي نمودن مديريت فكس & اتوماسيون" << "kavon_auto_fax_final";
        QTest::newRow("email") << email_form << "فرم قطعي نمودن مديريت ايميل & اتوماسيون اداري"
                               << "فرم قطعي نمودن مديريت ايميل & اتوماسيون" << "kavon_auto_email_final";
        QTest::newRow("archive") << archive_form << "فرم قطعي نمودن بايگاني و آرشيو & اتوماسيون اداري"
                                 << "فرم قطعي نمودن بايگاني و آرشيو & اتوماسيون" << "kavon_sanad_final";
    }

    void dialog_by_name()
    {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QString, help_caption);
        QFETCH(QString, help_key);
        put_all(form, QStringLiteral("1:1403/01/05 2:1403/01/10 3:1403/01/20"));
        // `create` takes a name and arguments but no login, so the session's user has to be in the
        // global login before the dialog is made.
        current_login() = state_;
        register_secretariat_forms();
        QVERIFY(form_registry::instance().contains(form));
        // Created without a parent, so the test owns the dialog and deletes it, even when a check
        // below returns early.
        std::unique_ptr<QWidget> shown(form_registry::instance().create(form, {}));
        auto* dialog = qobject_cast<kit::finalise_dialog*>(shown.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), form);
        QCOMPARE(dialog->windowTitle(), caption);
        // The dialog is wide enough for its whole title beside the title
        // bar's buttons.
        QVERIFY(dialog->minimumWidth() > dialog->fontMetrics().horizontalAdvance(caption)
                + 3 * dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog));
        // The label is looked for by its text among all labels of the dialog, so its place in the
        // layout may change.
        bool labelled = false;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labelled = labelled || label->text() == QStringLiteral("تاريخ آخرين سند قطعي شده");
        QVERIFY(labelled);
        // None of the three documents is final, so the last date is empty and the range spans from
        // the first to the last.
        QCOMPARE(dialog->last_final()->text(), blank);
        QCOMPARE(dialog->from()->date_text(), QStringLiteral("1403/01/05"));
        QCOMPARE(dialog->to()->date_text(), QStringLiteral("1403/01/20"));
        // Read-only stops typing and the focus policy keeps Tab and clicks out, so the start can't
        // be changed by hand.
        QVERIFY(dialog->from()->isReadOnly());
        QCOMPARE(dialog->from()->focusPolicy(), Qt::NoFocus);

        // Its help opens the dialog's own topic.
        form_args asked;
        // Stands in for the real help form: it keeps the arguments and returns no widget, so no
        // window opens. It is added after the registration of the forms above.
        form_registry::instance().add(QStringLiteral("help_system"), [&asked](const form_args& args) -> QWidget* {
            asked = args;
            return nullptr;
        });
        dialog->button(QStringLiteral("help"))->click();
        // The registry outlives this test, while the lambda refers to the local `asked`; left in
        // place, it would write to a variable that no longer exists.
        form_registry::instance().remove(QStringLiteral("help_system"));
        QCOMPARE(asked.value(QStringLiteral("help_form_caption")).toString(), help_caption);
        QCOMPARE(asked.value(QStringLiteral("help_form_name")).toString(), help_key);

        // Leaves document 3, of 1403/01/20, outside the range, which shows that the typed end is
        // used and not the proposed one.
        dialog->to()->set_date_text(QStringLiteral("1403/01/10"));
        // The answer the recorder gives to the question: yes.
        answer_ = 1;
        QVERIFY(dialog->finalise());
        // The question comes first and the notice after it. The parentheses keep the macro from
        // splitting the list at its comma.
        QCOMPARE(shown_, (QStringList{finalise_texts::question, finalise_texts::done}));
        QCOMPARE(finals(form), QStringLiteral("1:مهدي 2:مهدي"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    // A sender screen's `final` button opens its kind's dialog over the
    // shown document's kind.
    void screen_final_button_opens_the_dialog_data()
    {
        // Passed as an int and cast back in the test, because the enum isn't declared as a
        // metatype here.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("form");
        QTest::newRow("request") << int(sender_kind::request) << request_form;
        QTest::newRow("notice") << int(sender_kind::notice) << notice_form;
        QTest::newRow("drafted") << int(sender_kind::drafted) << drafted_form;
        QTest::newRow("fax") << int(sender_kind::fax) << fax_form;
        QTest::newRow("email") << int(sender_kind::email) << email_form;
        QTest::newRow("archive") << int(sender_kind::archive) << archive_form;
    }

    void screen_final_button_opens_the_dialog()
    {
        QFETCH(int, kind);
        QFETCH(QString, form);
        // The single open document, so its date is what the dialog must propose as the start.
        put_all(form, QStringLiteral("4:1403/01/05"));
        current_login() = state_;
        register_secretariat_forms();
        sender_form screen(sender_kind(kind), state_);
        // Set before `machine()`, so that the screen comes up on document 4, as the check below
        // confirms.
        screen.set_opening_key(4);
        screen.machine();
        QCOMPARE(screen.shown_number(), 4);
        QString opened, from;
        // Queued before the click because the click doesn't return while the modal dialog is open.
        // The timer fires inside the dialog's own event loop, reads what is needed and closes it.
        // If no such dialog opens, `opened` stays empty and the comparison fails.
        QTimer::singleShot(0, [&opened, &from] {
            if (auto* dialog = qobject_cast<kit::finalise_dialog*>(QApplication::activeModalWidget())) {
                opened = dialog->objectName();
                from = dialog->from()->date_text();
                dialog->close();
            }
        });
        // Blocks until the timer above has closed the dialog.
        screen.final_button()->click();
        QCOMPARE(opened, form);
        QCOMPARE(from, QStringLiteral("1403/01/05"));
    }
};

// The class is declared in a .cpp file, so the output of moc is included after it.
KAVON_DB_TEST_MAIN(tst_sender_finalise)
#include "tst_sender_finalise.moc"
