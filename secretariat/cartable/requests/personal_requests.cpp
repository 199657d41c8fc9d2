/*
 * Holds the rules of the personal request forms apart from their widgets: who may open a tab,
 * whether a filled form may be sent, what its letter says and what its personnel row stores. Typed
 * amounts and counts pass through amount_of or count_of everywhere, so the checks, the text and
 * the row read them alike. A form should pass check first; compose, confirmation and personnel_row
 * don't validate again and put 0 where an amount can't be read. No state is kept between calls:
 * results come from the arguments, except that the path test also looks at the disk.
 */
#include "secretariat/cartable/requests/personal_requests.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "services/data/persian_date.h"
#include "services/ui/key_filters.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// The line break inside composed letters and the confirmation question.
const QString cr = QStringLiteral("\r");

// What differs between the kinds that name a requester and a duration or
// an amount: their boxes and texts.
struct kind_texts {
    // This and the next two are box names, handed to refuse as the focus when the requester's
    // code, name or kind is blank.
    const char* person;
    const char* person_name;
    const char* kind_box;
    QString kind_missing;
    // Carries its own blanks at both ends, because compose joins the pieces without separators.
    QString word;            // " درخواست مرخصي " ...
    QString table;
    // The column of the personnel row that takes the kind's text; empty for money, which has no
    // kind box.
    QString kind_column;
    QString log;
};

// Hands out references to function-local statics, which are built on the first call and stay valid
// afterwards. A kind without an entry, such as general, gets `none`, so callers read empty texts
// instead of having to test for a missing entry.
const kind_texts& texts_of(request_kind kind)
{
    static const kind_texts leave{"person_mor", "person_name_mor", "mmor",
                                  QStringLiteral(" نوع مرخصي وارد نشده است . "), QStringLiteral(" درخواست مرخصي "),
                                  QStringLiteral("person_mor_request"), QStringLiteral("mor"),
                                  QStringLiteral(" فرم ثبت درخواست مرخصي كد پرسنلي ")};
    static const kind_texts advance{"person_mos", "person_name_mos", "mmos",
                                    QStringLiteral(" نوع مساعده وارد نشده است . "), QStringLiteral(" درخواست مساعده "),
                                    QStringLiteral("person_mos_request"), QStringLiteral("mos"),
                                    QStringLiteral(" فرم ثبت درخواست مساعده كد پرسنلي ")};
    static const kind_texts loan{"person_vam", "person_name_vam", "mvam",
                                 QStringLiteral(" نوع وام وارد نشده است . "), QStringLiteral(" درخواست وام "),
                                 QStringLiteral("person_vam_request"), QStringLiteral("vam"),
                                 QStringLiteral(" فرم ثبت درخواست وام كد پرسنلي ")};
    static const kind_texts mission{"person_mar", "person_name_mar", "mmar",
                                    QStringLiteral(" نوع ماموريت وارد نشده است . "), QStringLiteral(" درخواست ماموريت "),
                                    QStringLiteral("person_mar_request"), QStringLiteral("mar"),
                                    QStringLiteral(" فرم ثبت درخواست ماموريت كد پرسنلي ")};
    // No person or kind boxes here: a money request speaks for the user by name, and own_checks
    // skips requester_checks for it.
    static const kind_texts money{"", "", "", {}, QStringLiteral(" درخواست مبلغ "),
                                  QStringLiteral("person_money_request"), {},
                                  QStringLiteral(" فرم ثبت درخواست مبلغ كد پرسنلي ")};
    static const kind_texts none{"", "", "", {}, {}, {}, {}, {}};
    switch (kind) {
    case request_kind::leave: return leave;
    case request_kind::advance: return advance;
    case request_kind::loan: return loan;
    case request_kind::mission: return mission;
    case request_kind::money: return money;
    default: return none;
    }
}

const QString person_missing = QStringLiteral(" كد پرسنلي وارد نشده است . ");
const QString person_wrong = QStringLiteral(" كد پرسنلي صحيح وارد نشده است . ");
const QString duration_missing = QStringLiteral(" مدت وارد نشده است . ");
const QString date_missing = QStringLiteral(" تاريخ وارد نشده است . ");
// The mission's wording, without the full stop that ends date_missing.
const QString date_missing_mission = QStringLiteral(" تاريخ وارد نشده است ");
const QString dates_reversed = QStringLiteral(" تاريخ ابتدا از تاريخ انتها بزرگتر است . ");
// Ends in a blank so that the description can follow it directly.
const QString wish = QStringLiteral(" را از حضرتعالي دارم ");

