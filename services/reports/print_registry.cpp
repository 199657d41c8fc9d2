/*
 * Keeps the print forms in tables keyed by upper-cased name, so lookups ignore case, and reads the
 * description box of a screen. Makers are run through show(), while declared forms sit in a
 * separate list.
 */
#include "services/reports/print_registry.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace kavon {

print_form_registry& print_form_registry::instance()
{
    static print_form_registry registry;
    return registry;
}

void print_form_registry::add(const QString& form, print_form_maker maker)
{
    makers_.insert(form.toUpper(), std::move(maker));
}

// Drops the maker alone; a declared form or a screen's link of that name stays.
void print_form_registry::remove(const QString& form)
{
    makers_.remove(form.toUpper());
}

bool print_form_registry::contains(const QString& form) const
{
    return makers_.contains(form.toUpper());
}

// A null result means either no maker or nothing printed; contains() tells the two apart.
QWidget* print_form_registry::show(const QString& form, QWidget* screen, const report_context& context) const
{
    const auto it = makers_.constFind(form.toUpper());
    return it == makers_.constEnd() ? nullptr : (*it)(screen, context);
}

void print_form_registry::add_declared(const QString& form, std::function<print_form_def()> definition)
{
    // Registering again (a second registration of the folder) replaces.
    for (declared_form& d : declared_)
        if (d.form.compare(form, Qt::CaseInsensitive) == 0) {
            // The entry keeps its place and its first spelling.
            d.definition = std::move(definition);
            return;
        }
    declared_.push_back({form, std::move(definition)});
}

void print_form_registry::add_screen_form(const QString& screen, const QString& form)
{
    screen_forms_.insert(screen.toUpper(), form);
}

QString print_form_registry::screen_form(const QString& screen) const
{
    return screen_forms_.value(screen.toUpper());
}

// A null box fails each cast and gives an empty text, so the result of comment_box can be passed
// straight in.
QString text_of(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->toPlainText();
    return {};
}

QWidget* comment_box(QWidget* screen)
{
    if (!screen)
        return nullptr;
    // Compared by hand because findChildren matches names case-sensitively.
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (w->objectName().compare(QLatin1String("comment"), Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

} // namespace kavon
