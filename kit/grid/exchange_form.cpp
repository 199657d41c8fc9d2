/*
 * Gives exchange screens their common window setup and connects their buttons to the screen's own
 * work. An import screen gets the folder row built in exchange_grid.cpp, an export screen two
 * buttons and a pair of date boxes. The pieces come back in small structs of pointers, left for
 * the caller to place on the form.
 */
#include "kit/grid/exchange_form.h"

#include <QPushButton>
#include <QWidget>

#include "kit/opener.h"
#include "services/data/persian_date_edit.h"
#include "services/ui/look.h"

namespace kavon::kit {

void set_up_exchange_form(QWidget* form, const QString& name, const QString& caption)
{
    form->setObjectName(name);
    mark_child_screen(form);
    form->setWindowTitle(caption);
    form->setLayoutDirection(Qt::RightToLeft);
    apply_form_look(form);
}

// `choose` is kept as a pointer and followed at each press of the folder button, so the function
// it points to must outlive the form; `read` and `write` are copied into their connections.
exchange_folder_row set_up_import_form(QWidget* form, const QString& name, const QString& caption,
                                       const QString& folder_title, const std::function<QString(QWidget*)>* choose,
                                       const std::function<void()>& read, const std::function<void()>& write)
{
    set_up_exchange_form(form, name, caption);
    const exchange_folder_row row = make_exchange_folder_row(form, folder_title, QStringLiteral("ذخيره بصورت سند"), choose);
    QObject::connect(row.calc, &QPushButton::clicked, form, read);
    QObject::connect(row.update, &QPushButton::clicked, form, write);
    return row;
}

export_buttons make_export_buttons(QWidget* form, const std::function<void()>& read,
                                   const std::function<void()>& write)
{
    export_buttons b;
    b.calc = named_button(form, "m_calc", QStringLiteral("محاسبه"));
    b.update = named_button(form, "update", QStringLiteral("ذخيره بصورت XML"));
    QObject::connect(b.calc, &QPushButton::clicked, form, read);
    QObject::connect(b.update, &QPushButton::clicked, form, write);
    return b;
}

exchange_dates make_exchange_dates(QWidget* owner, const char* button, const QString& caption)
{
    exchange_dates dates;
    dates.from = new persian_date_edit(owner);
    dates.from->setObjectName(QStringLiteral("mdate1"));
    dates.to = new persian_date_edit(owner);
    dates.to->setObjectName(QStringLiteral("mdate2"));
    dates.copy = named_button(owner, button, caption);
    // The box pointers are captured by value because `dates` is a local. Only a press copies: a
    // later change of the first date leaves the second as it was.
    QObject::connect(dates.copy, &QPushButton::clicked, owner,
                     [from = dates.from, to = dates.to] { to->set_date_text(from->date_text()); });
    return dates;
}

} // namespace kavon::kit
