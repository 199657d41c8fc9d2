#pragma once
// What every view of a referred document is made of, whether it is an item
// view of the cartable's own kinds or a viewer of a sibling program's
// document: the pages read only, the referral history of one line table,
// the grids' layout files and the window kept on the screen.
#include <QString>

#include "documents/referral/referral_service.h"

class QTableView;
class QWidget;

namespace kavon {
class connection;
}

namespace kavon::kit {
class page_set_panel;
}

namespace kavon::documents {

class referral_lines_grid;

// The scanned pages of a document, read only, in the viewer `image_name`.
kit::page_set_panel* reading_pages(const QString& image_name, QWidget* parent = nullptr);
// Shows the pages of document `number` under the kind's code in `store`
// ("pictures" unless the kind keeps them under another code); a kind
// without a code there, or number 0, shows none.
void show_pages_of(kit::page_set_panel& pages, connection& conn, const referral_actor& actor,
                   const document_kind& kind, qint64 number, const QString& code = {});

// How one referral history shows.
struct history_look {
    QString sent_caption;     // caption of the sent column; empty: the grid's own
    QString note_caption;     // caption of the note column; empty: the grid's own
    bool dates_only = false;  // sent and answer dates rather than date and time
    bool approvals = false;   // the "تاييد" and "عدم تاييد" ticks of each answer
    bool by_referral_time = false;   // lines by their referral time rather than by line number
};

// The stored lines of document `number` in line table `line_table` of the
// kind, read, nothing typed.
referral_lines_grid* history_grid(connection& conn, const referral_actor& actor, const document_kind& kind,
                                  const QString& line_table, const history_look& look, qint64 number,
                                  QWidget* parent = nullptr);

// A grid whose layout file is in `folder` takes its columns from it (unless
// `read` is false); one whose file is missing writes it there. An empty
// folder or file name does nothing.
void apply_layout_file(QTableView* grid, const QString& folder, const QString& file, bool read = true);

// A view enlarged by the zoom on a small screen is made no larger than the
// screen's available part, its window frame taken off, and moved wholly
// onto it, its caption and its buttons in view; fitted again once the
// window manager has framed it. Both view bases call it when they show.
void keep_on_screen(QWidget& view);

} // namespace kavon::documents
