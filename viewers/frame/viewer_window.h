#pragma once
// The window of a viewer: a read-only document view (documents/item_views/
// document_view.h) with the viewer's own part on its first tab and the
// viewer's rules, opened by its form name.
#include <optional>

#include "documents/item_views/document_view.h"
#include "viewers/frame/viewer_rules.h"

namespace kavon {
struct login_state;
}

namespace kavon::viewers {

class viewer_window : public documents::document_view {
    Q_OBJECT
public:
    // On the session: its connection, user, rights and layout folder.
    viewer_window(const viewer_descriptor& decl, login_state& state, const std::optional<documents::captured_item>& item,
                  qint64 key, QWidget* parent = nullptr);
    // For tests: a connection, actor and right of their own.
    viewer_window(const viewer_descriptor& decl, connection& conn, documents::referral_actor actor,
                  bool may_view_documents, const std::optional<documents::captured_item>& item, qint64 key,
                  const QString& layout_folder = {}, QWidget* parent = nullptr);

    viewer_rules& rules() { return static_cast<viewer_rules&>(document_view::rules()); }
    // The viewer's own part (none: the viewer declares none).
    viewer_part* part() const { return part_; }

protected:
    QWidget* own_part() override;
    int own_part_share() const override { return hooks_.part_share; }
    void document_shown() override;
    void activated_again() override;
    bool lines_shown(std::vector<kit::field_row>& lines) override;

private:
    viewer_hooks hooks_;   // the declaration's, over this window
    viewer_part* part_ = nullptr;
};

// Registers a viewer with the opener under its form name: a child window
// on the current login, opened at args["key"] for the captured item
// args["item"] (none: a link or the menu opened it). Adding a form again
// replaces its declaration.
void add_viewer(viewer_descriptor decl);
const viewer_descriptor* viewer_of(const QString& form);

} // namespace kavon::viewers
