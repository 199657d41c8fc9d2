#include "secretariat/letters_ui/letter_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "database/store/declared_query.h"
#include "kit/fields/declared_fields.h"
#include "kit/session.h"
#include "secretariat/kinds/document_kinds.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

namespace {

const QString header_font = QStringLiteral("MS Dialog");

report_control label(const QString& name, const QString& text, int left, int top, int width, int height)
{
    report_control c;
    c.kind = control_kind::label;
    c.name = name;
    c.text = text;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.align = text_align::right;
    c.font.family = header_font;
    c.font.size = 9;
    return c;
}

report_control field(const QString& name, int left, int top, int width, int height, const QString& data_field = {})
{
    report_control c = label(name, QString(), left, top, width, height);
    c.kind = control_kind::field;
    c.data_field = data_field;
    return c;
}

// One row of the header block: up to three caption and box pairs, right
// to left.
struct header_pair {
    const char* caption;
    const char* box;
};

// The lines table: left, width, heading, bound column.
struct line_column {
    int left;
    int width;
    const char* heading;
    const char* column;
};

const line_column line_columns[] = {
    {15560, 480, "رديف", ""},          {13705, 1830, "فرستنده", "faras"},  {12798, 900, "تاريخ ارجاع", "arja_date"},
    {12085, 700, "الويت", "olaviat"},    {10333, 1800, "گيرنده", "mahal"},    {8440, 1880, "اقدام", "aghdam"},
    {3790, 4640, "پاسخ گيرنده", "pasokh"}, {2835, 944, "تاريخ پاسخ", "return_date"}, {1950, 870, "وضعيت", "status"},
    {135, 1800, "نام پاسخ دهنده", "person_pasokh"}};

QStringList line_fields()
{
    QStringList out;
    for (const line_column& c : line_columns)
        if (*c.column)
            out << QLatin1String(c.column);
    return out;
}

} // namespace

report_layout letter_layout(const letter_variant& v)
{
    report_layout l;
    l.name = v.form_name + QStringLiteral("_REP");
    l.print_width = 16100;
    l.right_to_left = true;
    const bool internal = v.kind == 3, out = v.kind == 2;

    report_band header;
    header.kind = band_kind::page_header;
    header.name = QStringLiteral("PageHeader");
    header.height = 7000;
    for (int i = 1; i <= 3; ++i)
        header.controls.push_back(field(QStringLiteral("company_name%1").arg(i), 5175, 135 + 285 * (i - 1), 5955, 285));
    report_control title = label(QStringLiteral("Label11"),
                                 v.kind == 1 ? QStringLiteral(" نامه وارده ") : out ? QStringLiteral(" نامه صادره ")
                                                                                   : QStringLiteral(" نامه داخلي "),
                                 6405, 1125, 3540, 420);
    title.align = text_align::center;
    title.font.size = 14;
    title.font.bold = true;
    header.controls.push_back(title);
    report_control logo;
    logo.kind = control_kind::picture;
    logo.name = QStringLiteral("Image1");
    logo.left = 425;
    logo.top = 142;
    logo.width = 992;
    logo.height = 849;
    header.controls.push_back(logo);
    header.controls.push_back(field(QStringLiteral("daftar"), 705, 1125, 1280, 285));
    header.controls.push_back(field(QStringLiteral("date_time"), 265, 1425, 2267, 285));
    report_control frame;
    frame.kind = control_kind::box;
    frame.name = QStringLiteral("Shape1");
    frame.left = 165;
    frame.top = internal ? 1755 : 1770;
    frame.width = 15900;
    frame.height = 4587;
    header.controls.push_back(frame);

    // The header block: caption and box pairs, three to a row.
    static const int label_left[] = {14310, 9010, 3835};
    static const int field_left[] = {10924, 5655, 460};
    std::vector<std::pair<int, std::vector<header_pair>>> rows;
    if (!internal) {
        rows = {{1915, {{": رديف دفتر", "mdaftar_num"}, {": تاريخ ثبت", "mdaftar_date"}, {": فرم مرسله", "mmorsal"}}},
                {2315, {{"شماره نامه", "mnameh_num"}, {": تاريخ نامه", "mnameh_date"}, {": نوع", "mnameh"}}},
                {2715, {{": فرستنده", "faras_list"}, {": پيوست", "mpeavast"}, {": طبقه بندي", "mtabag"}}},
                {3115, {{": نام گيرنده", "gir_list"}, {": شماره عطف", "mataf_num"}, {": الويت", "molaviat"}}},
                {3515,
                 {{out ? ": واحد فرستنده" : ": واحد گيرنده", out ? "mvahead_faras" : "mvahead_gir"},
                  {": شماره پيرو", "mpayro_num"},
                  {": مرکز", "center_list"}}},
                {3915, {{": موضوع", "mmozoh"}, {": شماره پرونده", "mparvandeh"}, {": پروژه", "projeh_list"}}},
                {4315, {{": اقدام کننده", "maghdam"}, {": شماره قرارداد", "mgharar"}}},
                {4715, {{": بايگاني شده", "mbaygan"}, {": تاريخ بايگاني", "mbaygan_date"}, {": محل بايگاني", "mbaygan_place"}}}};
    } else {
        rows = {{1915, {{": رديف دفتر", "mdaftar_num"}, {": تاريخ ثبت", "mdaftar_date"}, {": فرم مرسله", "mmorsal"}}},
                {2315, {{"شماره نامه", "mnameh_num"}, {": تاريخ نامه", "mnameh_date"}, {": نوع", "mnameh"}}},
                {2715, {{": نام فرستنده", "faras_list"}, {": پيوست", "mpeavast"}, {": طبقه بندي", "mtabag"}}},
                {3115, {{": نام واحد فرستنده", "mvahead_faras"}, {": شماره عطف", "mataf_num"}, {": الويت", "molaviat"}}},
                {3515, {{": نام گيرنده", "gir_list"}, {": شماره پيرو", "mpayro_num"}, {": شماره قرارداد", "mgharar"}}},
                {3915, {{": واحد گيرنده", "mvahead_gir"}, {": شماره پرونده", "mparvandeh"}, {": موضوع", "mmozoh"}}},
                {4310, {{": بايگاني شده", "mbaygan"}, {": تاريخ بايگاني", "mbaygan_date"}, {": محل بايگاني", "mbaygan_place"}}}};
    }
    int label_no = 20;
    for (const auto& [top, pairs] : rows)
        for (size_t i = 0; i < pairs.size(); ++i) {
            header.controls.push_back(label(QStringLiteral("Label%1").arg(label_no++), QString::fromUtf8(pairs[i].caption),
                                            label_left[i], top, 1500, 350));
            header.controls.push_back(field(QLatin1String(pairs[i].box), field_left[i], top, 3300, 350));
        }
    const int notes_top = internal ? 4715 : 5120;
    header.controls.push_back(label(QStringLiteral("Label%1").arg(label_no++), QStringLiteral(": توضيحات"), 14310,
                                    notes_top, 1500, 350));
    report_control notes = field(QStringLiteral("mattach"), 460, internal ? 4850 : 5200, 13800, internal ? 1337 : 1055);
    notes.word_wrap = true;
    header.controls.push_back(notes);

    report_band detail;
    detail.kind = band_kind::detail;
    detail.name = QStringLiteral("Detail");
    detail.height = 600;
    for (const line_column& c : line_columns) {
        QString heading = QString::fromUtf8(c.heading);
        if (out && QLatin1String(c.column) == QLatin1String("arja_date"))
            heading = QStringLiteral("تاريخ ارسال");
        report_control h = label(QStringLiteral("head_") + (*c.column ? QLatin1String(c.column) : QLatin1String("radif")),
                                 heading, c.left, 6480, c.width, 500);
        h.align = text_align::center;
        h.border = border_all;
        header.controls.push_back(h);
        report_control f = field(*c.column ? QLatin1String(c.column) : QLatin1String("radif"), c.left, 0, c.width, 600,
                                 QLatin1String(c.column));
        f.border = border_all;
        f.word_wrap = true;
        f.font.family = QStringLiteral("MS Sans Serif");
        if (!*c.column) {
            f.computed = computed_value::row_number;
            f.align = text_align::center;
        }
        detail.controls.push_back(f);
    }

    report_band footer;
    footer.kind = band_kind::page_footer;
    footer.name = QStringLiteral("PageFooter");
    footer.height = 700;
    footer.controls.push_back(label(QStringLiteral("Label73"), QStringLiteral("امضا مسئول "), 7395, 255, 1500, 345));
    l.bands = {header, detail, footer};
    return l;
}