// A number joined into a text: plain digits after one blank.
QString joined(qint64 n) { return u' ' + QString::number(n); }

// In all the checks a filled optional means refused and nullopt means passed, which lets callers
// return the first refusal they meet.
std::optional<request_refusal> refuse(const QString& message, const QString& focus)
{
    return request_refusal{message, focus};
}

// The requester of a personal kind: a code and the name found for it.
std::optional<request_refusal> requester_checks(const kind_texts& t, const request_form& f)
{
    if (f.person.trimmed().isEmpty())
        return refuse(person_missing, QLatin1String(t.person));
    // A code with no name beside it counts as a wrong code, hence a different message from the
    // blank one. Nothing is looked up here; the name must already be in the form.
    if (f.person_name.trimmed().isEmpty())
        return refuse(person_wrong, QLatin1String(t.person_name));
    if (f.kind_text.trimmed().isEmpty())
        return refuse(t.kind_missing, QLatin1String(t.kind_box));
    return std::nullopt;
}

std::optional<request_refusal> period_checks(request_kind kind, const request_form& f)
{
    // Leave and mission share these rules; only the box names and the wording for a missing date
    // differ.
    const bool mission = kind == request_kind::mission;
    // Minutes alone are no duration.
    if (personal_requests::count_of(f.days) == 0 && personal_requests::count_of(f.hours) == 0)
        return refuse(duration_missing, mission ? QStringLiteral("mday_mar") : QStringLiteral("mday"));
    const QString from_box = mission ? QStringLiteral("mdate1_mar") : QStringLiteral("mdate1_mor");
    const QString to_box = mission ? QStringLiteral("mdate2_mar") : QStringLiteral("mdate2_mor");
    const QString missing = mission ? date_missing_mission : date_missing;
    // The blank test comes before the format test so that an untouched box is called missing, not
    // malformed. The first date is judged completely before the second is looked at.
    if (personal_requests::date_empty(f.date1))
        return refuse(missing, from_box);
    // An empty text from date_text_problem means the date is acceptable; anything else is shown as
    // the message.
    if (const QString p = date_text_problem(f.date1); !p.isEmpty())
        return refuse(p, from_box);
    if (personal_requests::date_empty(f.date2))
        return refuse(missing, to_box);
    if (const QString p = date_text_problem(f.date2); !p.isEmpty())
        return refuse(p, to_box);
    // This compares characters, not calendar dates, so it relies on both texts having the year
    // first and parts of equal width. Equal dates pass, which allows a request of a single day.
    if (f.date2.trimmed() < f.date1.trimmed())
        return refuse(dates_reversed, from_box);
    return std::nullopt;
}

std::optional<request_refusal> amount_check(const request_form& f, const QString& missing, const QString& box)
{
    // No value means the text is not a whole, non-negative number that fits, while a blank box
    // reads as 0. The two cases need different messages, and the value may be read only after the
    // first test.
    const std::optional<qint64> amount = personal_requests::amount_of(f.amount);
    if (!amount)
        return refuse(request_texts::amount_fraction, box);
    if (*amount == 0)
        return refuse(missing, box);
    return std::nullopt;
}

std::optional<request_refusal> own_checks(request_kind kind, const request_form& f)
{
    switch (kind) {
    case request_kind::leave:
    case request_kind::mission:
        if (auto r = requester_checks(texts_of(kind), f))
            return r;
        return period_checks(kind, f);
    case request_kind::advance:
        if (auto r = requester_checks(texts_of(kind), f))
            return r;
        return amount_check(f, QStringLiteral(" مبلغ مساعده وارد نشده است . "), QStringLiteral("mmoney_mos"));
    case request_kind::loan:
        if (auto r = requester_checks(texts_of(kind), f))
            return r;
        // The amount is judged before the instalments, so a loan form lacking both reports the
        // amount first.
        if (auto r = amount_check(f, QStringLiteral(" مبلغ وام وارد نشده است . "), QStringLiteral("mmoney_vam")))
            return r;
        if (f.instalments.trimmed().isEmpty())
            return refuse(QStringLiteral(" تعداد اقساط وارد نشده است . "), QStringLiteral("magsat_vam"));
        return std::nullopt;
    case request_kind::general:
        if (f.general_text.trimmed().isEmpty())
            return refuse(QStringLiteral(" متن درخواست وارد نشده است ....  ثبت امكان پذير نيست "),
                          QStringLiteral("mattach_nameh"));
        return std::nullopt;
    // Only the amount is required; centre, project and contract may stay blank.
    case request_kind::money:
        return amount_check(f, QStringLiteral(" مبلغ درخواستي وارد نشده است "), QStringLiteral("mmoney"));
    // Other kinds have no checks of their own here, yet check still tests their subject,
    // recipients and paths.
    default:
        return std::nullopt;
    }
}

