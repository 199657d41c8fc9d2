// The column tables of the secretariat's nine cardex reports: sixteen
// layouts, two per screen that switches between incoming and outgoing
// letters and one each for the referral and copy places. The layout file
// of each is its form's name with ".rpx".
#include "secretariat/book_print/cardex_rows.h"

namespace kavon::secretariat {

namespace {

using namespace cardex_print;
using cols = std::vector<print_column>;

// Puts the common first word before a report's title, space included, so the titles passed in must
// not begin with it themselves: "كاردكس اشخاص" becomes "گزارش كاردكس اشخاص".
QString title_of(const QString& key_title)
{
    return QStringLiteral("گزارش ") + key_title;
}

// Gives the referral and copy rows first, then six rows from the named reports and eight from the
// four reports keyed by a code, sixteen together. The order of the pushes is the order of the
// finished layouts.
std::vector<cardex_row> cardex_rows()
{
    // The markers are fetched anew on each run and held as locals, so this table does not depend
    // on constants set at static initialisation.
    const QString in = incoming_marker();
    const QString out = outgoing_marker();
    std::vector<cardex_row> rows;

    // Referral and copy places: one kind each, no marker.
    {
        // The initialiser stops after the columns and the remaining settings are assigned by name,
        // which avoids repeating the default widths. The second key has an empty column because
        // its text comes from the combo list_aghdam, not from the key list.
        cardex_row r{QStringLiteral("KAVON_CARDEX_ARJA_REP"), QStringLiteral("kavon_cardex_arja"),
                     title_of(QStringLiteral("كاردكس محلهاي ارجاع")), QString(),
                     {{QStringLiteral("M_NAME"), QStringLiteral(": محل ارجاع"), QStringLiteral("explain")},
                      {QStringLiteral("M_list_aghdam"), QStringLiteral(": اقدام"), {}, 0, QStringLiteral("list_aghdam")}},
                     keyed_incoming(2280)};
        r.short_date_labels = true;
        rows.push_back(r);
    }
    {
        cardex_row r{QStringLiteral("KAVON_CARDEX_COPY_REP"), QStringLiteral("kavon_cardex_copy"),
                     title_of(QStringLiteral("كاردكس محلهاي رونوشت")), QString(),
                     {{QStringLiteral("M_NAME"), QStringLiteral(": محل رونوشت"), QStringLiteral("explain")}},
                     {{QStringLiteral("گيرنده"), QStringLiteral("gir_name"), 2345},
                      {QStringLiteral("فرستنده"), QStringLiteral("name_faras"), 2345},
                      {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_faras"), 2280},
                      {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 2662}}};
        // Suits a layout with a single key, which then stands beside the "to" date. The referral
        // row above has two keys and leaves this off, so they begin on the first line.
        r.keys_from_second_line = true;
        rows.push_back(r);
    }

    // Correspondents, subjects and units: the key's text beside the "to"
    // date; the subject and the unit are not printed again in the rows.
    struct named {
        // Holds what differs between the six reports; the widths and the key's line are the same
        // for them and are set in the loop.
        QString form, title_key, title, marker;
        key_field key;
        cols columns;
        // The same value as cardex_row's own default, so copying it over in the loop changes
        // nothing for an entry that leaves it out. The two unit layouts give 315 and 330.
        int detail_height = 350;
    };
    const QString person_title = title_of(QStringLiteral("كاردكس اشخاص"));
    const QString subject_title = title_of(QStringLiteral("كاردكس موضوع"));
    const QString unit_title = title_of(QStringLiteral("كاردكس واحد اداري"));
    const key_field subject{QStringLiteral("M_NAME"), QStringLiteral(": موضوع نامه"), QStringLiteral("explain")};
    const key_field unit{QStringLiteral("explain"), QStringLiteral(": واحد اداري"), QStringLiteral("explain")};
    // Neighbouring entries form a pair with one title key and opposite markers. The digit in the
    // form's name does not tell the direction: FILE1 is incoming, while mozoh1 and vahead1 are
    // outgoing. The marker given here decides.
    const std::vector<named> nameds = {
        {QStringLiteral("KAVON_CARDEX_FILE1_REP"), QStringLiteral("kavon_cardex_file"), person_title, in,
         {QStringLiteral("M_NAME"), QStringLiteral(": نام گيرنده"), QStringLiteral("person_name")},
         {{QStringLiteral("نام فرستنده"), QStringLiteral("faras_name"), 2627},
          {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_gir"), 2160},
          {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 3367}}},
        {QStringLiteral("KAVON_CARDEX_FILE_REP"), QStringLiteral("kavon_cardex_file"), person_title, out,
         {QStringLiteral("M_NAME"), QStringLiteral(": نام فرستنده"), QStringLiteral("person_name")},
         {{QStringLiteral("نام گيرنده"), QStringLiteral("gir_name"), 2627},
          {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_faras"), 2690},
          {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 3357}}},
        {QStringLiteral("kavon_cardex_mozoh_REP"), QStringLiteral("kavon_cardex_mozoh"), subject_title, in, subject,
         {{QStringLiteral("فرستنده"), QStringLiteral("faras_name"), 2160},
          {QStringLiteral("گيرنده"), QStringLiteral("name_gir"), 2627},
          {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_gir"), 2160}}},
        {QStringLiteral("kavon_cardex_mozoh1_REP"), QStringLiteral("kavon_cardex_mozoh"), subject_title, out, subject,
         {{QStringLiteral("فرستنده"), QStringLiteral("name_faras"), 2160},
          {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_faras"), 2627},
          {QStringLiteral(" گيرنده"), QStringLiteral("gir_name"), 2160}}},
        {QStringLiteral("kavon_cardex_vahead_REP"), QStringLiteral("kavon_cardex_vahead"), unit_title, in, unit,
         {{QStringLiteral("فرستنده"), QStringLiteral("faras_name"), 2160},
          {QStringLiteral("گيرنده"), QStringLiteral("name_gir"), 2627},
          {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 3372}},
         315},
        {QStringLiteral("kavon_cardex_vahead1_REP"), QStringLiteral("kavon_cardex_vahead"), unit_title, out, unit,
         {{QStringLiteral("فرستنده"), QStringLiteral("name_faras"), 2160},
          {QStringLiteral("گيرنده"), QStringLiteral("gir_name"), 2627},
          {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 3372}},
         330},
    };
    for (const named& n : nameds) {
        // The single key is wrapped in braces to make the one-element list cardex_row expects.
        // 2128 and 1860 are the number and enclosure widths and replace the default of 1600.
        cardex_row r{n.form, n.title_key, n.title, n.marker, {n.key}, n.columns, 2128, 1860};
        r.keys_from_second_line = true;
        // Has to be carried over by hand, since the initialiser above stops at the enclosure
        // width; without it the unit rows would fall back from 315 and 330 to 350.
        r.detail_height = n.detail_height;
        rows.push_back(r);
    }

    // Project, centre, contract and work file: the key's number above its
    // name. The incoming layout's unit column and the outgoing layout's
    // receiver column differ in width from one to the next.
    struct keyed {
        const char* suffix;
        // The incoming form comes before the outgoing one, the reverse of the automation's table,
        // so entries cannot be copied between the two by position.
        QString title, form_in, form_out;
        key_field number, name;
        // The first width goes to keyed_incoming() and the second to keyed_outgoing(). Being
        // neighbouring integers, they would be swapped without a compile error.
        int in_unit_width, out_receiver_width;
        int out_detail_height = 350;
    };
    // The project's entry ends in 2280, 2410, 345: the incoming unit column, the outgoing receiver
    // column and the outgoing detail height. The other three stop after the widths and keep 350.
    // The titles lack their first word, which title_of() adds in the loop.
    const std::vector<keyed> keyeds = {
        {"projeh", QStringLiteral("كاردكس پروژه"), QStringLiteral("KAVON_CARDEX_PROJEH1_REP"),
         QStringLiteral("KAVON_CARDEX_PROJEH_REP"),
         {QStringLiteral("PROJEH_CODE"), QStringLiteral(": كد پروژه"), QStringLiteral("projeh_code"), 1},
         {QStringLiteral("PROJEH_NAME"), QStringLiteral(": نام پروژه"), QStringLiteral("projeh_name"), 0}, 2280, 2410,
         345},
        {"center", QStringLiteral("كاردكس مركز"), QStringLiteral("KAVON_CARDEX_center1_REP"),
         QStringLiteral("KAVON_CARDEX_center_REP"),
         {QStringLiteral("CENTER_CODE"), QStringLiteral(": كد مركز"), QStringLiteral("center_code"), 1},
         {QStringLiteral("CENTER_NAME"), QStringLiteral(": نام مركز"), QStringLiteral("center_name"), 0}, 2280, 2305},
        {"gharar", QStringLiteral("كاردكس قراردادها"), QStringLiteral("KAVON_CARDEX_gharar1_REP"),
         QStringLiteral("KAVON_CARDEX_gharar_REP"),
         {QStringLiteral("mgharar"), QStringLiteral(": شماره قرارداد"), QStringLiteral("gharar"), 2},
         {QStringLiteral("mgharar_person"), QStringLiteral(": طرف قرارداد"), QStringLiteral("person_name"), 0}, 2410,
         2410},
        {"parvandeh", QStringLiteral("كاردكس پرونده هاي كاري"), QStringLiteral("KAVON_CARDEX_parvandeh1_REP"),
         QStringLiteral("KAVON_CARDEX_parvandeh_REP"),
         {QStringLiteral("mPARVANDEH"), QStringLiteral(": شماره پرونده"), QStringLiteral("serial"), 2},
         {QStringLiteral("mPARVANDEH_person"), QStringLiteral(": نام پرونده"), QStringLiteral("name"), 0}, 2410, 2410},
    };
    for (const keyed& k : keyeds) {
        // Both directions share this key: "gharar" gives "kavon_cardex_gharar" for the forms
        // gharar1 and gharar.
        const QString title_key = QStringLiteral("kavon_cardex_") + QLatin1String(k.suffix);
        rows.push_back({k.form_in, title_key, title_of(k.title), in, {k.number, k.name}, keyed_incoming(k.in_unit_width)});
        // The outgoing row is made as a variable because its detail height is set afterwards. The
        // incoming row needs no such change and is pushed directly, with the default height of
        // 350.
        cardex_row r{k.form_out, title_key, title_of(k.title), out, {k.number, k.name},
                     keyed_outgoing(QStringLiteral("name_faras"), k.out_receiver_width)};
        r.detail_height = k.out_detail_height;
        rows.push_back(r);
    }
    return rows;
}

} // namespace

const std::vector<book_print_decl>& secretariat_cardex_prints()
{
    // The rows are turned into layouts once, on the first call. The list then lives until the
    // program ends, so the returned reference stays valid for callers that keep it.
    static const std::vector<book_print_decl> prints = cardex_print::cardex_layouts(cardex_rows());
    return prints;
}

} // namespace kavon::secretariat
