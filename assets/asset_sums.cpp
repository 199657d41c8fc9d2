/*
 * Describes two tables of sums kept over the rows of `amval_asset` and counts both again for a
 * company. `booked_sums` takes its keys from the row alone, while `line_sums` also draws on the
 * owning card and carries the condition that the card is final. In the SQL pieces `r` is the value
 * row and `o` its card.
 */
#include "assets/asset_sums.h"

namespace kavon::assets {

namespace {

// The day a card went by one way (`flag` set), the empty date when it has
// none; empty when it did not go that way: as gone_day has it.
QString gone(const char* flag, const char* day)
{
    // With the flag 1, a day '1402/05/01' stays as it is and a NULL or empty one becomes the blank
    // date; any other flag, NULL included, gives ''. Cards gone without a day thus stay apart from
    // cards still held.
    return QStringLiteral("CASE WHEN o.%1 = 1 THEN CASE WHEN COALESCE(o.%2, '') = '' THEN '    /  /  ' ELSE o.%2 END"
                          " ELSE '' END")
        .arg(QLatin1String(flag), QLatin1String(day));
}

} // namespace

const store::kept_sums& booked_sums()
{
    static const store::kept_sums sums{QStringLiteral("amval_asset_sums"),
                                       QStringLiteral("amval_asset"),
                                       {QStringLiteral("company"), QStringLiteral("date"), QStringLiteral("moein")},
                                       QStringLiteral("asset"),
                                       QStringLiteral("booked"),
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {}};
    return sums;
}

const store::kept_sums& line_sums()
{
    static const store::kept_sums sums = [] {
        store::kept_sums s;
        s.table = QStringLiteral("amval_asset_line_sums");
        s.rows = QStringLiteral("amval_asset");
        s.keys = {QStringLiteral("company"),   QStringLiteral("date"),        QStringLiteral("center"),
                  QStringLiteral("projeh"),    QStringLiteral("moein"),       QStringLiteral("moein_asset"),
                  QStringLiteral("taf_asset"), QStringLiteral("sold"),        QStringLiteral("scrapped")};
        s.summed = QStringLiteral("asset");
        s.count = QStringLiteral("booked");
        s.owner = QStringLiteral("amval_sanad");
        s.owner_match = {QStringLiteral("company"), QStringLiteral("label")};
        s.owner_holds = QStringLiteral("o.final = '1'");
        s.holds_column = QStringLiteral("final");
        s.holds_value = QStringLiteral("1");
        // NULLs become '' so that rows lacking a key share one group. `moein` is the card's here,
        // whereas `booked_sums` groups by the row's own.
        s.key_values = {{QStringLiteral("center"), QStringLiteral("COALESCE(r.center, '')")},
                        {QStringLiteral("projeh"), QStringLiteral("COALESCE(r.projeh, '')")},
                        {QStringLiteral("moein"), QStringLiteral("COALESCE(o.moein, '')")},
                        {QStringLiteral("moein_asset"), QStringLiteral("COALESCE(o.moein_asset, '')")},
                        {QStringLiteral("taf_asset"), QStringLiteral("COALESCE(o.taf_asset, '')")},
                        {QStringLiteral("sold"), gone("sale", "sale_date")},
                        {QStringLiteral("scrapped"), gone("asghat", "asghat_date")}};
        return s;
    }();
    return sums;
}

// Must give the same texts as the SQL of `gone`, or a key made here would not match a stored one.
QString gone_day(bool gone, const QString& day)
{
    if (!gone)
        return QStringLiteral("");
    return day.isEmpty() ? QStringLiteral("    /  /  ") : day;
}

// `rebuild_book_values` calls this inside its unit of work, so a stop or failure there undoes both
// recounts as well.
void read_booked_sums_again(connection& conn, short company)
{
    store::read_sums_again(conn, booked_sums(), company);
    store::read_sums_again(conn, line_sums(), company);
}

} // namespace kavon::assets
