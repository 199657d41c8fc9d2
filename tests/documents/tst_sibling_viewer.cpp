// A viewer of a sibling program's document is one declaration with its
// loader: an accounting voucher (cartable kind 13) opened from a cartable
// item shows its two fields and its lines, and its link opens the voucher it
// refers to by that voucher's number; opened larger than the screen, it
// stands inside the screen.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "documents/cartable/cartable_lists.h"
#include "documents/cartable/cartable_opener.h"
#include "documents/item_views/item_view.h"
#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/screen_places.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;
using kavon::kit::line_grid;

namespace {

// Every column of every row `query` finds, by name.
std::vector<QVariantMap> rows_of(const store::declared_query& query)
{
    const routines::record_set found = query.rows();
    std::vector<QVariantMap> out(size_t(found.size()));
    for (int r = 0; r < found.size(); ++r)
        for (const QString& c : found.columns())
            out[size_t(r)].insert(c, found.value(r, c));
    return out;
}

// The voucher under the item's tracking number, its lines under "lines".
std::optional<kit::field_row> voucher_row(item_view& view)
{
    const QString company = QStringLiteral("company");
    const auto head = rows_of(store::declared_query(view.conn(), QStringLiteral("hasab_sanad"))
                                  .equal(company, view.actor().company)
                                  .equal(QStringLiteral("paygir"), view.item().sanad));
    if (head.empty())
        return std::nullopt;
    QVariantList lines;
    for (const QVariantMap& line : rows_of(store::declared_query(view.conn(), QStringLiteral("hasab_sanad_radif"))
                                               .equal(company, view.actor().company)
                                               .equal(QStringLiteral("serial"), head[0].value(QStringLiteral("serial")))
                                               .order_by(QStringLiteral("radif"))))
        lines << line;
    kit::field_row row = head[0];
    row.insert(QStringLiteral("lines"), lines);
    return row;
}

item_view_decl voucher_view()
{
    item_view_decl d;
    d.form = QStringLiteral("hasab_sanad_view");
    d.caption = QStringLiteral("سند حسابداري");
    d.kind = QStringLiteral("voucher");
    d.line_table = QStringLiteral("arja");
    d.pages = d.files = d.own_media = false;
    d.fields = {kit::shown_field(QStringLiteral("mserial"), QStringLiteral("شماره سند"), QStringLiteral("serial")),
                kit::shown_field(QStringLiteral("mdate"), QStringLiteral("تاريخ"), QStringLiteral("date"))};
    d.lines = {kit::lines_field(QStringLiteral("mlines"), QStringLiteral("اقلام سند"), QStringLiteral("lines"),
                                {{QStringLiteral("explain"), QStringLiteral("شرح")},
                                 {QStringLiteral("debit"), QStringLiteral("بدهكار")}})};
    d.links = {{QStringLiteral("mataf"), QStringLiteral("سند عطف"), QStringLiteral("voucher_screen"),
                QStringLiteral("number_ataf")}};
    d.row = voucher_row;
    return d;
}

} // namespace

