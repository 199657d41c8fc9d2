#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

#include "documents/referral/referral_service.h"
#include "services/files/safe_open.h"

namespace kavon {
class connection;
}

namespace kavon::kit {
class desktop_editor;
}

namespace kavon::secretariat {

// The body of a drafted letter in its item view: the letter's one body row
// (`data_public` under the drafted letter's code, row 0), opened in the
// desktop's editor on a private copy ("Microsoft Word"), and handed to the
// answer only when the editor changed it. A final letter's body opens
// read-only and is never stored; a letter finalised while its view was
// open refuses the answer that would store a changed body.
class drafted_body : public QObject {
    Q_OBJECT
public:
    drafted_body(connection& conn, short company, qint64 number, QObject* parent = nullptr);
    ~drafted_body() override;

    // Reads the stored body and the letter's final flags.
    void load();

    bool final() const { return final_; }
    bool stored() const { return stored_; }
    // The name the copy takes: the stored body's suffix, a new body a .docx.
    const QString& name() const { return name_; }

    // The body in hand becomes `bytes` of a file of `suffix` (imported,
    // copied from another letter, converted); changed() then tells them
    // from the stored body.
    void replace(const QByteArray& bytes, const QString& suffix);
    // The stored body's path (where it was taken from); empty without one.
    const QString& stored_path() const { return path_; }

    // "Microsoft Word".
    open_result open();
    // The body as it stands now.
    QByteArray bytes() const;
    // Whether the editor changed the body (never for a final letter).
    bool changed() const;

    // The answer stores the body in its transaction, in place of the stored
    // one, only when it changed; it is then refused under the locks when
    // the letter became final meanwhile.
    void prepare(documents::answer_request& request) const;

    kit::desktop_editor& editor() const { return *editor_; }

    // The letter's body code in `data_public`.
    static int body_code();
    // The body row of drafted letter `number` of `company`: nullopt when
    // there is none, else its bytes (empty: a row without a body).
    static std::optional<QByteArray> stored_body(connection& conn, short company, qint64 number);
    // Whether the drafted letter `number` of `company` is final.
    static bool letter_final(connection& conn, short company, qint64 number);


private:
    connection& conn_;
    short company_;
    qint64 number_;
    bool final_ = false;
    bool stored_ = false;
    QString name_;
    QString path_;
    kit::desktop_editor* editor_ = nullptr;
};

} // namespace kavon::secretariat
