#pragma once
// Screens declared as data and held by their form name for the life of the
// program, each declaration in one place, which the factory the opener
// keeps for it refers to: adding a form again replaces its declaration
// there, and the screens opened from then on show the new one.
#include <QString>
#include <deque>
#include <functional>

#include "kit/opener.h"

namespace kavon::kit {

template <typename Decl>
class declared_forms {
public:
    using maker = std::function<QWidget*(const Decl& decl, const form_args& args)>;

    // Holds `decl` and registers its form with the opener, which opens what
    // `make` makes of it.
    const Decl& add(Decl decl, maker make)
    {
        // The deque's own element, found through the const look-up.
        auto* held = const_cast<Decl*>(of(decl.form));
        held = held ? &(*held = std::move(decl)) : &all_.emplace_back(std::move(decl));
        form_registry::instance().add(held->form, [held, make = std::move(make)](const form_args& args) {
            return make(*held, args);
        });
        return *held;
    }
    // The declaration of `form`, or null.
    const Decl* of(const QString& form) const
    {
        for (const Decl& d : all_)
            if (d.form == form)
                return &d;
        return nullptr;
    }
    // Every declaration, in the order first added.
    const std::deque<Decl>& all() const { return all_; }

private:
    std::deque<Decl> all_;   // a deque: adding never moves what the factories refer to
};

} // namespace kavon::kit
