#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <map>

#include "services/ui/messages.h"
#include "kit/record/record_prompts.h"
#include "kit/record/record_screen.h"

using namespace kavon;
using namespace kavon::record;

namespace {

// The smallest register: names under whole-number keys, kept in memory.
class memory_register : public record_source {
public:
    std::map<qint64, QString> rows;

    std::optional<QVariant> first_key() override
    {
        return rows.empty() ? std::nullopt : std::optional<QVariant>(QVariant(rows.begin()->first));
    }
    std::optional<QVariant> last_key() override
    {
        return rows.empty() ? std::nullopt : std::optional<QVariant>(QVariant(rows.rbegin()->first));
    }
    std::optional<QVariant> key_after(const QVariant& key) override
    {
        auto it = rows.upper_bound(key.toLongLong());
        return it == rows.end() ? std::nullopt : std::optional<QVariant>(QVariant(it->first));
    }
    std::optional<QVariant> key_before(const QVariant& key) override
    {
        auto it = rows.lower_bound(key.toLongLong());
        if (it == rows.begin())
            return std::nullopt;
        return QVariant(std::prev(it)->first);
    }
    bool exists(const QVariant& key) override { return rows.count(key.toLongLong()) > 0; }
};

class name_screen : public record_screen {
public:
    memory_register data;
    record_rights rights;
    QLineEdit* name = nullptr;
    int saves = 0;

    explicit name_screen(std::map<qint64, QString> rows) : record_screen(declare())
    {
        data.rows = std::move(rows);
        name = new QLineEdit(entry_fields());
        (new QVBoxLayout(entry_fields()))->addWidget(name);
        open();
    }

    static record_screen_declaration declare()
    {
        record_screen_declaration d;
        d.form_name = QStringLiteral("name_screen");
        d.caption = QStringLiteral("نام");
        d.list_headers = {QStringLiteral("نام")};
        return d;
    }

protected:
    record_source& source() override { return data; }
    bool show_record(const QVariant& key) override
    {
        auto it = data.rows.find(key.toLongLong());
        if (it == data.rows.end())
            return false;
        name->setText(it->second);
        return true;
    }
    void clear_fields() override { name->clear(); }
    void set_fields_enabled(bool on) override { name->setEnabled(on); }
    std::optional<QVariant> save_record() override
    {
        if (name->text().trimmed().isEmpty()) {
            show_message(QStringLiteral("نام وارد نشده است"));
            return std::nullopt;
        }
        ++saves;
        qint64 key = machine().loaded_key().toLongLong();
        if (machine().adding())
            key = data.rows.empty() ? 1 : data.rows.rbegin()->first + 1;
        data.rows[key] = name->text();
        return QVariant(key);
    }
    bool delete_record(const QVariant& key) override { return data.rows.erase(key.toLongLong()) > 0; }
    std::vector<list_row> list_rows() override
    {
        std::vector<list_row> out;
        for (const auto& [k, v] : data.rows)
            out.push_back({QVariant(k), {v}});
        return out;
    }
    record_rights rights_now() override { return rights; }
};

struct dialogue {
    QStringList shown;
    short answer = 1;
};

} // namespace

class tst_record_screen : public QObject {
    Q_OBJECT

    dialogue talk_;

private slots:
    void init()
    {
        talk_ = {};
        set_dialogue_hook([this](message_kind, const QString& text) -> short {
            talk_.shown << text;
            return talk_.answer;
        });
    }
    void cleanup() { set_dialogue_hook({}); }

    void opens_on_the_last_record_or_empty()
    {
        name_screen filled({{1, QStringLiteral("الف")}, {4, QStringLiteral("ب")}});
        QCOMPARE(filled.machine().state(), record_state::showing);
        QCOMPARE(filled.name->text(), QStringLiteral("ب"));
        QVERIFY(!filled.button(record_button::cancel)->isEnabled());
        QVERIFY(filled.button(record_button::next)->isEnabled());

        name_screen empty({});
        QCOMPARE(empty.machine().state(), record_state::empty);
        QVERIFY(!empty.name->isEnabled());
        QVERIFY(empty.button(record_button::append)->isEnabled());
        QVERIFY(!empty.button(record_button::update)->isEnabled());
        QVERIFY(!empty.button(record_button::first)->isEnabled());
    }

    void browsing_never_wraps()
    {
        name_screen s({{1, QStringLiteral("الف")}, {4, QStringLiteral("ب")}, {6, QStringLiteral("ج")}});
        s.next();
        QCOMPARE(s.name->text(), QStringLiteral("ج"));
        s.first();
        s.previous();
        QCOMPARE(s.name->text(), QStringLiteral("الف"));
        s.next();
        QCOMPARE(s.name->text(), QStringLiteral("ب"));
        s.last();
        QCOMPARE(s.machine().loaded_key().toLongLong(), qint64(6));
    }

