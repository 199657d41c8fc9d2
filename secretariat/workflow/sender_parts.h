#pragma once
#include <QObject>
#include <QWidget>

#include "secretariat/workflow/sender_host.h"
#include "secretariat/workflow/sender_store.h"

class QPushButton;

namespace kavon::secretariat {

// The tab of a workflow request's files: the sender's files (stored,
// added, removed, described, stored all at once), the recipients' answer
// files read only, the folder box and its import, copy-out and opening.
class sender_files_tab : public QWidget {
    Q_OBJECT
public:
    explicit sender_files_tab(sender_host& host, QWidget* parent = nullptr);
    ~sender_files_tab() override;
    // Shows the files of the stored document (0: none, the tab emptied).
    void show_document(qint64 number);
    void clear() { show_document(0); }

private:
    sender_host& host_;
};

// The tab of a drafted letter's body: shown from its stored bytes, opened
// in the desktop's word processor on a private copy, imported from a Word
// file of the folder box, stored, copied from another drafted letter of
// the company, converted.
class drafted_body_tab : public QWidget {
    Q_OBJECT
public:
    explicit drafted_body_tab(sender_host& host, QWidget* parent = nullptr);
    ~drafted_body_tab() override;
    void show_document(qint64 number);
    void clear() { show_document(0); }

private:
    sender_host& host_;
};

// The tab of a workflow request's scanned pages.
class sender_pages_tab : public QWidget {
    Q_OBJECT
public:
    explicit sender_pages_tab(sender_host& host, QWidget* parent = nullptr);
    ~sender_pages_tab() override;
    void show_document(qint64 number);
    void clear() { show_document(0); }

private:
    sender_host& host_;
};

// The document's own voice and note: the record, play and note buttons of
// the document tab. A recording or drawing waits until the screen's save
// binds it with the row; playing and showing read the stored bytes.
class sender_media : public QObject {
    Q_OBJECT
public:
    sender_media(sender_host& host, QPushButton* record, QPushButton* play, QPushButton* note, QObject* parent = nullptr);
    ~sender_media() override;
    void show_document(qint64 number);
    const waiting_media& waiting() const { return waiting_; }
    // After a save stored them, or when the screen drops its input.
    void clear_waiting() { waiting_ = {}; }

private:
    sender_host& host_;
    waiting_media waiting_;
};

} // namespace kavon::secretariat
