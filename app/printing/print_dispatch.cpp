/*
 * Chooses the print forms for a screen from a table held in the program's resources. The table is
 * read and split into rows on the first call of instance() and does not change afterwards. For one
 * press, choose_print_forms walks the screen's rows in order and lets a `press` object test their
 * conditions against the screen and the user's answers. A row that holds adds its form to the list
 * or opens its comment dialog at once.
 */
#include "app/printing/print_dispatch.h"

#include <QFile>
#include <QHash>
#include <optional>
#include <stdexcept>

#include "database/data_lines.h"

// Kept outside the namespace because Q_INIT_RESOURCE cannot be used inside one. It must run before
// the resource path is opened.
static void init_printing_resources()
{
    Q_INIT_RESOURCE(printing);
}

namespace kavon::printing {

const QString long_list_question = QStringLiteral(" ممکن است بسيار وقت گير باشد ..... ادامه ");

namespace {

// A failure to open throws out of instance(); its static table then stays unbuilt, and the next
// call tries again.
QString read_table()
{
    init_printing_resources();
    QFile f(QStringLiteral(":/kavon/printing/print_dispatch.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("print dispatch table missing");
    return QString::fromUtf8(f.readAll());
}

// The answers of one press: each dialog is opened once, when a row first
// needs it.
class press {
public:
    press(const screen_state& screen, const dispatch_dialogs& dialogs) : screen_(screen), dialogs_(dialogs) {}

    // A condition is `kind:argument`, and a leading `!` reverses it: `!rows:G` holds when grid G
    // has 0 rows. An unknown kind does not hold, so its negation does.
    bool holds(const QString& condition)
    {
        if (condition.startsWith(QLatin1Char('!')))
            return !holds(condition.mid(1));
        // Without a colon the index is -1 and left(-1) is the whole text, so a bare `ask` is still
        // recognised by its kind.
        const qsizetype colon = condition.indexOf(QLatin1Char(':'));
        const QString kind = condition.left(colon);
        const QString arg = condition.mid(colon + 1);
        if (kind == QLatin1String("rows"))
            return screen_.grid_rows(arg) > 0;
        if (kind == QLatin1String("focus"))
            return screen_.focused_control().compare(arg, Qt::CaseInsensitive) == 0;
        if (kind == QLatin1String("tab"))
            return screen_.tab() == arg.toInt();
        if (kind == QLatin1String("box")) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            const bool ticked = screen_.box_value(arg.left(eq)) != 0;
            // Only `1` after the equals sign means ticked; any other value asks for an unticked
            // box.
            return ticked == (arg.mid(eq + 1) == QLatin1String("1"));
        }
        if (kind == QLatin1String("text")) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            // The text must match exactly, case included, unlike the name in `focus:`. The split
            // is at the first equals sign, so the text itself may contain one.
            return screen_.combo_text(arg.left(eq)) == arg.mid(eq + 1);
        }
        if (kind == QLatin1String("label")) {
            // A cancel is remembered too, as 0, so later `label:` rows do not open the dialog
            // again. After a choice of 2, `label:1` fails and `label:2` holds on the same answer.
            if (!label_)
                label_ = dialogs_.label_style ? dialogs_.label_style() : 0;
            return *label_ == arg.toInt();
        }
        if (kind == QLatin1String("ask")) {
            if (!answer_)
                answer_ = dialogs_.ask ? dialogs_.ask(long_list_question) : false;
            return *answer_;
        }
        return false;
    }

    // Testing stops at the first condition that fails, so their order matters: `rows:G&ask` asks
    // the user only when G has rows. An empty list holds, so a row without conditions applies to
    // its screen at once.
    bool all(const QStringList& conditions)
    {
        for (const QString& c : conditions)
            if (!holds(c))
                return false;
        return true;
    }

private:
    const screen_state& screen_;
    const dispatch_dialogs& dialogs_;
    std::optional<int> label_;
    std::optional<bool> answer_;
};

} // namespace

print_dispatch_table::print_dispatch_table()
{
    // The fields are screen, subsystem, the word `comment` or something else, conditions joined by
    // `&`, and the form. The form may be left off; value(4) then gives an empty string.
    for_each_data_line(read_table(), [this](int line, const QStringList& f) {
        if (f.size() < 4)
            throw std::runtime_error(QStringLiteral("print dispatch table line %1").arg(line).toStdString());
        dispatch_row r;
        r.screen = f[0];
        r.subsystem = f[1].toInt();
        r.comment = f[2] == QLatin1String("comment");
        // Splitting an empty string would give one empty condition, which never holds, and the row
        // would never apply.
        if (!f[3].isEmpty())
            r.conditions = f[3].split(QLatin1Char('&'));
        r.form = f.value(4);
        rows_.push_back(std::move(r));
    });
}

const print_dispatch_table& print_dispatch_table::instance()
{
    static const print_dispatch_table table;
    return table;
}

// The pointers lead into rows_, which stays unchanged once the table is built, so they remain
// valid as long as the table.
std::vector<const dispatch_row*> print_dispatch_table::rows_of(const QString& screen) const
{
    std::vector<const dispatch_row*> out;
    for (const dispatch_row& r : rows_)
        if (r.screen.compare(screen, Qt::CaseInsensitive) == 0)
            out.push_back(&r);
    return out;
}

bool print_dispatch_table::contains(const QString& screen) const
{
    return !rows_of(screen).empty();
}

QStringList print_dispatch_table::screens() const
{
    QStringList out;
    for (const dispatch_row& r : rows_)
        if (!out.contains(r.screen))
            out << r.screen;
    return out;
}

// Comment rows are left out because their form field names a dialog, not a print form.
QStringList print_dispatch_table::print_forms() const
{
    QStringList out;
    for (const dispatch_row& r : rows_)
        if (!r.comment && !r.form.isEmpty() && !out.contains(r.form))
            out << r.form;
    return out;
}

// Comment dialogs open during the walk, so the conditions of later rows see the screen as the
// dialog left it. Two rows that hold with the same form list it twice.
QStringList choose_print_forms(const screen_state& screen, const dispatch_dialogs& dialogs)
{
    QStringList forms;
    press p(screen, dialogs);
    for (const dispatch_row* r : print_dispatch_table::instance().rows_of(screen.name())) {
        if (!p.all(r->conditions))
            continue;
        if (r->comment) {
            if (dialogs.comment)
                dialogs.comment(r->form);
        } else if (!r->form.isEmpty()) {
            forms << r->form;
        }
    }
    return forms;
}

} // namespace kavon::printing
