// The letter screen's find boxes (by register number and by letter number)
// and the search tab's reset.
#include "secretariat/letters_ui/letter_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/fields/declared_fields.h"
#include "kit/search/search_panel.h"
#include "kit/widgets/boxes.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_pick_lists.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

void letter_form::build_find_boxes()
{
    const auto make = [this](const char* name, const char* over, int longest, bool letter_number) {
        QWidget* field = fields()->box(QLatin1String(over));
        if (!field)
            return static_cast<QLineEdit*>(nullptr);
        auto* box = new QLineEdit(field->parentWidget());
        box->setObjectName(QLatin1String(name));
        box->setMaxLength(longest);
        box->hide();
        if (!letter_number)
            box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        // Leaving the box (or Enter) hides it and finds what it holds.
        connect(box, &QLineEdit::editingFinished, this, [this, box, letter_number] {
            if (box->isHidden())
                return;
            const QString typed = box->text();
            box->hide();
            if (letter_number)
                find_by_letter_number(typed);
            else
                find_by_number(typed);
        });
        field->installEventFilter(this);
        return box;
    };
    find_num_ = make("find_num", "mdaftar_num", 10, false);
    find_nameh_ = make("find_nameh", "mnameh_num", 20, true);

    // The search tab's reset beside its search button.
    if (QPushButton* reset = add_search_button(QStringLiteral("m_undo"), QStringLiteral("پاك كردن")))
        connect(reset, &QPushButton::clicked, this, [this] { reset_search(); });
}

bool letter_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == fields()->box(QStringLiteral("mdaftar_num")))
            open_find(false);
        else if (watched == fields()->box(QStringLiteral("mnameh_num")))
            open_find(true);
    }
    return record_screen::eventFilter(watched, event);
}

bool letter_form::open_find(bool letter_number)
{
    QLineEdit* box = find_box(letter_number);
    if (!box || edit_machine().adding())
        return false;
    QWidget* over = fields()->box(letter_number ? QStringLiteral("mnameh_num") : QStringLiteral("mdaftar_num"));
    box->setGeometry(over->geometry());
    box->clear();
    box->raise();
    box->show();
    box->setFocus();
    return true;
}

bool letter_form::show_found(const std::function<std::optional<letters::letter>()>& read, const QString& none)
{
    std::optional<letters::letter> found;
    try {
        found = read();
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Nothing found: said, and the letter shown stays.
    if (!found) {
        show_notice(none);
        return false;
    }
    return show_key(QVariant(found->number()));
}

bool letter_form::find_by_number(const QString& typed)
{
    const QString wanted = typed.trimmed();
    const QString shown = fields()->box_as<QLineEdit>(QStringLiteral("mdaftar_num"))->text();
    if (wanted.isEmpty())
        return false;
    // The secretariat's incoming screen looks nothing up for 0.
    if (variant_.edition == letters::letter_edition::secretariat && variant_.kind == 1 && wanted.toLongLong() == 0)
        return false;
    // The incoming screen compares the numbers, the outgoing screen the
    // trimmed texts, the internal screen the texts as typed.
    const bool same = variant_.kind == 1   ? wanted.toLongLong() == shown.trimmed().toLongLong()
                      : variant_.kind == 2 ? wanted == shown.trimmed()
                                           : typed == shown;
    if (same)
        return false;
    return show_found([&] { return store().find(wanted.toLongLong()); }, letters::letter_texts::no_such_number);
}

bool letter_form::find_by_letter_number(const QString& typed)
{
    const QString wanted = typed.trimmed();
    if (wanted.isEmpty() || wanted == fields()->box_as<QLineEdit>(QStringLiteral("mnameh_num"))->text())
        return false;
    return show_found([&] { return store().find_by_letter_number(wanted); },
                      letters::letter_texts::no_such_letter_number);
}

void letter_form::reset_search()
{
    if (!search_panel())
        return;
    search_panel()->clear();
    // The screen's own filters: the picked parties, centre, project and
    // line places, and the unanswered box.
    for (const letters::screen_filter& f : letters::letter_store::screen_filters(kind(), variant_.edition)) {
        QWidget* box = search_box(f.box);
        if (auto* check = qobject_cast<QCheckBox*>(box)) {
            check->setChecked(false);
        } else if (auto* pick = qobject_cast<kit::pick_box*>(box)) {
            pick->set_code(QString());
            letter_pick_lists::set_party(pick, QString(), QString());
        }
    }
    // The list empty, shown next in its saved layout; the steps walk the
    // whole register again.
    clear_search_result();
    if (result_)
        result_->set_keys({});
    ++searches_;
    for (QCheckBox* box : groups_)
        if (box)
            box->setChecked(false);
}

} // namespace kavon::secretariat
