#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include "services/files/safe_open.h"

class QFileSystemWatcher;

namespace kavon::kit {

// A stored document edited in the desktop's own editor on a private copy.
// Opening writes the bytes into an owner-only folder of its own under the
// system's temporary folder (the file owner-only too) and hands the copy to
// the desktop by the safe opener's rules: a program or a script is never
// written out nor started. The editor saves into that copy; the bytes are
// read back from it only when they differ from what was handed out, and the
// copy is removed with its folder when the editor object goes (the view
// closed). A read-only document is handed out all the same but never read
// back. Tests stand in for the desktop with set_desktop_open_hook: the hook
// gets the copy's path and may write into it as an editor would.
class desktop_editor : public QObject {
    Q_OBJECT
public:
    // `name`: the copy's file name; its suffix picks the desktop's editor.
    desktop_editor(QByteArray bytes, QString name, QObject* parent = nullptr);
    ~desktop_editor() override;

    void set_read_only(bool read_only) { read_only_ = read_only; }
    bool read_only() const { return read_only_; }

    // Hands the document to the desktop. Opened again, the copy keeps what
    // the editor saved into it so far.
    open_result open();
    bool opened() const { return !copy_.isEmpty(); }

    // The document as it stands: what the editor saved into the copy, else
    // the bytes it was made with.
    QByteArray bytes();
    // Whether the editor saved something other than the bytes it was made with.
    bool changed();

    // The document becomes `bytes` (a file imported, another document's
    // body, a conversion) as if the editor had saved them, and `name`, when
    // given, the copy's name. A copy handed out already is written anew (a
    // copy under the old name removed), so the next opening shows them;
    // changed() compares them with the bytes the editor was made with.
    void replace_bytes(const QByteArray& bytes, const QString& name = {});

    const QByteArray& original() const { return original_; }
    const QString& name() const { return name_; }
    // The private copy's path; empty before the first opening.
    const QString& copy_path() const { return copy_; }

signals:
    // The editor saved the copy (as the watch on its folder sees it).
    void saved();

private:
    void take_copy();
    void remove_copy();

    QByteArray original_;
    QByteArray current_;   // the latest bytes read back (the original until then)
    QString name_;
    QString folder_;
    QString copy_;
    bool read_only_ = false;
    QFileSystemWatcher* watch_ = nullptr;
};

} // namespace kavon::kit
