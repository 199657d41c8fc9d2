#pragma once
// What one viewer of a sibling program's document is: the declaration of a
// read-only document view (documents/item_views/document_view_decl.h: the
// captured cartable item, the settings rows, the document, the seen row,
// the answer, the pages, the histories and the links), with the viewer's
// own part of its window and what the viewer does over that window.
#include <functional>
#include <vector>

#include "documents/item_views/document_view_decl.h"

namespace kavon::viewers {

class viewer_part;
class viewer_window;

using viewer_document = documents::shown_document;
using link_target = documents::view_link_target;
using link_order = documents::view_link_order;
using viewer_link = documents::view_link;
using viewer_flag = documents::view_flag;
using viewer_page_tab = documents::view_page_tab;
using viewer_role = documents::view_role;
using documents::approval_context;
using documents::request_approval;
using documents::rounding;

// What a viewer does over the frame's window, which the window keeps.
struct viewer_hooks {
    // The lines as the window shows them (typed amounts included), which
    // the approval writes; unset: the document's lines as read.
    std::function<std::vector<kit::field_row>(viewer_window& window)> shown_lines{};
    // The viewer's own part of the window (header, lines, totals) on the
    // first tab, taking `part_share` of its room; and what the viewer does
    // besides once its part shows the document read.
    std::function<viewer_part*(viewer_window& window)> parts{};
    int part_share = 3;
    std::function<void(viewer_window& window)> show{};
};

struct viewer_descriptor : documents::document_view_decl, viewer_hooks {};

// The approval of a goods request (`table`, its lines `lines_table`): a
// line names its item (`part`) and writes the approved quantity with the
// requested one, its centre, project, contract and remarks, the two
// quantities as amounts.
request_approval goods_request_approval(const QString& table, const QString& lines_table);

} // namespace kavon::viewers
