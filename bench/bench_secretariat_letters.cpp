// The secretariat's three letter screens on 1,000,000 letters of each kind
// (one line, one scanned page and one stored file a letter) and 1,000,000
// rows in each of the five places where other modules quote a letter:
//   open a letter screen (its widgets, settings and the newest letter shown),
//   step to the next or previous letter, find a letter by its register
//   number and by its letter number, search by a subject on the search tab,
//   save a new letter and save a stored letter's change, each < 100 ms;
//   the use check of a letter quoted nowhere (all five places asked) < 20 ms;
//   deleting letter 999,000 of the incoming register with its rows, the
//   1,000 later letters and their rows moved down, < 2 s;
//   memory of the open screen after stepping and searching (a subject, then
//   the whole register) < 200 MB.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_secretariat_letters            (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_secretariat_letters
// A first argument sets another number of letters a kind (and of quoting
// rows) for a quicker trial.
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "access/user_rights.h"
#include "bench/bench_figures.h"
#include "bench/letter_fill.h"
#include "bench/letter_screen.h"
#include "database/connection.h"
#include "kit/search/search_panel.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "documents/numbering/document_numbering.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat::letters;
using kavon::bench::median_ms;

namespace {

constexpr int rounds = 7;
constexpr letter_kind kinds[] = {letter_kind::incoming, letter_kind::outgoing, letter_kind::internal};

const char* kind_name(letter_kind k)
{
    return k == letter_kind::incoming ? "incoming" : k == letter_kind::outgoing ? "outgoing" : "internal";
}

const char* kind_prefix(letter_kind k)
{
    return k == letter_kind::incoming ? "ن/" : k == letter_kind::outgoing ? "ص/" : "د/";
}

const secretariat::letter_variant& secretariat_variant(letter_kind k)
{
    return secretariat::letter_variant_of(int(k), letter_edition::secretariat);
}

// The session the screens and stores run in.
struct session {
    std::shared_ptr<connection> conn;
    login_state state;
    store::login who;
    bench::letter_shape shape;
    bool sound = true;
    QSet<QByteArray> told;