class tst_sibling_viewer : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    QVariantList opened_keys_;
    const item_view_decl voucher_view_decl_ = voucher_view();

    referral_actor actor() const { return {1, 5, QStringLiteral("مهدي"), QStringLiteral("1404/02/05")}; }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"),
                                 QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_arja"),
                                 QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_adari")});
        add_item_views({voucher_view()});
        // The screen the link opens: it only tells the key it was opened with.
        form_registry::instance().add(QStringLiteral("voucher_screen"), [this](const form_args& args) {
            opened_keys_ << kit::opening_key(args);
            auto* screen = new QWidget;
            kit::mark_child_screen(screen);
            return screen;
        });
    }

    void init()
    {
        fixture_.wipe();
        opened_keys_.clear();
    }

    // Opened from the received list: the voucher's boxes and lines as
    // stored, the seen row, and the link to the voucher it refers to (none
    // while it refers to none).
    void opens_from_the_cartable_data()
    {
        QTest::addColumn<int>("refers_to");
        QTest::newRow("refers to another voucher") << 69;
        QTest::newRow("refers to none") << 0;
    }

    void opens_from_the_cartable()
    {
        QFETCH(int, refers_to);
        test::put_row(*conn_, QStringLiteral("hasab_sanad"),
                      {{QStringLiteral("serial"), 70}, {QStringLiteral("date"), QStringLiteral("1404/02/03")},
                       {QStringLiteral("company"), 1}, {QStringLiteral("paygir"), 12},
                       {QStringLiteral("number_ataf"), refers_to}});
        for (int radif : {2, 1})
            test::put_row(*conn_, QStringLiteral("hasab_sanad_radif"),
                          {{QStringLiteral("serial"), 70}, {QStringLiteral("radif"), radif}, {QStringLiteral("company"), 1},
                           {QStringLiteral("explain"), QStringLiteral("شرح %1").arg(radif)},
                           {QStringLiteral("debit"), radif * 1000}});
        captured_item item;
        item.serial = 5;
        item.sanad = 12;
        item.no = kind_text(QStringLiteral("13"), cartable_list::received);
        item.faras = QStringLiteral("علي");

        const cartable_opening opening = cartable_opener(*conn_, actor()).open(item);
        QCOMPARE(opening.view, QStringLiteral("hasab_sanad_view"));
        const item_view_decl* decl = item_view_decl_of(opening.view);
        QVERIFY(decl);
        item_view view(*decl, *conn_, actor(), opening.args.value(captured_item_arg).value<captured_item>());

        QCOMPARE(view.field(QStringLiteral("mserial"))->text(), QStringLiteral("70"));
        QCOMPARE(view.field(QStringLiteral("mdate"))->text(), QStringLiteral("1404/02/03"));
        QVERIFY(view.field(QStringLiteral("mdate"))->isReadOnly());
        auto* lines = qobject_cast<line_grid*>(view.lines(QStringLiteral("mlines")));
        QVERIFY(lines);
        QCOMPARE(lines->lines(), (std::vector<QStringList>{{QStringLiteral("شرح 1"), QStringLiteral("1000")},
                                                           {QStringLiteral("شرح 2"), QStringLiteral("2000")}}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")).toInt(), 1);

        QPushButton* link = view.link(QStringLiteral("mataf"));
        QVERIFY(link);
        QCOMPARE(link->isEnabled(), refers_to != 0);
        if (refers_to == 0) {
            QVERIFY(!view.open_link(QStringLiteral("mataf")));
            QCOMPARE(opened_keys_, QVariantList());
            return;
        }
        link->click();
        QCOMPARE(opened_keys_.size(), 1);
        QCOMPARE(opened_keys_[0].toInt(), refers_to);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &view)
                w->close();
    }

    // Opened larger than the screen, as the zoom enlarges it on a small
    // laptop, or past the screen's edge, the view stands wholly inside the
    // screen's available part with its window frame: its caption above and
    // its answer button below on the screen; one that fits keeps its size.
    void view_inside_the_screen_data() { test::screen_place_rows(); }

    void view_inside_the_screen()
    {
        captured_item item;
        item.serial = 5;
        item.sanad = 12;
        item_view view(voucher_view_decl_, *conn_, actor(), item);
        bool fits = false;
        const QSize asked = test::show_at_row_place(view, &fits);
        const QString outside = test::frame_outside(view);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        if (fits)
            QCOMPARE(view.size(), asked);
        QPushButton* update = view.update_button();
        QVERIFY(update);
        QVERIFY(test::screen_room().contains(QRect(update->mapToGlobal(QPoint(0, 0)), update->size())));
        view.close();
    }

    // A voucher gone after the cartable listed it: the opener says so and
    // nothing opens; a view opened anyway shows empty boxes and no link.
    void gone_voucher()
    {
        captured_item item;
        item.sanad = 12;
        item.no = kind_text(QStringLiteral("13"), cartable_list::received);
        const cartable_opening opening = cartable_opener(*conn_, actor()).open(item);
        QVERIFY(opening.view.isEmpty());
        QVERIFY(!opening.message.isEmpty());

        item_view view(*item_view_decl_of(QStringLiteral("hasab_sanad_view")), *conn_, actor(), item);
        QCOMPARE(view.field(QStringLiteral("mserial"))->text(), QString());
        QCOMPARE(qobject_cast<line_grid*>(view.lines(QStringLiteral("mlines")))->lines(), std::vector<QStringList>{});
        QVERIFY(!view.link(QStringLiteral("mataf"))->isEnabled());
    }
};

KAVON_DB_TEST_MAIN(tst_sibling_viewer)
#include "tst_sibling_viewer.moc"
