/*
 * Hands one document to the spool command for a list of recipients and logs it once the command
 * has succeeded. `send_fax` runs the checks first, builds the argument vector with
 * `fax_arguments`, reads the server stamp, runs the command and then writes the log rows. That
 * order matters: a refused or failed step returns before the command runs or before anything is
 * logged.
 */
#include "sending/fax_send.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "database/data_root.h"
#include "database/db_error.h"
#include "database/system_log.h"
#include "sending/sending_log.h"

namespace kavon::sending {

namespace {

// `amal` holds the document's path.
constexpr int document_width = 200;

bool run_spool(const fax_spool& spool, const QStringList& arguments)
{
    // The setting may carry fixed arguments: "spool -q" gives the program "spool" and the word
    // "-q", which stays ahead of the job's arguments. A blank setting gives no words.
    QStringList words = QProcess::splitCommand(spool.command);
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, words + arguments, QIODevice::ReadOnly);
    // The limit applies separately to the start and to the run.
    if (!process.waitForStarted(spool.timeout_ms))
        return false;
    if (!process.waitForFinished(spool.timeout_ms)) {
        // A killed process gets up to five seconds to end before `process` is destroyed.
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    // The exit code has a meaning only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

fax_spool installation_fax_spool()
{
    fax_spool spool;
    spool.command = installation_settings::value(fax_command_key).trimmed();
    // "45" gives 45000 ms; unset, zero, negative or non-numeric text keeps the default.
    bool ok = false;
    const int seconds = installation_settings::value(fax_timeout_key).trimmed().toInt(&ok);
    if (ok && seconds > 0)
        spool.timeout_ms = seconds * 1000;
    return spool;
}

bool is_fax_number(const QString& number)
{
    // The plus sign demands at least one character, and spaces do not match, so callers trim
    // first.
    static const QRegularExpression form(QStringLiteral("^[0-9+*#,]+$"));
    return form.match(number).hasMatch();
}

QString dialled_number(const QString& outside_line, const QString& number)
{
    // "9" and "88776655" give "9,88776655"; a blank prefix adds no comma.
    const QString prefix = outside_line.trimmed();
    return prefix.isEmpty() ? number.trimmed() : prefix + u',' + number.trimmed();
}

QStringList fax_arguments(const fax_job& job)
{
    // The order is positional. An empty server stays as an empty argument, so the document is
    // still second; two recipients make seven arguments.
    QStringList out{job.server.trimmed(), job.document.trimmed(), job.sender.trimmed()};
    for (const recipient& r : job.rows)
        out << dialled_number(job.outside_line, r.address) << r.name.trimmed();
    return out;
}

QString bad_fax_number_message(const QString& number)
{
    return QStringLiteral(" شماره فکس ") + number + QStringLiteral(" صحيح نميباشد .... ارسال امكان پذير نيست ");
}

fax_outcome send_fax(const store::login& who, const fax_job& job, const fax_spool& spool)
{
    const sending_kind_decl& kind = kind_decl(sending_kind::fax);
    if (!who.allowed(kind.right))
        return {false, no_access_notice};
    if (job.rows.empty())
        return {false, kind.empty_list};
    const QString line = job.outside_line.trimmed();
    if (!line.isEmpty() && !is_fax_number(line))
        return {false, bad_fax_number_message(line)};
    for (const recipient& r : job.rows)
        if (!is_fax_number(r.address.trimmed()))
            return {false, bad_fax_number_message(r.address.trimmed())};
    // No argument may pass for one of the command's options.
    const QStringList arguments = fax_arguments(job);
    for (const QString& a : arguments)
        if (a.startsWith(u'-'))
            return {false, fax_failed_notice, true};
    const QString document = job.document.trimmed();
    const QFileInfo file(document);
    // A path of exactly 200 characters passes, 201 does not.
    if (spool.command.trimmed().isEmpty() || document.isEmpty() || document.size() > document_width
        || !file.isFile() || !file.isReadable())
        return {false, fax_failed_notice, true};
    // Read before the command runs, so a database failure here stops the job before anything is
    // faxed.
    QString stamp;
    try {
        stamp = companies::server_stamp(who.db());
    } catch (const db_error&) {
        return {false, fax_failed_notice, true};
    }
    if (!run_spool(spool, arguments))
        return {false, fax_failed_notice, true};
    // The log takes the number as listed, without the outside-line prefix.
    std::vector<log_entry> rows;
    for (const recipient& r : job.rows)
        rows.push_back({document, QStringLiteral(" ارسال بشماره : ") + r.address.trimmed()
                                      + QStringLiteral(" به شرکت : ") + r.name.trimmed()});
    // The job is the fax service's now; a log that cannot be written is
    // reported by the caller as the database's failure.
    write_send_log(who, kind.log_table, stamp, rows);
    return {true, fax_sent_notice};
}

} // namespace kavon::sending
