#pragma once
#include <QString>
#include <functional>

namespace kavon {

// How a check shows its refusal to the user. Checks stay free of widgets so
// they can run headless; a screen hands in the message form (or a notice).
using message_hook = std::function<void(const QString& message)>;

} // namespace kavon
