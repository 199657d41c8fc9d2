/*
 * Refills the list tab of a record screen from one of three places, tried in order by
 * reload_list(). A screen that fills its own list only has the saved grid layout applied; one with
 * a list connection and a declared table goes through reload_list_query(); the rest get
 * list_rows() copied into a plain item model. The query path keeps one model for the life of the
 * screen and gives it a new query on each reload.
 */
#include "kit/record/record_screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "database/store/query_model.h"
#include "services/data/pick_lists.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/open_editors.h"
#include "kit/record/declared_rules.h"
#include "kit/record/record_prompts.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "kit/grid/grid_proxy.h"
#include "kit/widgets/boxes.h"
#include "services/ui/escape.h"
#include "services/ui/form_host.h"
#include "services/ui/grid_layout.h"

// The list tab of a record screen: its rows read again.
namespace kavon::record {

void record_screen::reload_list()
{
    if (!list_grid_)
        return;
    if (own_list_) {
        load_saved_grid_layout(list_grid_);
        return;
    }
    // Both a connection and a declared table are needed for the query path; with either missing
    // the rows come from list_rows() below.
    if (connection* conn = rules().list_connection(); conn && !declaration_.table.isEmpty()) {
        reload_list_query(*conn);
        return;
    }
    list_model_->removeRows(0, list_model_->rowCount());
    for (const list_row& r : list_rows()) {
        QList<QStandardItem*> items;
        for (const QString& cell : r.cells) {
            auto* item = new QStandardItem(cell);
            // The key goes on every cell, so it can be read from whichever column of the row is at
            // hand.
            item->setData(r.key, Qt::UserRole);
            items << item;
        }
        // A row without cells still gets one blank item, since the key is stored on items and
        // would otherwise be lost.
        if (items.isEmpty()) {
            auto* item = new QStandardItem;
            item->setData(r.key, Qt::UserRole);
            items << item;
        }
        list_model_->appendRow(items);
    }
    load_saved_grid_layout(list_grid_);
}

void record_screen::reload_list_query(connection& conn)
{
    QStringList columns = declaration_.list_columns.isEmpty() ? fields_->listed_columns() : declaration_.list_columns;
    QStringList captions =
        declaration_.list_headers.isEmpty() ? fields_->listed_captions() : declaration_.list_headers;
    // -1 when the key is not among the listed columns; both branches below turn that into a real
    // place.
    list_key_column_ = int(columns.indexOf(declaration_.key_column));
    // Listed by the result's keys, the key leads: with its caption when it
    // is listed, else hidden.
    bool hidden_key = false;
    int key_place = 0;
    if (declaration_.list_shows_result) {
        QString caption;
        // With columns name, code, city and key code, key_place is 1 and the columns become code,
        // name, city. An unlisted key gives max(0, -1) = 0, so no section is moved later.
        key_place = std::max(0, list_key_column_);
        if (list_key_column_ >= 0) {
            columns.removeAt(list_key_column_);
            if (list_key_column_ < captions.size())
                caption = captions.takeAt(list_key_column_);
        }
        hidden_key = caption.isEmpty();
        columns.prepend(declaration_.key_column);
        captions.prepend(caption);
        list_key_column_ = 0;
    } else if (list_key_column_ < 0) {
        // The unlisted key goes last without a caption: two listed columns put it at index 2,
        // which the loop at the end hides.
        list_key_column_ = int(columns.size());
        columns << declaration_.key_column;
    }
    store::declared_query query = rules().list_query(conn, declaration_.table);
    query.select(columns).order_by(declaration_.key_column);
    if (declaration_.list_distinct)
        query.distinct();
    if (!list_query_model_) {
        list_query_model_ = new store::query_model(query, this);
        // This branch runs once, so headers, widths and the user's column order survive later
        // reloads.
        if (declaration_.list_fill) {
            // The shown columns are the fill's, named as the listed ones.
            list_query_model_->set_computed_columns(columns, declaration_.list_fill);
            list_query_model_->show_query_columns(false);
        }
        list_query_model_->set_headers(captions);
        list_grid_->set_source(list_query_model_);
        // The key read first stands at its listed place.
        if (declaration_.list_shows_result && declaration_.list_key_in_place && key_place > 0)
            list_grid_->horizontalHeader()->moveSection(list_grid_->horizontalHeader()->visualIndex(0), key_place);
        if (!declaration_.list_twips.empty()) {
            // Declared widths come first, so a layout the user saved is applied over them.
            apply_list_widths();
            load_saved_grid_layout(list_grid_);
        }
    } else {
        list_query_model_->set_query(query);
    }
    if (declaration_.list_shows_result) {
        if (result_keys_)
            list_query_model_->set_key_stream(*result_keys_);
        else
            list_query_model_->set_keys(navigator().result());
    }
    // A column is hidden when no caption reaches it, or when it is the leading key without a
    // caption.
    for (int c = 0; c < int(columns.size()); ++c)
        list_grid_->setColumnHidden(c, c >= int(captions.size()) || (hidden_key && c == 0));
    list_reloaded();
}

} // namespace kavon::record
