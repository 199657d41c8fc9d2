#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace kavon {

struct report_context;
struct print_form_def;

// Makes and shows one print form for the screen in front; returns the
// report window, or nullptr when the form printed nothing.
using print_form_maker = std::function<QWidget*(QWidget* screen, const report_context& context)>;

// The print forms that exist, by name (case ignored). The folder that owns
// a screen registers its forms from its registration (`<folder>_forms.cpp`);
// the print button looks them up here and never knows the screen's class.
// A form the dispatch table names that nobody has registered yet is
// reported to the user instead of printed.
class print_form_registry {
public:
    static print_form_registry& instance();
    void add(const QString& form, print_form_maker maker);
    // A form printed by a screen of class `Screen` (any class the screen
    // widget derives from): `show(screen, context)` makes it; another screen
    // prints nothing.
    template <class Screen, class Show> void add_for(const QString& form, Show show)
    {
        add(form, [show = std::move(show)](QWidget* screen, const report_context& context) -> QWidget* {
            auto* own = dynamic_cast<Screen*>(screen);
            return own ? show(*own, context) : nullptr;
        });
    }
    void remove(const QString& form);
    bool contains(const QString& form) const;
    QWidget* show(const QString& form, QWidget* screen, const report_context& context) const;

    // A screen outside the dispatch table that prints one form of its own
    // (screen and form names, case ignored); empty when it has none.
    void add_screen_form(const QString& screen, const QString& form);
    QString screen_form(const QString& screen) const;

    // A form declared as data: its definition made without its screen, so
    // that every such print can be laid out and run at once.
    struct declared_form {
        QString form;
        std::function<print_form_def()> definition;
    };
    void add_declared(const QString& form, std::function<print_form_def()> definition);
    const std::vector<declared_form>& declared() const { return declared_; }

private:
    QHash<QString, print_form_maker> makers_;
    QHash<QString, QString> screen_forms_;
    std::vector<declared_form> declared_;
};

// The screen's description box (`comment`) and the text of a box, as the
// print forms that carry the description read it.
QWidget* comment_box(QWidget* screen);
QString text_of(QWidget* box);

} // namespace kavon