// The duration of a leave or mission as its text names it: each part as
// typed, with its word, when its number is not 0.
QString duration_text(const request_form& f, bool with_minutes)
{
    QString t;
    // The parsed number decides whether a part appears, but the text keeps the digits as typed.
    // With days "2", hours "0" and minutes "15", a mission names the days and the minutes, while a
    // leave names the days alone.
    const auto part = [&](const QString& typed, const QString& word) {
        if (personal_requests::count_of(typed) != 0)
            t += typed.trimmed() + word;
    };
    part(f.days, QStringLiteral(" روز "));
    part(f.hours, QStringLiteral(" ساعت "));
    if (with_minutes)
        part(f.minutes, QStringLiteral(" دقيقه "));
    return t;
}

} // namespace

// The position in this table is the tab's index. dispatch_refusal uses the same index for the
// user's rights and for the refusal text, so the order here must match the order of
// `rights.rights`; moving one entry alone would pair a right with another tab's message.
const std::array<request_tab, request_kind_count>& request_tabs()
{
    static const std::array<request_tab, request_kind_count> tabs{{
        {request_kind::leave, QStringLiteral("درخواست مرخصي"), QStringLiteral("request_mor"),
         QStringLiteral(" دسترسي به فرم درخواست مرخصي نداريد ")},
        {request_kind::advance, QStringLiteral("درخواست مساعده"), QStringLiteral("request_mos"),
         QStringLiteral(" دسترسي به فرم درخواست مساعده نداريد ")},
        {request_kind::loan, QStringLiteral("درخواست وام"), QStringLiteral("request_vam"),
         QStringLiteral(" دسترسي به فرم درخواست وام نداريد ")},
        {request_kind::general, QStringLiteral("درخواست"), QStringLiteral("request"),
         QStringLiteral(" دسترسي به فرم درخواست نداريد ")},
        {request_kind::mission, QStringLiteral("درخواست ماموريت"), QStringLiteral("request_mar"),
         QStringLiteral(" دسترسي به فرم درخواست ماموريت نداريد ")},
        {request_kind::money, QStringLiteral("درخواست وجه"), QStringLiteral("request_money"),
         QStringLiteral(" دسترسي به فرم درخواست وجه نداريد ")},
        {request_kind::goods, QStringLiteral("درخواست کالا"), QStringLiteral("request_part"),
         QStringLiteral(" دسترسي به فرم درخواست کالا نداريد ")},
        {request_kind::purchase, QStringLiteral("درخواست خريد "), QStringLiteral("request_kharid"),
         QStringLiteral(" دسترسي به فرم درخواست خريد نداريد ")},
    }};
    return tabs;
}

// There are three answers: nullopt lets the tab run, an empty text stops it silently, and any
// other text stops it with that message. The missing post is tested first, so it wins even over an
// invalid tab.
std::optional<QString> personal_requests::dispatch_refusal(const request_rights& rights, int tab)
{
    if (!rights.has_post)
        return request_texts::no_post;
    if (tab < 0 || tab >= request_kind_count)
        return QString();   // no tab: nothing runs, nothing is said
    // Only the exact value 1 grants access; any other number is a refusal. The range test above
    // must stay ahead of this indexing.
    if (rights.rights[size_t(tab)] == 1)
        return std::nullopt;
    return request_tabs()[size_t(tab)].refusal;
}