std::unique_ptr<print_form> letter_print_form(letter_form& form, const report_context& context)
{
    if (form.shown().empty())
        return nullptr;
    const letter_variant& v = form.variant();
    print_form_def def;
    def.name = v.form_name + QStringLiteral("_REP");
    def.layout = [&v] { return letter_layout(v); };
    auto sheet = std::make_unique<print_form>(def, context);
    // The header block prints what the screen shows.
    for (const kit::field_decl& d : form.fields()->decls()) {
        QWidget* box = form.fields()->box(d.box);
        if (!box)
            continue;
        QString text;
        if (auto* check = qobject_cast<QCheckBox*>(box))
            text = check->isChecked() ? QStringLiteral("بلي") : QStringLiteral("خير");
        else if (auto* combo = qobject_cast<QComboBox*>(box))
            text = combo->currentText().trimmed();
        else if (auto* line = qobject_cast<QLineEdit*>(box))
            text = line->text().trimmed();
        else if (auto* notes = qobject_cast<QPlainTextEdit*>(box))
            text = notes->toPlainText();
        // An empty date prints as nothing, not as its mask.
        if (d.kind == kit::field_kind::date && text.remove(QLatin1Char('/')).trimmed().isEmpty())
            text.clear();
        else if (d.kind == kit::field_kind::date)
            text = kit::declared_fields::value_of(d, box).toString();
        sheet->set_text(d.box, text);
    }
    // The referral lines (outgoing letters: the copies) as stored.
    const document_kind* kind = document_kinds::registry().find(v.document_kind);
    const referral_lines* lines = kind ? kind->lines_named(v.kind == 2 ? QStringLiteral("copy") : QStringLiteral("arja"))
                                       : nullptr;
    std::vector<QVariant> cells;
    const QStringList columns = line_fields();
    if (lines) {
        store::declared_query query(kit::session_connection(form.session()), lines->table);
        query.select(columns)
            .equal(QStringLiteral("company"), form.session().current_company)
            .equal(QStringLiteral("daftar_num"), form.shown().number);
        if (lines->code)
            query.equal(QStringLiteral("no"), *lines->code);
        query.order_by(QStringLiteral("radif"));
        const routines::record_set rows = query.rows();
        for (const QVariantList& r : rows.rows())
            for (const QVariant& value : r)
                cells.push_back(QVariant(value.toString().trimmed()));
    }
    sheet->bind_rows(std::make_shared<const report_rows>(columns, std::move(cells)));
    return sheet;
}

QWidget* show_letter_print(letter_form& form, const report_context& context)
{
    std::unique_ptr<print_form> sheet = letter_print_form(form, context);
    if (!sheet)
        return nullptr;
    auto* preview = new report_preview(std::move(sheet));
    show_form(preview);
    return preview;
}

} // namespace kavon::secretariat
