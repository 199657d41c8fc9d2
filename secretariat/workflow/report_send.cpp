#include "secretariat/workflow/report_send.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>

#include "database/data_root.h"
#include "database/store/typed_value.h"
#include "database/whole_file.h"
#include "documents/kinds/document_kinds.h"
#include "services/data/text_helpers.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// A page is read whole, up to this size.
constexpr qint64 largest_page = qint64(256) * 1024 * 1024;

const QString folder_prefix = QStringLiteral("report-");

QString automation_folder() { return data_root::file(QStringLiteral("automation")); }

// "report-<pid>-<six characters>": the process that made it.
qint64 owner_of(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^report-(\\d+)-[^/]{6}$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

bool blank_date(const QString& date)
{
    return date.trimmed().isEmpty() || store::is_blank_date(date);
}

} // namespace

namespace report_pages {

QString make_folder()
{
    QDir().mkpath(automation_folder());
    QTemporaryDir dir(QDir(automation_folder())
                          .filePath(folder_prefix + QString::number(QCoreApplication::applicationPid()) +
                                    QStringLiteral("-XXXXXX")));
    if (!dir.isValid())
        return {};
    dir.setAutoRemove(false);
    return dir.path();
}

QStringList files(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    QStringList out;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

bool remove_folder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    // Only a send's own folder, right under `automation`.
    if (owner_of(info.fileName()) < 0 ||
        QFileInfo(info.absolutePath()).canonicalFilePath() != QFileInfo(automation_folder()).canonicalFilePath())
        return false;
    QDir dir(info.absoluteFilePath());
    return dir.removeRecursively() && !dir.exists();
}

void sweep()
{
    const QDir dir(automation_folder());
    const qint64 own = QCoreApplication::applicationPid();
    for (const QString& name : dir.entryList({folder_prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const qint64 pid = owner_of(name);
        if (pid < 0 || pid == own)
            continue;
        // A process that is gone leaves its pages behind.
        if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
            remove_folder(dir.filePath(name));
    }
}

} // namespace report_pages

report_sender::report_sender(connection& conn, referral_actor actor) : conn_(conn), actor_(std::move(actor)) {}

std::optional<report_send_refusal> report_sender::check(const report_send_form& form)
{
    using namespace report_send_texts;
    if (blank_date(form.date))
        return report_send_refusal{no_date, QStringLiteral("mdate")};
    if (form.subject.trimmed().isEmpty())
        return report_send_refusal{no_subject, QStringLiteral("mmozoh")};
    if (form.text.trimmed().isEmpty())
        return report_send_refusal{no_text, QStringLiteral("mattach")};
    if (form.lines.empty())
        return report_send_refusal{no_lines, QStringLiteral("SSDBGrid1")};
    for (size_t i = 0; i < form.lines.size(); ++i)
        if (form.lines[i].recipient.trimmed().isEmpty())
            return report_send_refusal{no_recipient, QStringLiteral("SSDBGrid1"),
                                       form.lines[i].radif >= 0 ? form.lines[i].radif : int(i)};
    return std::nullopt;
}

QString report_sender::page_description(const QString& caption, int n)
{
    return caption + report_send_texts::page_word + u' ' + QString::number(n);
}

send_request report_sender::build(const report_send_form& form, std::vector<sent_file> pages) const
{
    send_request s;
    s.kind = &document_kinds::registry().kind(QStringLiteral("workflow"));
    s.document_register = workflow_document_register();
    s.record = workflow_record(actor_.today, form.subject, form.text, actor_.user_name);
    s.subject = form.subject.trimmed();
    s.lines = form.lines;
    for (referral_line& l : s.lines) {
        l.recipient = l.recipient.trimmed();
        l.action = l.action.trimmed();
        l.priority = l.priority.trimmed();
        // Referred on the session's date, as the request is dated.
        l.date = actor_.today;
    }
    s.files = std::move(pages);
    // Any post in use that the user's units allow: this screen offers every
    // kind's posts.
    s.recipient_kind_text = QString();
    s.with_document = [fault = fault](qint64, const QString&) -> std::optional<store::save_outcome> {
        if (fault)
            fault();
        return std::nullopt;
    };
    return s;
}

send_outcome report_sender::send(const report_send_form& form)
{
    send_outcome out;
    if (const auto refused = check(form)) {
        out.refusal = refused->message;
        return out;
    }
    std::vector<sent_file> pages;
    int n = 0;
    for (const QString& path : form.pages) {
        sent_file f;
        f.path = QFileInfo(path).absoluteFilePath();
        f.description = page_description(form.caption, ++n);
        if (!read_bounded_file(path, largest_page, f.bytes)) {
            out.refusal = report_send_texts::page_unreadable + path_in_text(path);
            return out;
        }
        pages.push_back(std::move(f));
    }
    return send_document(conn_, actor_, build(form, std::move(pages)));
}

} // namespace kavon::secretariat
