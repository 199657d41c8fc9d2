#include "secretariat/item_views/item_view.h"

#include <QKeyEvent>

#include "secretariat/item_views/answer_media.h"
#include "kit/session.h"
#include "services/login_state.h"

namespace kavon::secretariat {

// Placeholder until the base is filled in.
item_view::item_view(const item_view_decl& decl, login_state& state, const captured_item& item, QWidget* parent)
    : item_view(decl, kit::session_connection(state),
                referral_actor{state.current_company, state.current_user_serial, state.current_user_name,
                               state.today_persian},
                item, parent)
{
}

item_view::item_view(const item_view_decl& decl, connection& conn, referral_actor actor, const captured_item& item,
                     QWidget* parent)
    : QDialog(parent), decl_(decl), conn_(&conn), actor_(std::move(actor)), item_(item),
      media_(std::make_unique<answer_media>())
{
    setWindowTitle(decl_.caption);
    setLayoutDirection(Qt::RightToLeft);
}

item_view::~item_view() = default;

const document_kind& item_view::kind() const
{
    return document_kinds::registry().kind(decl_.kind);
}

bool item_view::store_answer()
{
    return false;
}

QWidget* item_view::history(int index) const
{
    return index >= 0 && index < int(histories_.size()) ? histories_[size_t(index)] : nullptr;
}

bool item_view::history_shown(int index) const
{
    return index >= 0 && index < int(history_shown_.size()) && history_shown_[size_t(index)];
}

QLineEdit* item_view::field(const QString& name) const
{
    for (const auto& [n, box] : fields_)
        if (n == name)
            return box;
    return nullptr;
}

QLineEdit* item_view::add_field(QVBoxLayout*, const QString&, const QString&)
{
    return nullptr;
}

void item_view::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void item_view::reject()
{
    media_->discard();
    QDialog::reject();
}

void item_view::build() {}
void item_view::open_item() {}

} // namespace kavon::secretariat
