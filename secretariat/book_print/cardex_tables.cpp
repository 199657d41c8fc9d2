// The column tables of the automation's cardex reports: per layout its title,
// its marker (incoming or outgoing letters), the key's texts in the header
// and the columns after the five every cardex layout begins with. The
// header's places follow from the print width.
#include "secretariat/book_print/book_print.h"

namespace kavon::secretariat {

namespace {

using cols = std::vector<print_column>;

// A key text of the header: the field, its label and where the screen
// holds it (a column of the key list, else the action combo).
struct key_field {
    QString field, label;
    QString column;       // the key list's column; empty with `combo`
    int position = 0;     // the column's place when the key list does not name it
    QString combo;
};

struct cardex_row {
    QString form, title_key, title, marker;
    std::vector<key_field> keys;        // from the top: code above name
    cols columns;                       // after "پيوست"
    int number_width = 1600, enclosure_width = 1600;
    bool short_date_labels = false;     // ": از تاريخ" instead of ": از تاريخ ثبت"
};

const QString incoming_marker = QStringLiteral("فقط نامه هاي وارده");
const QString outgoing_marker = QStringLiteral("فقط نامه هاي صادره");

constexpr int row_number_width = 436, margin = 140;
constexpr int first_line = 1800, second_line = 2100;

book_print_decl cardex_layout(const cardex_row& row)
{
    book_print_decl d;
    d.form = row.form;
    d.title_key = row.title_key;
    d.title = row.title;
    d.marker = row.marker;
    d.columns = {{QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num"), 800},
                 {QStringLiteral("شماره نامه"), QStringLiteral("nameh_num"), row.number_width},
                 {QStringLiteral("تاريخ نامه"), QStringLiteral("nameh_date"), 1000},
                 {QStringLiteral("پيوست"), QStringLiteral("peavast"), row.enclosure_width}};
    d.columns.insert(d.columns.end(), row.columns.begin(), row.columns.end());
    int width = margin + row_number_width;   // the register's print width
    for (const print_column& c : d.columns)
        width += c.width;

    // The date range at the right, as typed on the screen.
    const QString from = row.short_date_labels ? QStringLiteral(": از تاريخ") : QStringLiteral(": از تاريخ ثبت");
    const QString to = row.short_date_labels ? QStringLiteral(": تا تاريخ") : QStringLiteral(": تا تاريخ ثبت");
    const int label_width = 1100, date_width = 1200;
    const int date_left = width - label_width - date_width;
    for (const auto& [field, label, top] : {std::tuple{QStringLiteral("mdate1"), from, first_line},
                                            std::tuple{QStringLiteral("mdate2"), to, second_line}}) {
        screen_text t;
        t.field = field;
        t.label = label;
        t.control = field;
        t.left = date_left;
        t.top = top;
        t.width = date_width;
        t.label_width = label_width;
        d.texts.push_back(t);
    }
    // The key in the middle, its code above its name.
    const int key_width = 2600, key_label_width = 1300;
    const int key_left = width / 2 - (key_width + key_label_width) / 2;
    int top = first_line;
    for (const key_field& k : row.keys) {
        screen_text t;
        t.field = k.field;
        t.label = k.label;
        t.from = k.combo.isEmpty() ? screen_text::source::key : screen_text::source::combo;
        t.control = k.combo.isEmpty() ? k.column : k.combo;
        t.key_position = k.position;
        t.left = key_left;
        t.top = top;
        t.width = key_width;
        t.label_width = key_label_width;
        d.texts.push_back(t);
        top = second_line;
    }
    return d;
}

// The party columns of the subject cardex and of the project, centre,
// contract and dossier cardex, by the state they print.
cols keyed_incoming(int unit_width)
{
    return {{QStringLiteral("فرستنده"), QStringLiteral("FARAS_name"), 2345},
            {QStringLiteral("گيرنده"), QStringLiteral("name_gir"), 2345},
            {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_GIR"), unit_width},
            {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 2662}};
}

cols keyed_outgoing(const QString& sender_field)
{
    return {{QStringLiteral("فرستنده"), sender_field, 2345},
            {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_FARAS"), 2345},
            {QStringLiteral("گيرنده"), QStringLiteral("GIR_NAME"), 2345},
            {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 2662}};
}

std::vector<cardex_row> cardex_rows()
{
    const QString key_prefix = QStringLiteral("kavon_AUTO_CARDEX_");
    std::vector<cardex_row> rows;

    // Correspondents: the key is the internal receiver (incoming) or sender.
    const key_field person_in{QStringLiteral("M_NAME"), QStringLiteral(": نام گيرنده"), QStringLiteral("person_name")};
    const key_field person_out{QStringLiteral("M_NAME"), QStringLiteral(": نام فرستنده"), QStringLiteral("person_name")};
    const QString person_title = QStringLiteral("گزارش كاردكس اشخاص ");
    rows.push_back({QStringLiteral("kavon_AUTO_CARDEX_FILE1_REP"), key_prefix + QStringLiteral("file"), person_title,
                    incoming_marker, {person_in},
                    {{QStringLiteral("نام فرستنده"), QStringLiteral("FARAS_NAME"), 2627},
                     {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_GIR"), 2160},
                     {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 3367}},
                    2128, 1860});
    rows.push_back({QStringLiteral("kavon_AUTO_CARDEX_FILE_REP"), key_prefix + QStringLiteral("file"), person_title,
                    outgoing_marker, {person_out},
                    {{QStringLiteral("نام گيرنده"), QStringLiteral("GIR_NAME"), 2627},
                     {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_FARAS"), 2690},
                     {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 3357}},
                    2128, 1860});

    // Subject and unit: the key's text; the subject is not printed again.
    const key_field subject{QStringLiteral("M_NAME"), QStringLiteral(": موضوع نامه"), QStringLiteral("explain")};
    const QString subject_title = QStringLiteral("گزارش كاردكس موضوع  ");
    rows.push_back({QStringLiteral("kavon_AUTO_CARDEX_mozoh_REP"), key_prefix + QStringLiteral("mozoh"),
                    subject_title, incoming_marker, {subject},
                    {{QStringLiteral("فرستنده"), QStringLiteral("FARAS_name"), 2160},
                     {QStringLiteral("گيرنده"), QStringLiteral("name_gir"), 2627},
                     {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_GIR"), 2160}},
                    2128, 1860});
    rows.push_back({QStringLiteral("kavon_AUTO_CARDEX_mozoh1_REP"), key_prefix + QStringLiteral("mozoh"),
                    subject_title, outgoing_marker, {subject},
                    {{QStringLiteral("فرستنده"), QStringLiteral("name_faras"), 2160},
                     {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_FARAS"), 2627},
                     {QStringLiteral(" گيرنده"), QStringLiteral("GIR_NAME"), 2160}},
                    2128, 1860});
    const key_field unit{QStringLiteral("explain"), QStringLiteral(": واحد اداري"), QStringLiteral("explain")};
    const QString unit_title = QStringLiteral("گزارش كاردكس واحد اداري  ");
    rows.push_back({QStringLiteral("kavon_AUTO_CARDEX_vahead_REP"), key_prefix + QStringLiteral("vahead"), unit_title,
                    incoming_marker, {unit},
                    {{QStringLiteral("فرستنده"), QStringLiteral("FARAS_NAME"), 2160},
                     {QStringLiteral("گيرنده"), QStringLiteral("name_gir"), 2627},
                     {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 3372}},
                    2128, 1860});
    rows.push_back({QStringLiteral("kavon_AUTO_CARDEX_vahead1_REP"), key_prefix + QStringLiteral("vahead"), unit_title,
                    outgoing_marker, {unit},
                    {{QStringLiteral("فرستنده"), QStringLiteral("NAME_faras"), 2160},
                     {QStringLiteral("گيرنده"), QStringLiteral("gir_NAME"), 2627},
                     {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 3372}},
                    2128, 1860});

    // Referral and copy places: one kind each, no marker.
    rows.push_back({QStringLiteral("kavon_AUTO_CARDEX_ARJA_REP"), key_prefix + QStringLiteral("arja"),
                    QStringLiteral("گزارش كاردكس محلهاي ارجاع "), QString(),
                    {{QStringLiteral("M_NAME"), QStringLiteral(": محل ارجاع"), QStringLiteral("name")},
                     {QStringLiteral("M_list_aghdam"), QStringLiteral(": اقدام"), {}, 0, QStringLiteral("list_aghdam")}},
                    keyed_incoming(2280), 1600, 1600, true});
    rows.push_back({QStringLiteral("kavon_AUTO_CARDEX_COPY_REP"), key_prefix + QStringLiteral("copy"),
                    QStringLiteral("گزارش كاردكس محلهاي رونوشت "), QString(),
                    {{QStringLiteral("M_NAME"), QStringLiteral(": محل رونوشت"), QStringLiteral("name")}},
                    {{QStringLiteral("گيرنده"), QStringLiteral("GIR_name"), 2345},
                     {QStringLiteral("فرستنده"), QStringLiteral("name_faras"), 2345},
                     {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_FARAS"), 2280},
                     {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 2662}}});

    // Project, centre, contract, work dossier: the key's number above its
    // name; the layout without a digit prints outgoing letters.
    struct keyed {
        const char* suffix;
        QString file_out, file_in, title, title_in;
        key_field number, name;
        QString out_sender = QStringLiteral("name_faras");
    };
    const std::vector<keyed> keyeds = {
        {"projeh", QStringLiteral("kavon_AUTO_CARDEX_PROJEH_REP"), QStringLiteral("kavon_AUTO_CARDEX_PROJEH1_REP"),
         QStringLiteral("گزارش كاردكس پروژه"), QStringLiteral("گزارش كاردكس پروژه"),
         {QStringLiteral("PROJEH_CODE"), QStringLiteral(": كد پروژه"), QStringLiteral("projeh_code"), 1},
         {QStringLiteral("PROJEH_NAME"), QStringLiteral(": نام پروژه"), QStringLiteral("projeh_name"), 0}},
        {"center", QStringLiteral("kavon_AUTO_CARDEX_center_REP"), QStringLiteral("kavon_AUTO_CARDEX_center1_REP"),
         QStringLiteral("گزارش كاردكس مراكز "), QStringLiteral("گزارش كاردكس مراكز "),
         {QStringLiteral("CENTER_CODE"), QStringLiteral(": كد مركز"), QStringLiteral("center_code"), 1},
         {QStringLiteral("CENTER_NAME"), QStringLiteral(": نام مركز"), QStringLiteral("center_name"), 0},
         QStringLiteral("name_FARAS")},
        {"gharar", QStringLiteral("kavon_AUTO_CARDEX_gharar_REP"), QStringLiteral("kavon_AUTO_CARDEX_gharar1_REP"),
         QStringLiteral("گزارش كاردكس قراردادها "), QStringLiteral("گزارش كاردكس قراردادها"),
         {QStringLiteral("mgharar"), QStringLiteral(": شماره قرارداد"), QStringLiteral("gharar"), 2},
         {QStringLiteral("mgharar_person"), QStringLiteral(": طرف قرارداد"), QStringLiteral("person_name"), 0}},
        {"parvandeh", QStringLiteral("kavon_AUTO_CARDEX_PARVANDEH_REP"),
         QStringLiteral("kavon_AUTO_CARDEX_parvandeh1_REP"), QStringLiteral("گزارش كاردكس پرونده هاي كاري"),
         QStringLiteral("گزارش كاردكس پرونده هاي كاري"),
         {QStringLiteral("mPARVANDEH"), QStringLiteral(": شماره پرونده"), QStringLiteral("serial"), 2},
         {QStringLiteral("mPARVANDEH_person"), QStringLiteral(": نام پرونده"), QStringLiteral("name"), 0}},
    };
    for (const keyed& k : keyeds) {
        const QString title_key = key_prefix + QLatin1String(k.suffix);
        rows.push_back({k.file_out, title_key, k.title, outgoing_marker, {k.number, k.name},
                        keyed_outgoing(k.out_sender)});
        rows.push_back({k.file_in, title_key, k.title_in, incoming_marker, {k.number, k.name}, keyed_incoming(2345)});
    }
    return rows;
}

std::vector<book_print_decl> make_cardex_prints()
{
    std::vector<book_print_decl> out;
    for (const cardex_row& row : cardex_rows())
        out.push_back(cardex_layout(row));
    return out;
}

} // namespace

const std::vector<book_print_decl>& automation_cardex_prints()
{
    static const std::vector<book_print_decl> prints = make_cardex_prints();
    return prints;
}

} // namespace kavon::secretariat
