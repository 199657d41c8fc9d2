// Every registered screen closed with a cell editor open in one of its
// grids, a character typed into it: the screen goes without committing the
// cell. A commit made while the screen is being destroyed runs the grid's
// handlers and the screen's bound to them (its sums, its lines' count, its
// refusals) on parts already gone: the sanitizer build stops at such a
// call, any build sees the message a late refusal shows. One row per grid
// of every screen that has a cell to type into.
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "access/right_keys.h"
#include "access/user_rights.h"
#include "app/subsystem_forms.h"
#include "database/connection.h"
#include "database/schema.h"
#include "kit/opener.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/app/every_screen.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// The first cell of the first rows that `view` lets a person type into.
QModelIndex typed_cell(QAbstractItemView& view)
{
    QAbstractItemModel* model = view.model();
    if (!model || view.editTriggers() == QAbstractItemView::NoEditTriggers || !view.isVisible())
        return {};
    auto* table = qobject_cast<QTableView*>(&view);
    for (int r = 0; r < std::min(model->rowCount(), 3); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex cell = model->index(r, c);
            if ((model->flags(cell) & Qt::ItemIsEditable) && !(table && table->isColumnHidden(c)))
                return cell;
        }
    return {};
}

// The screen's grids: the named views in its own window (not the lists
// its drop-downs and completers pop up, which have no name), each a row
// by its place among them and its name.
QList<QAbstractItemView*> grids_of(QWidget& screen)
{
    QList<QAbstractItemView*> out;
    for (QAbstractItemView* v : screen.findChildren<QAbstractItemView*>())
        if (v->window() == screen.window() && !v->objectName().isEmpty())
            out << v;
    return out;
}

} // namespace

class tst_closed_mid_edit : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::dialogue_recorder dialogues_;

    static QWidget* made(const QString& form) { return form_registry::instance().create(form); }

private slots:
    void initTestCase()
    {
        conn_ = test::open_every_screen(dialogues_);
        test::grant_every_right();
    }

    void cleanupTestCase() { dialogues_.stop(); }

    void closed_with_a_cell_open_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("grid");
        QStringList names = form_registry::instance().names();
        names.sort(Qt::CaseInsensitive);
        int rows = 0;
        for (const QString& name : names) {
            std::unique_ptr<QWidget> w(made(name));
            if (!w)
                continue;
            w->show();
            const QList<QAbstractItemView*> grids = grids_of(*w);
            for (int g = 0; g < grids.size(); ++g)
                if (typed_cell(*grids.at(g)).isValid()) {
                    QTest::addRow("%s %d %s", qPrintable(name), g, qPrintable(grids.at(g)->objectName())) << name << g;
                    ++rows;
                }
        }
        qInfo("%d grids with a cell to type into", rows);
        QVERIFY(rows > 10);
    }

    void closed_with_a_cell_open()
    {
        QFETCH(QString, form);
        QFETCH(int, grid);
        std::unique_ptr<QWidget> w(made(form));
        QVERIFY(w);
        w->show();
        QAbstractItemView* view = grids_of(*w).value(grid);
        QVERIFY(view);
        const QModelIndex cell = typed_cell(*view);
        QVERIFY(cell.isValid());
        view->setCurrentIndex(cell);
        view->setFocus();
        view->edit(cell);
        const QPointer<QWidget> editor = view->indexWidget(cell);
        if (!editor)
            QSKIP("the cell opens no editor");
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : editor.data(), QStringLiteral("9"));
        dialogues_.clear();
        w.reset();
        QVERIFY(!editor);
        QVERIFY2(dialogues_.shown.isEmpty(), qPrintable(dialogues_.shown.join(QStringLiteral(" | "))));
    }
};

KAVON_DB_TEST_MAIN(tst_closed_mid_edit)
#include "tst_closed_mid_edit.moc"
