// The film archive: for a film of a film contract, the checklist of the
// twelve items the archive holds of it.
#include "contracts/registers/film_register_parts.h"

namespace kavon::contracts::film_parts {

namespace {

const char* const archive_items[] = {
    "اصل فيلم",           "كپي فيلم با زير نويس", "كپي وي اچ اس فارسي", "كپي وي اچ اس انگليسي",
    "باند صدا",           "باند موسيقي",          "باند افكت",          "ديالوگ ليست فارسي",
    "ديالوگ ليست انگليسي", "عكسهاي صحنه و پشت صحنه", "نگاتيو عكسها",     "راشهاي فيلم",
};
constexpr int item_count = 12;
constexpr int slot_count = 15;

QString slot(const char* column, int i) { return QLatin1String(column) + QString::number(i); }

} // namespace

store::register_decl archive_register()
{
    QStringList columns{QStringLiteral("serial"), QStringLiteral("gharar"), QStringLiteral("film"),
                        QStringLiteral("galab"),  QStringLiteral("zaman"),  QStringLiteral("cargardan")};
    for (int i = 1; i <= slot_count; ++i)
        columns << slot("tahvil", i) << slot("attach", i);
    store::register_decl d = base_register(film_register::archive, columns);
    d.required = {{QStringLiteral("gharar"), film_register_texts::contract_missing, QStringLiteral("mgharar")},
                  {QStringLiteral("film"), film_register_texts::film_missing, QStringLiteral("mfilm")}};
    // The twelve items are ticked or not; the three slots past them carry
    // no item.
    d.hooks.prepare = [](store::register_store&, store::declared_record& record, const store::declared_record*) {
        for (int i = 1; i <= slot_count; ++i) {
            const bool item = i <= item_count;
            record.row.set(slot("tahvil", i), item ? QVariant(record.row.value(slot("tahvil", i)).toInt() != 0 ? 1 : 0)
                                                   : QVariant(0));
            if (!item)
                record.row.set(slot("attach", i), QString());
        }
    };
    return d;
}

record::record_screen_declaration archive_screen()
{
    record::record_screen_declaration d = base_screen(film_register::archive);
    auto [contract, film] = contract_film_boxes();
    d.fields = {serial_box(),
                contract,
                film,
                text(QStringLiteral("galab"), QStringLiteral("فرمت"), 30),
                text(QStringLiteral("zaman"), QStringLiteral("زمان"), 30),
                text(QStringLiteral("cargardan"), QStringLiteral("كارگردان"), 30)};
    // The items, each a delivered mark and a note, in slot order.
    for (int i = 1; i <= item_count; ++i) {
        const QString group = QStringLiteral("item%1").arg(i);
        d.fields.push_back(kit::field(QStringLiteral("mtahvil%1").arg(i), QString::fromUtf8(archive_items[i - 1]),
                                      slot("tahvil", i), 0, kit::field_kind::check)
                               .in_group(i <= 6 ? QStringLiteral("items_right") : QStringLiteral("items_left")));
        d.fields.push_back(kit::field(QStringLiteral("mattach%1").arg(i), QStringLiteral("توضيحات"),
                                      slot("attach", i), 100)
                               .in_group(i <= 6 ? QStringLiteral("items_right") : QStringLiteral("items_left")));
    }
    for (int i = item_count + 1; i <= slot_count; ++i)
        d.hook_columns << slot("tahvil", i) << slot("attach", i);
    d.list_distinct = true;
    d.list_headers = {QStringLiteral("نام فيلم"), QStringLiteral("شماره قرارداد"), QStringLiteral("سريال")};
    d.list_columns = {QStringLiteral("film"), QStringLiteral("gharar"), QStringLiteral("serial")};
    kit::filter_decl serials = kit::range_filter(QStringLiteral("m_serial1"), QStringLiteral("m_serial2"),
                                                 QStringLiteral("SSCommand15"), QStringLiteral("كد سريال از"),
                                                 QStringLiteral("serial"))
                                   .zero_is_open()
                                   .digits();
    d.search_filters = {serials,
                        holds(QStringLiteral("mgharar1"), QStringLiteral("شماره قرارداد"), QStringLiteral("gharar")),
                        holds(QStringLiteral("mfilm1"), QStringLiteral("نام فيلم"), QStringLiteral("film"))};
    return d;
}

} // namespace kavon::contracts::film_parts
