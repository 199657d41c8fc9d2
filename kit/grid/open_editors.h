#pragma once

class QAbstractItemView;
class QWidget;

namespace kavon::kit {

// Takes what is typed into an open cell editor of every grid below `root`
// (`root` itself included) into its cell and closes the editor, as leaving
// the cell would; a save, a referral or a close then reads the grid as the
// user sees it. Grids not being edited are left as they are.
void commit_open_editors(QWidget* root);

// Lets the cell editors `view` holds open go without what is typed into
// them: nothing they hold reaches the cell, the view or its handlers. For
// a grid being destroyed, whose parts (and whose screen's) may be gone by
// the time its editors are deleted.
void drop_open_editors(QAbstractItemView& view);

// Once any widget holding `view` begins to be destroyed, the view emits no
// signal and drops its open editors. A screen's own parts are destroyed
// before Qt deletes its children; a child deleted before the view (the
// rows' model, a cell editor) would otherwise make the view report a
// change, or commit a cell, to handlers bound to the screen that is gone.
// Widgets that hold it later (the view moved to another parent) are
// followed.
void quiet_at_teardown(QAbstractItemView& view);

} // namespace kavon::kit
