#pragma once

class QWidget;

namespace kavon::kit {

// Takes what is typed into an open cell editor of every grid below `root`
// (`root` itself included) into its cell and closes the editor, as leaving
// the cell would; a save, a referral or a close then reads the grid as the
// user sees it. Grids not being edited are left as they are.
void commit_open_editors(QWidget* root);

} // namespace kavon::kit