    // A check of what an operation left; each unexpected outcome is told once.
    void expect(bool ok, const char* what)
    {
        if (!ok && !told.contains(what)) {
            told.insert(what);
            std::printf("unexpected: %s\n", what);
        }
        sound = sound && ok;
    }
};

void sign_in(session& s)
{
    rights_result rights;
    rights.flags.right_kavon_auto_updateable = true;
    rights.flags.right_kavon_updateable = true;
    for (const QString& r : {letter_rights::update, letter_rights::remove, letter_rights::secretariat_update})
        rights.held.insert(r.toUpper());
    current_rights().set(rights);
    s.state.current_company = 1;
    s.state.current_user_serial = 1;
    s.state.current_user_name = QStringLiteral("دبير");
    s.state.today_persian = QStringLiteral("1404/01/10");
    s.state.shared_connection = s.conn;
    current_login() = s.state;
    s.who.conn = s.conn.get();
    s.who.company = 1;
    s.who.actor = {1, s.state.current_user_name, 1};
    s.who.today = s.state.today_persian;
    s.who.may = [](const QString& key) { return has_right(key); };
}

// --- the figures, one function each ------------------------------------------

// The screen of `k` made and shown as its menu item opens it, at the newest
// letter; the first opening of the process pays for fonts and styles once
// and is left out.
double open_screen(session& s, letter_kind k)
{
    std::vector<double> times;
    for (int round = 0; round <= 5; ++round) {
        const double ms = median_ms(1, [&](int) {
            secretariat::letter_form form(secretariat_variant(k), s.state);
            form.resize(1400, 900);
            form.show();
            QApplication::processEvents();
            s.expect(form.shown().number >= s.shape.letters, "the screen opened on another letter");
        });
        if (round > 0)
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Steps on the open screen from the middle of the register, back and forth.
double step(session& s, secretariat::letter_form& form)
{
    form.find_by_number(QString::number(s.shape.letters / 2));
    return median_ms(2 * rounds + 1, [&](int i) {
        const qint64 from = form.shown().number;
        form.go(i % 2 ? record::step::next : record::step::previous);
        s.expect(form.shown().number == (i % 2 ? from + 1 : from - 1), "a step showed another letter");
    });
}

// The hidden find box's register number.
double find_number(session& s, secretariat::letter_form& form)
{
    return median_ms(rounds, [&](int i) {
        const qint64 wanted = s.shape.letters * 3 / 10 + i * 13;
        form.find_by_number(QString::number(wanted));
        s.expect(form.shown().number == wanted, "the find showed another letter");
    });
}

// The hidden find box's letter number.
double find_letter_number(session& s, secretariat::letter_form& form, letter_kind k)
{
    return median_ms(rounds, [&](int i) {
        const qint64 wanted = s.shape.letters * 7 / 10 + i * 17;
        form.find_by_letter_number(QString::fromUtf8(kind_prefix(k)) + QString::number(wanted));
        s.expect(form.shown().number == wanted, "the letter-number find showed another letter");
    });
}

// The search tab's subject: the letters of one subject become the result
// and the first is shown.
double search_subject(session& s, secretariat::letter_form& form)
{
    auto* subject = form.search_panel() ? form.search_panel()->box_as<QComboBox>(QStringLiteral("mmozoh1")) : nullptr;
    s.expect(subject != nullptr, "no subject box on the search tab");
    if (!subject)
        return 0;
    const double ms = median_ms(rounds, [&](int i) {
        const int wanted = 1234 + i;
        subject->setEditText(QStringLiteral("موضوع %1").arg(wanted));
        s.expect(form.search() && form.shown().number == wanted, "the search showed another letter");
    });
    form.search_panel()->clear();
    form.clear_search_result();
    return ms;
}

// A new letter through the kind's store: checks, number, row and log row.
double save_new(session& s, letter_store& store)
{
    return median_ms(rounds, [&](int i) {
        letter l;
        l.set(QStringLiteral("daftar_date"), QStringLiteral("1404/01/10"));
        l.set(QStringLiteral("nameh_date"), QStringLiteral("1404/01/10"));
        l.set(QStringLiteral("nameh_num"), QStringLiteral("ب/%1").arg(i));
        l.set(QStringLiteral("mozoh"), QStringLiteral("درخواست"));
        l.set(QStringLiteral("name_faras"), QStringLiteral("فرستنده 1"));
        l.set(QStringLiteral("name_gir"), QStringLiteral("گيرنده 1"));
        l.set(QStringLiteral("vahead_gir"), QStringLiteral("دبيرخانه"));
        save_request r;
        r.kind = store.kind();
        r.adding = true;
        const store::save_outcome saved = store.save(l, r);
        s.expect(saved.ok(), qPrintable(QStringLiteral("a new letter was refused: ") + saved.message));
    });
}

// A stored letter quoted nowhere with its subject changed (a quoted one
// would first ask whether to save it keeping its numbers).
double save_stored(session& s, letter_store& store)
{
    return median_ms(rounds, [&](int i) {
        const qint64 n = s.shape.quoted_below() + 11 + 13 * i;
        std::optional<letter> shown = store.find(n);
        s.expect(shown.has_value(), "the letter to change is missing");
        if (!shown)
            return;
        save_request r;
        r.kind = store.kind();
        r.loaded = store.loaded(*shown);
        r.referral_lines = 1;
        shown->set(QStringLiteral("mozoh"), QStringLiteral("موضوع تازه %1").arg(i));
        const store::save_outcome saved = store.save(*shown, r);
        s.expect(saved.ok(), qPrintable(QStringLiteral("a stored letter's change was refused: ") + saved.message));
    });
}

// The use check of letter n of the store's kind, as the letter screens ask
// it: the store's own check where it has one, else the numbering's look-up
// of the rows quoting the number. Empty: quoted nowhere.
template <typename Store>
QString quoting(session& s, Store& store, qint64 n)
{
    if constexpr (requires { store.quoted_by(n); }) {
        return store.quoted_by(n).value_or(QString());
    } else {
        const auto& kind = documents::document_kinds::registry().kind(store.codes().kind_name);
        return documents::document_numbering(*s.conn).quoting_row(kind, 1, n, n, QString());
    }
}

// Deletes letter n of the store's kind with every row hanging on it; the
// later letters move down. Through the store's delete where the store
// runs the use check itself (the secretariat's delete: checks, log row),
// else through the numbering's delete of the letter and its rows. Empty
// when done, else the refusal.
template <typename Store>
QString delete_number(session& s, Store& store, qint64 n)
{
    if constexpr (requires { store.quoted_by(n); }) {
        const std::optional<letter> shown = store.find(n);
        if (!shown)
            return QStringLiteral("no letter %1").arg(n);
        const store::save_outcome out = store.remove(store.loaded(*shown));
        if (out.ok())
            return {};
        return out.message.isEmpty() ? QStringLiteral("not done (outcome %1)").arg(int(out.what)) : out.message;
    } else {
        const auto& kind = documents::document_kinds::registry().kind(store.codes().kind_name);
        const documents::numbering_outcome done = documents::document_numbering(*s.conn).delete_document(kind, 1, n, {});
        return done.done ? QString() : done.refusal;
    }
}

// The use check of a letter quoted nowhere: every place is asked. The
// letters of the last hundredth of each register are quoted nowhere.
double use_check(session& s)
{
    std::vector<std::unique_ptr<letter_store>> stores;
    for (const letter_kind k : kinds)
        stores.push_back(std::make_unique<letter_store>(s.who, k, store_use::register_screen, letter_edition::secretariat));
    const qint64 spread = (s.shape.letters - s.shape.quoted_below() - 1) / (3 * rounds);
    return median_ms(3 * rounds, [&](int i) {
        const qint64 n = s.shape.quoted_below() + 1 + qint64(i) * spread;
        s.expect(quoting(s, *stores[size_t(i % 3)], n).isEmpty(), "a letter of the last hundredth is quoted");
    });
}

// The use check of a quoted letter: the first place names it.
double use_check_quoted(session& s)
{
    letter_store store(s.who, letter_kind::incoming, store_use::register_screen, letter_edition::secretariat);
    return median_ms(rounds, [&](int i) {
        // Row 4j of every place names incoming letter 4j + 1 (company 1).
        const qint64 n = 4 * (100 + 97 * i) + 1;
        s.expect(!quoting(s, store, n).isEmpty(), "a quoted letter was not found quoted");
    });
}

// Incoming letter 999,000 deleted with its rows; the later letters and
// their rows move down by one.
double delete_letter(session& s)
{
    letter_store store(s.who, letter_kind::incoming, store_use::register_screen, letter_edition::secretariat);
    const qint64 n = s.shape.letters - 1000;
    const QString largest = QStringLiteral("SELECT MAX(daftar_num) FROM kavon_sanad WHERE company = 1 AND no_sanad = 1");
    return median_ms(3, [&](int) {
        const qint64 before = s.conn->scalar(largest).toLongLong();
        const QString refused = delete_number(s, store, n);
        s.expect(refused.isEmpty(), qPrintable(QStringLiteral("the delete was refused: ") + refused));
        s.expect(s.conn->scalar(largest).toLongLong() == before - 1, "the later letters did not move down");
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        session s;
        if (argc > 1)
            s.shape.letters = s.shape.quotes = std::max(10000, QByteArray(argv[1]).toInt());
        s.conn = bench::filled_database(
            bench::letter_bench_tables,
            [&](connection& c) {
                bench::fill_letters(c, s.shape);
                bench::fill_quotes(c, s.shape);
                // The subjects the search picks stand in the subject list.
                for (int i = 0; i < rounds; ++i)
                    c.exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, 0)"),
                           {QStringLiteral("موضوع %1").arg(1234 + i)});
            },
            "kavon_sanad", 3 * s.shape.letters, "letters of each kind with their rows, and quoting rows");
        sign_in(s);

        struct kind_figures {
            double open = 0, step = 0, find = 0, find_letter = 0, search = 0, save_new = 0, save_stored = 0;
        };
        kind_figures by_kind[3];
        for (int i = 0; i < 3; ++i) {
            const letter_kind k = kinds[i];
            kind_figures& f = by_kind[i];
            f.open = open_screen(s, k);
            secretariat::letter_form form(secretariat_variant(k), s.state);
            form.resize(1400, 900);
            form.show();
            QApplication::processEvents();
            f.step = step(s, form);
            f.find = find_number(s, form);
            f.find_letter = find_letter_number(s, form, k);
            f.search = search_subject(s, form);
            letter_store store(s.who, k, store_use::register_screen, letter_edition::secretariat);
            f.save_new = save_new(s, store);
            f.save_stored = save_stored(s, store);
        }
        const double check = use_check(s);
        const double check_quoted = use_check_quoted(s);
        const double remove = delete_letter(s);
        double memory = 0;
        {
            secretariat::letter_form form(secretariat_variant(letter_kind::incoming), s.state);
            form.resize(1400, 900);
            form.show();
            QApplication::processEvents();
            step(s, form);
            search_subject(s, form);
            bool found = true;
            memory = bench::memory_after_whole_search(form, found);
            s.expect(found, "the search over the whole register found nothing");
        }

        // Each figure's goal, printed on its line.
        constexpr double screen_goal_ms = 100, use_check_goal_ms = 20, delete_goal_ms = 2000, memory_goal_mb = 200;
        const bool sound = s.sound;
        for (int i = 0; i < 3; ++i) {
            const kind_figures& f = by_kind[i];
            const QString k = QString::fromLatin1(kind_name(kinds[i]));
            auto line = [&](const QString& what, double value) {
                const QByteArray name = what.arg(k).toUtf8();
                bench::engine_figure(name.constData(), value, "ms", "<", screen_goal_ms, sound && value < screen_goal_ms);
            };
            line(QStringLiteral("open the %1 letter screen"), f.open);
            line(QStringLiteral("step to the next or previous %1 letter"), f.step);
            line(QStringLiteral("find an %1 letter by its register number"), f.find);
            line(QStringLiteral("find an %1 letter by its letter number"), f.find_letter);
            line(QStringLiteral("search %1 letters by a subject"), f.search);
            line(QStringLiteral("save a new %1 letter"), f.save_new);
            line(QStringLiteral("save a stored %1 letter's change"), f.save_stored);
        }
        bench::engine_figure("use check of a letter quoted nowhere", check, "ms", "<", use_check_goal_ms,
                             sound && check < use_check_goal_ms);
        bench::engine_figure("use check of a quoted letter", check_quoted, "ms", "<", use_check_goal_ms,
                             sound && check_quoted < use_check_goal_ms);
        const QByteArray deleted = QStringLiteral("delete letter %1 with its rows, 1,000 later letters moved")
                                       .arg(QLocale(QLocale::English).toString(s.shape.letters - 1000))
                                       .toUtf8();
        bench::engine_figure(deleted.constData(), remove, "ms", "<", delete_goal_ms, sound && remove < delete_goal_ms);
        bench::engine_figure("memory of the open letter screen", memory, "MB", "<", memory_goal_mb,
                             sound && memory < memory_goal_mb);
    });
}
