#include "sending/recipient_list.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <numeric>

#include "database/whole_file.h"
#include "services/data/persian_order.h"
#include "services/files/recordset_xml.h"

namespace kavon::sending {

namespace {

QString text_of(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

const sending_kind_decl& kind_decl(sending_kind kind)
{
    static const sending_kind_decl kinds[] = {
        {.kind = sending_kind::sms,
         .form = QStringLiteral("sms_form"),
         .caption = QStringLiteral("فرم ارسال اس ام اس"),
         .send_tab = QStringLiteral("ارسال اس ام اس"),
         .send_caption = QStringLiteral("ارسال اس ام اس"),
         .handover_address = QStringLiteral("mobile"),
         .file_address = QStringLiteral("tel"),
         .address_caption = QStringLiteral("شماره موبايل"),
         .has_text = true,
         .note = QStringLiteral("فقط شرکتهايي که داراي شماره موبايل هستند ليست شده است"),
         .file_prefix = QStringLiteral("SMS_file"),
         .empty_list = QStringLiteral(" ليست شماره موبايلها خالي ميباشد .... ارسال امكان پذير نيست "),
         .right = QStringLiteral("right_sms"),
         .setup_table = QStringLiteral("sms_setup"),
         .secret_columns = {QStringLiteral("password1")},
         .log_table = QStringLiteral("SMS_carbar_control")},
        {.kind = sending_kind::email,
         .form = QStringLiteral("email_form"),
         .caption = QStringLiteral("فرم ارسال ايميل"),
         .send_tab = QStringLiteral("ارسال ايميل"),
         .send_caption = QStringLiteral("ارسال ايميل"),
         .handover_address = QStringLiteral("e_mail"),
         .file_address = QStringLiteral("email"),
         .address_caption = QStringLiteral("آدرس ايميل"),
         .note = QStringLiteral("فقط شرکتهايي که داراي آدرس ايميل هستند ليست شده است"),
         .file_prefix = QStringLiteral("email_file"),
         .empty_list = QStringLiteral(" ليست آدرس ايميل ها خالي ميباشد .... ارسال امكان پذير نيست "),
         .right = QStringLiteral("right_email"),
         .setup_table = QStringLiteral("mail_setup"),
         .secret_columns = {QStringLiteral("pass_word")}},
        {.kind = sending_kind::fax,
         .form = QStringLiteral("fax_form"),
         .caption = QStringLiteral("فرم ارسال فکس"),
         .send_tab = QStringLiteral("ارسال فکس"),
         .send_caption = QStringLiteral("ارسال فکس"),
         .handover_address = QStringLiteral("fax"),
         .file_address = QStringLiteral("fax"),
         .address_caption = QStringLiteral("شماره فکس"),
         .note = QStringLiteral("فقط شرکتهايي که داراي شماره فکس هستند ليست شده است"),
         .file_prefix = QStringLiteral("fax_file"),
         .empty_list = QStringLiteral(" ليست آدرس فکس ها خالي ميباشد .... ارسال امكان پذير نيست "),
         .right = QStringLiteral("right_fax"),
         .setup_table = QStringLiteral("fax_setup"),
         .secret_columns = {QStringLiteral("pass_word")},
         .log_table = QStringLiteral("fax_carbar_control")},
    };
    return kinds[int(kind)];
}

void order_by_name(std::vector<recipient>& rows)
{
    if (rows.size() < 2)
        return;
    const persian_keys keys(rows.size(), [&rows](size_t i) -> const QString& { return rows[i].name; });
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys.compare(a, b) < 0; });
    std::vector<recipient> sorted;
    sorted.reserve(rows.size());
    for (const size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

std::vector<recipient> recipients_from_handover(const sending_kind_decl& kind, const QVariantList& handed)
{
    std::vector<recipient> rows;
    QSet<QString> seen;
    for (const QVariant& entry : handed) {
        const QVariantMap m = entry.toMap();
        recipient r;
        r.address = text_of(m.value(kind.handover_address)).trimmed();
        r.name = text_of(m.value(QStringLiteral("name"))).trimmed();
        if (kind.has_text)
            r.text = text_of(m.value(QStringLiteral("subject"))).trimmed();
        if (kind.kind == sending_kind::fax && r.address.endsWith(u','))
            r.address.chop(1);
        if (r.address.trimmed().isEmpty())
            continue;
        const QString key = r.text + QChar(0) + r.address + QChar(0) + r.name;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        rows.push_back(std::move(r));
    }
    order_by_name(rows);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].radif = int(i) + 1;
    return rows;
}

QVariantMap handover_entry(const sending_kind_decl& kind, const QString& serial, const QString& name,
                           const QString& address)
{
    return {{QStringLiteral("serial"), serial}, {QStringLiteral("name"), name}, {kind.handover_address, address}};
}

QString list_file_name(const sending_kind_decl& kind, const QString& server_stamp, const QTime& client_time)
{
    QString date = server_stamp.left(10);
    date.remove(u'/');
    return kind.file_prefix + date + u'_' + QString::number(client_time.hour()) + u'_'
           + QString::number(client_time.minute()) + QStringLiteral(".xml");
}

QStringList list_file_columns(const sending_kind_decl& kind)
{
    return {QStringLiteral("subject"), QStringLiteral("person_name"), kind.file_address};
}

bool write_list_file(const sending_kind_decl& kind, const QString& path, const std::vector<recipient>& rows,
                     QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    for (const recipient& r : rows)
        for (const QString* v : {&r.text, &r.name, &r.address})
            if (v->trimmed().size() > list_value_width)
                return fail(list_value_too_long);
    std::vector<recordset_field> fields;
    for (const QString& column : list_file_columns(kind))
        fields.push_back({column, field_type::text, list_value_width});
    // The system's reason, in the user's words.
    const auto failed = [&](const whole_file& file) { return fail(file_reason_text(file.error_number() ? file.error_number() : EIO)); };
    whole_file file(path);
    if (!file.open())
        return failed(file);
    recordset_writer writer(*file.device(), fields);
    for (const recipient& r : rows)
        if (!writer.write_row({kind.has_text ? QVariant(r.text.trimmed()) : QVariant(), r.name.trimmed(),
                               r.address.trimmed()}))
            break;
    if (!writer.finish()) {
        const int number = file.error_number();
        file.discard();
        return fail(file_reason_text(number ? number : EIO));
    }
    if (!file.commit())
        return failed(file);
    return true;
}

std::optional<std::vector<recipient>> read_list_file(const sending_kind_decl& kind, const QString& path,
                                                     QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<std::vector<recipient>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile in;
    if (path.trimmed().isEmpty() || !open_outside_file(in, path))
        return fail(QStringLiteral("the file cannot be read"));
    // The names any of the three screens writes; anything else is no list.
    const QStringList accepted{QStringLiteral("subject"), QStringLiteral("person_name"), QStringLiteral("tel"),
                               QStringLiteral("email"), QStringLiteral("fax")};
    // The columns first (the read stops at the first record), then every
    // record straight into its row.
    const recordset_read_result head = read_recordset(in, accepted, [](const QVariantList&) { return false; });
    if (!head.ok())
        return fail(head.error);
    int name = -1, address = -1, text = -1;
    for (int i = 0; i < int(head.fields.size()); ++i) {
        const QString& f = head.fields[size_t(i)].name;
        if (f == QLatin1String("person_name"))
            name = i;
        else if (f == kind.file_address)
            address = i;
        else if (f == QLatin1String("subject"))
            text = i;
    }
    if (name < 0 || address < 0)
        return fail(QStringLiteral("the file holds no %1 list").arg(kind.file_address));
    if (!kind.has_text)
        text = -1;
    std::vector<recipient> rows;
    if (!in.seek(0))
        return fail(QStringLiteral("the file cannot be read"));
    const recordset_read_result read = read_recordset(in, accepted, [&](const QVariantList& values) {
        recipient r;
        r.name = text_of(values.value(name));
        r.address = text_of(values.value(address));
        if (text >= 0)
            r.text = text_of(values.value(text));
        rows.push_back(std::move(r));
        return true;
    });
    if (!read.ok())
        return fail(read.error);
    order_by_name(rows);
    return rows;
}

} // namespace kavon::sending
