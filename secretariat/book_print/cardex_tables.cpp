// The column tables of the automation's cardex reports: per layout its title,
// its marker (incoming or outgoing letters), the key's texts in the header
// and the columns after the five every cardex layout begins with.
#include "secretariat/book_print/cardex_rows.h"

namespace kavon::secretariat {

namespace {

using namespace cardex_print;
using cols = std::vector<print_column>;

// The initialiser names cardex_print:: in full because the constant's own name is already in scope
// there and would hide the function of the same name. Inside cardex_rows() the plain name
// therefore means this QString, not the function.
const QString incoming_marker = cardex_print::incoming_marker();
// Both markers are set during static initialisation and cardex_rows() copies them, so the first
// call of automation_cardex_prints() has to come after that; a call from another static
// initialiser could find them not yet set.
const QString outgoing_marker = cardex_print::outgoing_marker();

// Builds sixteen rows: a pair each for persons, subjects and units, one each for the referral and
// copy places, and a pair for each of the four reports keyed by a code. cardex_layouts() keeps
// this order, so moving a push_back moves the layout in the finished list.
std::vector<cardex_row> cardex_rows()
{
    // The two directions of one report share a title key and differ in the form: FILE1_REP and
    // FILE_REP both get "kavon_AUTO_CARDEX_file".
    const QString key_prefix = QStringLiteral("kavon_AUTO_CARDEX_");
    std::vector<cardex_row> rows;

    // Correspondents: the key is the internal receiver (incoming) or sender.
    const key_field person_in{QStringLiteral("M_NAME"), QStringLiteral(": نام گيرنده"), QStringLiteral("person_name")};
    // The field and the key column are those of person_in; the label alone changes, because with
    // outgoing letters the chosen person is the sender.
    const key_field person_out{QStringLiteral("M_NAME"), QStringLiteral(": نام فرستنده"), QStringLiteral("person_name")};
    const QString person_title = QStringLiteral("گزارش كاردكس اشخاص ");
    // The values are matched to cardex_row by position. The last two replace the default widths of
    // 1600: 2128 for the number and 1860 for the enclosure. The fields after them keep their
    // defaults, so the detail height stays 350.
    rows.push_back({QStringLiteral("kavon_AUTO_CARDEX_FILE1_REP"), key_prefix + QStringLiteral("file"), person_title,
                    incoming_marker, {person_in},
                    {{QStringLiteral("نام فرستنده"), QStringLiteral("FARAS_NAME"), 2627},
                     {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_GIR"), 2160},
                     {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 3367}},
                    2128, 1860});
    // For persons the form without a digit prints outgoing letters. The direction cannot be read
    // from the digit in general: the subject and unit reports below use it the other way round.
    rows.push_back({QStringLiteral("kavon_AUTO_CARDEX_FILE_REP"), key_prefix + QStringLiteral("file"), person_title,
                    outgoing_marker, {person_out},
                    {{QStringLiteral("نام گيرنده"), QStringLiteral("GIR_NAME"), 2627},
                     {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_FARAS"), 2690},
                     {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 3357}},
                    2128, 1860});

    // Subject and unit: the key's text; the subject is not printed again.
    const key_field subject{QStringLiteral("M_NAME"), QStringLiteral(": موضوع نامه"), QStringLiteral("explain")};
    const QString subject_title = QStringLiteral("گزارش كاردكس موضوع  ");
    // The plain form is the incoming one here and mozoh1 the outgoing one. The subject stands in
    // the header as the key, so the three columns go to the parties and the internal unit instead.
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
    // This key uses "explain" twice: as the field that receives the text in the header and as the
    // key list's column it is read from. The other single keys of this table write to M_NAME.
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
    // The list ends after the columns, so both widths stay 1600 and the date labels keep their
    // long form. The referral row above has to repeat 1600, 1600 merely to reach the
    // short_date_labels flag that follows them.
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
        // Plain Latin-1 text, joined to the prefix through QLatin1String in the loop below.
        const char* suffix;
        // The outgoing form comes before the incoming one, and the entries are filled by position,
        // so swapping two names would print letters under the wrong marker. There are two titles
        // because the contract report's differ by a trailing space.
        QString file_out, file_in, title, title_in;
        key_field number, name;
        QString out_sender = QStringLiteral("name_faras");
    };
    // The last number of a key is its column's place, used when the key list does not name the
    // column: without "projeh_code" the project's code is taken from place 1 and its name from
    // place 0. Contracts and work files hold the number at place 2. An entry that ends after its
    // name key takes "name_faras" as sender field; the centre gives its own spelling.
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
    // Each entry gives two rows, outgoing first. "projeh" becomes the title key
    // "kavon_AUTO_CARDEX_projeh", shared by PROJEH_REP and then PROJEH1_REP; four entries add
    // eight rows.
    for (const keyed& k : keyeds) {
        const QString title_key = key_prefix + QLatin1String(k.suffix);
        // The number goes before the name because keys are laid out from the top. No receiver
        // width is passed, so keyed_outgoing() uses its default of 2345.
        rows.push_back({k.file_out, title_key, k.title, outgoing_marker, {k.number, k.name},
                        keyed_outgoing(k.out_sender)});
        rows.push_back({k.file_in, title_key, k.title_in, incoming_marker, {k.number, k.name}, keyed_incoming(2345)});
    }
    return rows;
}

} // namespace

const std::vector<book_print_decl>& automation_cardex_prints()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Later calls do not run cardex_rows() again.
    static const std::vector<book_print_decl> prints = cardex_print::cardex_layouts(cardex_rows());
    return prints;
}

} // namespace kavon::secretariat
