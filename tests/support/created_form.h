#pragma once
// A screen made by the opener's registry without showing it, owned by the
// test.
#include <QString>
#include <QWidget>
#include <memory>

#include "kit/opener.h"

namespace kavon::test {

// The screen registered under `name` when it is a `Form`; null (and nothing
// left behind) when the name is unknown or makes another kind of screen.
template <class Form>
std::unique_ptr<Form> created_form(const QString& name)
{
    std::unique_ptr<QWidget> w(form_registry::instance().create(name));
    auto* screen = qobject_cast<Form*>(w.get());
    if (screen)
        w.release();
    return std::unique_ptr<Form>(screen);
}

} // namespace kavon::test