    void new_save_and_cancel()
    {
        name_screen s({{1, QStringLiteral("الف")}});
        s.append();
        QCOMPARE(s.machine().state(), record_state::adding);
        QVERIFY(s.name->text().isEmpty());
        QVERIFY(s.button(record_button::update)->isEnabled());
        QVERIFY(s.button(record_button::cancel)->isEnabled());
        QVERIFY(!s.button(record_button::next)->isEnabled());
        QVERIFY(!s.button(record_button::append)->isEnabled());
        // A new record is typed on the entry tab only.
        s.tabs()->setCurrentIndex(s.list_tab());
        QCOMPARE(s.tabs()->currentIndex(), s.entry_tab());

        // A refused save keeps the typing and the state.
        s.update();
        QCOMPARE(talk_.shown, QStringList{QStringLiteral("نام وارد نشده است")});
        QCOMPARE(s.machine().state(), record_state::adding);

        s.name->setText(QStringLiteral("نو"));
        s.update();
        QCOMPARE(s.machine().state(), record_state::showing);
        QCOMPARE(s.machine().loaded_key().toLongLong(), qint64(2));
        QCOMPARE(talk_.shown.last(), texts::saved);
        QVERIFY(!s.button(record_button::cancel)->isEnabled());

        s.append();
        s.name->setText(QStringLiteral("رها"));
        s.cancel();
        QCOMPARE(s.name->text(), QStringLiteral("نو"));
        QCOMPARE(s.data.rows.size(), size_t(2));

        name_screen empty({});
        empty.append();
        empty.cancel();
        QCOMPARE(empty.machine().state(), record_state::empty);
    }

    void delete_asks_and_shows_the_next()
    {
        name_screen s({{1, QStringLiteral("الف")}, {2, QStringLiteral("ب")}, {3, QStringLiteral("ج")}});
        s.first();
        s.next();
        talk_.answer = 0;
        s.remove();
        QCOMPARE(talk_.shown, QStringList{texts::delete_question});
        QCOMPARE(s.data.rows.size(), size_t(3));

        talk_.answer = 1;
        s.remove();
        QCOMPARE(s.name->text(), QStringLiteral("ج"));
        QCOMPARE(talk_.shown.last(), texts::deleted);
        s.remove();
        QCOMPARE(s.name->text(), QStringLiteral("الف"));
        talk_.shown.clear();
        s.remove();
        // The last record gone: the empty state, and no notice.
        QCOMPARE(s.machine().state(), record_state::empty);
        QCOMPARE(talk_.shown, QStringList{texts::delete_question});
    }

    void rights_disable_and_refuse()
    {
        name_screen s({{1, QStringLiteral("الف")}});
        s.rights = {false, false};
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&s, &activate);
        QVERIFY(!s.button(record_button::append)->isEnabled());
        QVERIFY(!s.button(record_button::update)->isEnabled());
        QVERIFY(!s.button(record_button::remove)->isEnabled());
        QVERIFY(s.button(record_button::first)->isEnabled());
        // The action itself refuses, whatever reached it.
        s.name->setText(QStringLiteral("دگر"));
        s.update();
        s.remove();
        QCOMPARE(s.saves, 0);
        QCOMPARE(s.data.rows.at(1), QStringLiteral("الف"));
    }

    // An opener hands an open screen a key; a search result narrows the steps.
    void keys_from_outside_and_search_results()
    {
        name_screen s({{1, QStringLiteral("الف")}, {2, QStringLiteral("ب")}, {5, QStringLiteral("ج")},
                       {9, QStringLiteral("د")}});
        QVERIFY(s.show_key(QVariant(2)));
        QCOMPARE(s.name->text(), QStringLiteral("ب"));
        s.set_search_result({QVariant(2), QVariant(9)});
        s.next();
        QCOMPARE(s.name->text(), QStringLiteral("د"));
        s.previous();
        QCOMPARE(s.name->text(), QStringLiteral("ب"));
        s.clear_search_result();
        s.next();
        QCOMPARE(s.name->text(), QStringLiteral("ج"));
        // Typing a new record is never interrupted.
        s.append();
        QVERIFY(!s.show_key(QVariant(1)));
        QCOMPARE(s.machine().state(), record_state::adding);
    }

    void list_tab_follows_the_shown_record()
    {
        name_screen s({{1, QStringLiteral("الف")}, {2, QStringLiteral("ب")}, {3, QStringLiteral("ج")}});
        s.first();
        s.tabs()->setCurrentIndex(s.list_tab());
        QTableView* grid = s.list_grid();
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->currentIndex().row(), 0);
        grid->setCurrentIndex(grid->model()->index(2, 0));
        s.tabs()->setCurrentIndex(s.entry_tab());
        QCOMPARE(s.name->text(), QStringLiteral("ج"));
        QCOMPARE(s.list_grid()->objectName(), QStringLiteral("SSDBGrid2"));
    }
};

QTEST_MAIN(tst_record_screen)
#include "tst_record_screen.moc"