// Reads a typed amount as a whole number. Blank gives 0, while text that is no whole non-negative
// number gives nullopt, so callers can tell "nothing entered" from "not acceptable".
std::optional<qint64> personal_requests::amount_of(const QString& typed)
{
    QString digits;
    for (const QChar c : typed) {
        // Converted before the tests, so separators and digits are compared in one form. Commas,
        // blanks and the Arabic thousands separator are dropped wherever they stand: "1,250,000"
        // becomes 1250000.
        const QChar d = to_ascii_digit(c);
        if (d == u',' || d.isSpace() || d == u'\u066C')
            continue;
        digits += d;
    }
    if (digits.isEmpty())
        return qint64(0);
    // "12." and "12.0" are whole; "12.5" is not.
    if (const qsizetype dot = digits.indexOf(u'.'); dot >= 0) {
        // Everything after the first dot must be zeros. A second dot is not a zero, so "12.0.0" is
        // refused.
        const QString fraction = digits.mid(dot + 1);
        for (const QChar c : fraction)
            if (c != u'0')
                return std::nullopt;
        digits = digits.left(dot);
        // Nothing before the dot, as in ".0", counts as 0.
        if (digits.isEmpty())
            return qint64(0);
    }
    bool ok = false;
    // The conversion fails on letters and on numbers beyond the 64-bit range; both end as nullopt,
    // like a negative number.
    const qint64 v = digits.toLongLong(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

// Zero gives an empty text instead of "0". Expects an amount of at least 0, as amount_of returns,
// because a minus sign would be counted as a digit when the commas are placed.
QString personal_requests::grouped(qint64 amount)
{
    if (amount == 0)
        return {};
    QString digits = QString::number(amount);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three. For 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567. The
        // test i > 0 keeps 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

qint64 personal_requests::count_of(const QString& typed)
{
    // Unreadable text also becomes 0, so "2.5" days count as no days. Where that difference
    // matters, call amount_of instead.
    return amount_of(typed).value_or(0);
}

bool personal_requests::date_empty(const QString& date)
{
    // A mask's blanks may show as underscores.
    return is_blank_date(QString(date).remove(u'_'));
}

// An empty result means the path names an existing file. The answer holds only for the moment of
// the call, since it is read from the disk.
QString personal_requests::path_problem(const QString& typed)
{
    const QString path = typed.trimmed();
    if (path.endsWith(u'/') || path.endsWith(u'\\')) {
        // A folder is answered by any file inside it, but names no file.
        const QDir folder(QString(path).replace(u'\\', u'/'));
        // Hidden files count, subfolders don't. A path ending in a slash is refused either way;
        // this only picks the message: not_a_file when the folder holds a file, path_wrong when it
        // is empty or absent.
        const bool has_files = folder.exists() && !folder.entryList(QDir::Files | QDir::Hidden).isEmpty();
        return has_files ? request_texts::not_a_file : request_texts::path_wrong;
    }
    return QFileInfo(path).isFile() ? QString() : request_texts::path_wrong;
}

// Returns the first refusal in a fixed order: the kind's own boxes, the subject, the referral
// lines, then the file paths. Changing the order changes which message and focus the user gets.
std::optional<request_refusal> personal_requests::check(request_kind kind, const request_form& f)
{
    if (auto r = own_checks(kind, f))
        return r;
    const bool loan = kind == request_kind::loan;
    const QString subject = f.subject.trimmed();
    if (subject.isEmpty())
        return refuse(loan ? request_texts::subject_missing_loan : request_texts::subject_missing,
                      QStringLiteral("mmozoh_nameh"));
    // Measured after trimming, in QChar units; a subject of exactly the longest length passes.
    if (subject.size() > request_texts::subject_longest)
        return refuse(request_texts::subject_too_long, QStringLiteral("mmozoh_nameh"));
    // At least one referral line is needed, and the loop below then requires a recipient on each
    // of them.
    if (f.lines.empty())
        return refuse(loan ? request_texts::no_recipient_loan : request_texts::no_recipient,
                      QStringLiteral("SSDBGrid_nameh"));
    for (const referral_line& l : f.lines)
        if (l.recipient.trimmed().isEmpty())
            return refuse(request_texts::blank_recipient, QStringLiteral("SSDBGrid_nameh"));
    // Every kind's files are tested before the question: a send never stops
    // half-way on a path that cannot be read.
    for (const QString& p : f.paths) {
        // A blank path row means no file and is passed over, so a request without attachments is
        // accepted.
        if (p.trimmed().isEmpty())
            continue;
        if (const QString problem = path_problem(p); !problem.isEmpty())
            return refuse(problem, QStringLiteral("SSDBGrid6"));
    }
    return std::nullopt;
}

// Builds the letter from the typed fields, with the names, dates and description trimmed. Kinds
// without a case here give an empty text.
QString personal_requests::compose(request_kind kind, const request_form& f)
{
    const kind_texts& t = texts_of(kind);
    const QString description = f.description.trimmed();
    const QString name = f.person_name.trimmed();
    const QString sort = f.kind_text.trimmed();
    switch (kind) {
    case request_kind::leave:
    case request_kind::mission: {
        const bool mission = kind == request_kind::mission;
        // Only a mission names its minutes and sets the description off by two carriage returns;
        // in a leave the description follows the closing phrase directly.
        return QStringLiteral("اينجانب ") + name + t.word + sort + QStringLiteral(" بمدت ") + duration_text(f, mission)
            + QStringLiteral(" از تاريخ ") + f.date1.trimmed() + QStringLiteral(" تا تاريخ ") + f.date2.trimmed() + wish
            + (mission ? cr + cr : QString()) + description;
    }
    case request_kind::advance:
        // The amount is written without commas, unlike in the money request: "1,250,000" appears
        // as 1250000.
        return QStringLiteral("اينجانب ") + name + t.word + sort + QStringLiteral(" بمبلغ ")
            + joined(amount_of(f.amount).value_or(0)) + QStringLiteral(" ريال را از حضرتعالي دارم ") + description;
    case request_kind::loan:
        return QStringLiteral("اينجانب ") + name + t.word + sort + QStringLiteral(" بمبلغ ")
            + joined(amount_of(f.amount).value_or(0)) + QStringLiteral(" ريال با تعداد اقساط ")
            + joined(count_of(f.instalments)) + wish + description;
    case request_kind::general:
        return f.general_text.trimmed();
    case request_kind::money: {
        // The money letter uses the user's own name, since this form has no requester box, and
        // groups the amount: 1250000 appears as 1,250,000.
        QString text = QStringLiteral("اينجانب ") + f.user_name.trimmed() + t.word
            + grouped(amount_of(f.amount).value_or(0)) + wish + cr;
        // Adds one line per filled box, the value ahead of its label, and skips blank boxes so no
        // label stands alone.
        const auto add = [&](const QString& shown, const QString& label) {
            if (!shown.trimmed().isEmpty())
                text += cr + shown.trimmed() + label;
        };
        add(f.centre_name, QStringLiteral(" نام مرکز : "));
        add(f.project_name, QStringLiteral(" نام پروژه : "));
        add(f.contract, QStringLiteral(" شماره قرارداد : "));
        return text + description;
    }
    default:
        return {};
    }
}

// Asks with the text from compose, so a change there shows in the question too. The general
// request skips this preview and gets the bare question.
QString personal_requests::confirmation(request_kind kind, const request_form& f)
{
    if (kind == request_kind::general)
        return request_texts::question;
    // One carriage return around the money text, two around the others.
    const QString gap = kind == request_kind::money ? cr : cr + cr;
    return request_texts::text_follows + gap + compose(kind, f) + gap + request_texts::question;
}

// Empty for the kinds that have no entry in texts_of, such as general.
QString personal_requests::personnel_table(request_kind kind) { return texts_of(kind).table; }

QString personal_requests::personnel_log(request_kind kind) { return texts_of(kind).log; }

// Expects a form that passed check, because an unreadable number would be stored as 0. A kind
// without a case returns an empty row, without even the request date.
store::declared_row personal_requests::personnel_row(request_kind kind, const request_form& f, const QString& today)
{
    const kind_texts& t = texts_of(kind);
    store::declared_row row;
    const QString description = f.description.trimmed();
    switch (kind) {
    case request_kind::leave:
    case request_kind::mission:
        row.set(QStringLiteral("person"), f.person.trimmed());
        row.set(t.kind_column, f.kind_text.trimmed());
        row.set(QStringLiteral("day"), count_of(f.days));
        row.set(QStringLiteral("clock"), count_of(f.hours));
        // A leave stores 0 minutes whatever the form holds, in step with its text, which never
        // names minutes.
        row.set(QStringLiteral("minute"), kind == request_kind::mission ? count_of(f.minutes) : 0);
        row.set(QStringLiteral("date1"), f.date1);
        row.set(QStringLiteral("date2"), f.date2);
        break;
    case request_kind::advance:
    case request_kind::loan:
        row.set(QStringLiteral("person"), f.person.trimmed());
        row.set(t.kind_column, f.kind_text.trimmed());
        row.set(QStringLiteral("money"), amount_of(f.amount).value_or(0));
        // The one point where the two rows differ: an advance sets `mah` to an empty text, a loan
        // sets `agsat` to the number of instalments.
        if (kind == request_kind::advance)
            row.set(QStringLiteral("mah"), QStringLiteral(""));
        else
            row.set(QStringLiteral("agsat"), count_of(f.instalments));
        // Filled with the empty-date text; the day of the request goes into `date_request` below.
        row.set(QStringLiteral("date"), empty_date_text);
        break;
    case request_kind::money:
        // Here `person` takes the user's name, not a personnel code as in the other kinds.
        row.set(QStringLiteral("person"), f.user_name.trimmed());
        row.set(QStringLiteral("money"), amount_of(f.amount).value_or(0));
        // An empty box stores no code at all.
        row.set(QStringLiteral("center"), f.centre_name.trimmed().isEmpty() ? QString("") : f.centre_code.trimmed());
        // The shown name decides, not the code: if the project name is blank while the form still
        // holds code "14", an empty text is stored.
        row.set(QStringLiteral("projeh"), f.project_name.trimmed().isEmpty() ? QString("") : f.project_code.trimmed());
        row.set(QStringLiteral("gharar"), f.contract.trimmed().isEmpty() ? QString("") : f.contract.trimmed());
        row.set(QStringLiteral("mozoh"), f.subject.trimmed());
        break;
    default:
        return row;
    }
    row.set(QStringLiteral("date_request"), today);
    // Trimming a null QString leaves it null, and Qt would bind that as NULL. The loop below
    // therefore runs after the last column is set; it replaces null strings only and leaves
    // numbers alone.
    row.set(QStringLiteral("attach"), description);
    // An empty text is stored as '', never as NULL.
    for (const QString& c : row.columns())
        if (const QVariant v = row.value(c); v.typeId() == QMetaType::QString && v.toString().isNull())
            row.set(c, QStringLiteral(""));
    return row;
}

// Keeps the subjects that contain the trimmed phrase, in their original order; a blank phrase
// keeps the whole list. The match is exact by character, so Arabic and Persian forms of the same
// letter don't match each other.
QStringList personal_requests::narrowed(const QStringList& subjects, const QString& phrase)
{
    const QString p = phrase.trimmed();
    if (p.isEmpty())
        return subjects;
    QStringList out;
    for (const QString& s : subjects)
        if (s.contains(p))
            out << s;
    return out;
}

// Names the boxes to empty for a kind. The requester's code and name boxes, the subject and the
// referral grid are not in these lists. A new box on a form has to be added here to be cleared
// with the rest.
QStringList personal_requests::cleared_boxes(request_kind kind)
{
    switch (kind) {
    case request_kind::leave:
        return {QStringLiteral("mmor"), QStringLiteral("mday"), QStringLiteral("mclock"), QStringLiteral("mattach_mor"),
                QStringLiteral("mdate1_mor"), QStringLiteral("mdate2_mor")};
    case request_kind::advance:
        return {QStringLiteral("mmos"), QStringLiteral("mmoney_mos"), QStringLiteral("mattach_mos")};
    case request_kind::loan:
        return {QStringLiteral("mvam"), QStringLiteral("mmoney_vam"), QStringLiteral("magsat_vam"), QStringLiteral("mattach_vam")};
    case request_kind::general:
        return {QStringLiteral("mattach_nameh")};
    case request_kind::mission:
        // Unlike the leave list, this one includes a minutes box, since only a mission uses
        // minutes.
        return {QStringLiteral("mmar"), QStringLiteral("mday_mar"), QStringLiteral("mclock_mar"),
                QStringLiteral("mminute_mar"), QStringLiteral("mattach_mar"), QStringLiteral("mdate1_mar"),
                QStringLiteral("mdate2_mar")};
    case request_kind::money:
        return {QStringLiteral("mmoney"), QStringLiteral("mcenter"), QStringLiteral("mprojeh"), QStringLiteral("mgharar"),
                QStringLiteral("mattach_money")};
    default:
        return {};
    }
}

} // namespace kavon::secretariat
