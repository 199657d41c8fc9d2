#pragma once
// Stands in for the desktop while it records: every path the program
// hands to the desktop to open is kept in `handed`, in order, and nothing
// is opened. Started with `taken` false it is a desktop without a
// launcher: no application takes what it is handed.
#include <QStringList>

#include "services/files/safe_open.h"

namespace kavon::test {

class desktop_opens {
public:
    desktop_opens() = default;
    desktop_opens(const desktop_opens&) = delete;
    desktop_opens& operator=(const desktop_opens&) = delete;
    ~desktop_opens() { stop(); }

    // Starts recording afresh: nothing kept.
    void start(bool taken = true)
    {
        handed.clear();
        recording_ = true;
        set_desktop_open_hook([this, taken](const QString& path) {
            handed << path;
            return taken;
        });
    }
    // Gives the opening back to the desktop.
    void stop()
    {
        if (recording_)
            set_desktop_open_hook({});
        recording_ = false;
    }

    QStringList handed;

private:
    bool recording_ = false;
};

} // namespace kavon::test
