/*
 * Carries the body of one drafted letter between its store row, the desktop editor and the answer
 * that saves it. load() reads the final state and row 0 and gives the bytes to a new editor;
 * replace() swaps the bytes in hand, and prepare() adds them to an answer only if they changed.
 * Finality is read at load() for the view and again when the answer's check runs.
 */
#include "secretariat/item_views/drafted_body.h"

#include <QFileInfo>

#include "database/store/attachment_store.h"
#include "kit/attach/desktop_editor.h"
#include "documents/kinds/document_kinds.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

const document_kind& drafted_kind() { return document_kinds::registry().kind(QStringLiteral("drafted_letter")); }

// The body keeps the format it was stored in; a letter without one starts
// from an empty .docx.
QString body_name(const QString& stored_path, qint64 number)
{
    // Backslashes become slashes so that a dot in a folder name is not taken for the suffix:
    // "a.b\letter" with number 12 gives "12.docx", and "a.b\letter.rtf" gives "12.rtf".
    QString path = stored_path.trimmed();
    path.replace(u'\\', u'/');
    const QString suffix = QFileInfo(path).suffix();
    return QStringLiteral("%1.%2").arg(number).arg(suffix.isEmpty() ? QStringLiteral("docx") : suffix);
}

} // namespace

drafted_body::drafted_body(connection& conn, short company, qint64 number, QObject* parent)
    : QObject(parent), conn_(conn), company_(company), number_(number)
{
    // An empty editor is made at once, so editor() can be dereferenced before load().
    name_ = body_name({}, number_);
    editor_ = new kit::desktop_editor({}, name_, this);
}

drafted_body::~drafted_body() = default;

int drafted_body::body_code()
{
    return drafted_kind().code_in(QStringLiteral("data_public")).toInt();
}

bool drafted_body::letter_final(connection& conn, short company, qint64 number)
{
    referral_actor actor;
    actor.company = company;
    return referral_service(conn, actor).document_final(drafted_kind(), number);
}

void drafted_body::load()
{
    final_ = letter_final(conn_, company_, number_);
    store::file_store files(conn_, {company_, body_code(), number_});
    const auto stored = files.file(0);
    const auto bytes = files.data(0);
    stored_ = stored && bytes && !bytes->isEmpty();
    path_ = stored ? stored->path : QString();
    name_ = body_name(path_, number_);
    // Each load() makes a new editor, so a reference taken from editor() earlier is no longer
    // valid.
    delete editor_;
    editor_ = new kit::desktop_editor(stored_ ? *bytes : QByteArray(), name_, this);
    editor_->set_read_only(final_);
}

std::optional<QByteArray> drafted_body::stored_body(connection& conn, short company, qint64 number)
{
    return store::file_store(conn, {company, body_code(), number}).data(0);
}

void drafted_body::replace(const QByteArray& bytes, const QString& suffix)
{
    // The made-up "body." only carries the suffix into body_name(): "pdf" for letter 12 gives
    // "12.pdf".
    name_ = body_name(QStringLiteral("body.") + suffix, number_);
    editor_->replace_bytes(bytes, name_);
}

open_result drafted_body::open() { return editor_->open(); }

QByteArray drafted_body::bytes() const { return editor_->bytes(); }

bool drafted_body::changed() const { return !final_ && editor_->changed(); }

void drafted_body::prepare(answer_request& request) const
{
    if (!changed())
        return;
    answer_file body;
    body.code = QString::number(body_code());
    body.radif = 0;   // the letter's one body row, replaced
    body.path = path_.trimmed().isEmpty() ? name_ : path_;
    body.bytes = editor_->bytes();
    request.files.push_back(std::move(body));
    connection* conn = &conn_;
    const short company = company_;
    const qint64 number = number_;
    auto earlier = request.check_locked;
    // Captures copies and the connection's address instead of `this`, so the check does not depend
    // on this object still existing, only on the connection. An earlier check runs first and its
    // refusal wins; an empty string means no refusal.
    request.check_locked = [conn, company, number, earlier]() -> QString {
        if (earlier)
            if (QString refusal = earlier(); !refusal.isEmpty())
                return refusal;
        return letter_final(*conn, company, number) ? referral_texts::document_final : QString();
    };
}

} // namespace kavon::secretariat
