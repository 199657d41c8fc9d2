#pragma once
#include <QString>

#include "secretariat/workflow/sender_kinds.h"

class QWidget;

namespace kavon {
class connection;
struct login_state;
}
namespace kavon::store {
struct login;
struct loaded_document;
}

namespace kavon::secretariat {

class sender_store;

// What the parts of a sender screen (files, body, pages, voice and note)
// read of the screen they stand on. The screen implements it.
class sender_host {
public:
    virtual ~sender_host() = default;
    virtual login_state& session() const = 0;
    virtual sender_store& documents() = 0;
    virtual sender_kind kind() const = 0;
    // The stored document shown; 0 while none is or a new one is typed.
    virtual qint64 shown_number() const = 0;
    virtual bool adding() const = 0;
    virtual bool shown_final() const = 0;
    // The stored document shown as it was loaded, with its register: its
    // pages and files carry it, so a change of them is refused when another
    // document stands at its number meanwhile. Unset while none is shown.
    virtual store::loaded_document loaded_document() = 0;
    // The subject as it stands in its box.
    virtual QString subject() const = 0;
    // The screen as the parent of messages and dialogs.
    virtual QWidget* host_widget() = 0;
    // A part changed what the screen must read again (the document was
    // changed or deleted meanwhile: the screen shows it anew).
    virtual void reload_shown() = 0;
};

} // namespace kavon::secretariat
