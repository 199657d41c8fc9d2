/*
 * Shows the telephone book in three parts: the letter index, the list of persons with its two
 * filter boxes, and the detail of the current person. A chosen letter or an edited box changes
 * `filter_`, then `read_list` gives the model a new query, goes to the first row and has the
 * detail shown. The model presents three computed columns, 0 the joined name, 1 the serial and 2
 * the kind, and the detail and the card are found through the last two. Database errors are caught
 * where they arise and reported, so the window stays usable.
 */
#include "desk/telephone_book_screen.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_field.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/grid_layout.h"
#include "services/ui/show_form.h"

namespace kavon::desk {

namespace {

// The captions fix the number of columns, and `fill_grid` fills exactly that many cells in a row.
QTableWidget* fixed_grid(const QString& name, const QStringList& captions, QWidget* parent)
{
    auto* grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(captions);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void fill_grid(QTableWidget* grid, const std::vector<QStringList>& rows)
{
    // Going through zero rows drops the old items together with the current cell and the
    // selection.
    grid->setRowCount(0);
    grid->setRowCount(int(rows.size()));
    // `value(c)` yields an empty text when a row is shorter than the grid is wide. The grid takes
    // ownership of the items.
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[size_t(r)].value(c)));
}

QComboBox* list_box(const QString& name, int code, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // A typed text is used as a filter without becoming an entry of the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The blank entry lets the user go back to no condition.
    box->addItem(QString());
    // If the list cannot be read, the box keeps the entries it has and still accepts typed text.
    try {
        for (const QStringList& r : masterdata::base_list_rows(masterdata::list_store::list_group, code)())
            box->addItem(r.value(0).trimmed());
    } catch (const db_error& e) {
        report_error(e);
    }
    box->setEditText(QString());
    return box;
}

} // namespace

telephone_book_screen::telephone_book_screen(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setObjectName(QStringLiteral("monshi_tel"));
    setWindowTitle(QStringLiteral("دفترچه تلفن & منشي"));
    setLayoutDirection(Qt::RightToLeft);
    set_child_form(this);
    auto* row = new QHBoxLayout(this);

    index_ = fixed_grid(QStringLiteral("SSDBGrid4"), {QString()}, this);
    index_->horizontalHeader()->setVisible(false);
    index_->setMaximumWidth(60);
    // One row per entry, so a grid row number is also a position in `phone_index_entries`;
    // `choose_letter` relies on that.
    std::vector<QStringList> entries;
    for (const QString& e : phone_index_entries())
        entries.push_back({e});
    fill_grid(index_, entries);
    row->addWidget(index_);

    auto* list_column = new QVBoxLayout;
    auto* filters = new QFormLayout;
    tabag_ = list_box(QStringLiteral("mtabag"), 6, this);
    artabat_ = list_box(QStringLiteral("martabat"), 8, this);
    filters->addRow(QStringLiteral("طبقه بندي"), tabag_);
    filters->addRow(QStringLiteral("ارتباط"), artabat_);
    list_column->addLayout(filters);
    list_column->addWidget(new QLabel(QStringLiteral("نام اشخاص و شركتها"), this));
    persons_ = new kit::data_grid(QStringLiteral("SSDBGrid1"), this);
    persons_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_column->addWidget(persons_, 1);
    auto* card = new QPushButton(QStringLiteral("اشخاص"), this);
    card->setObjectName(QStringLiteral("m_person"));
    list_column->addWidget(card, 0, Qt::AlignRight);
    row->addLayout(list_column, 2);

    auto* detail = new QVBoxLayout;
    auto* form = new QFormLayout;
    // The order must match the texts in `show_detail`, which fills `boxes_` by position; the names
    // are what `detail_box` searches for.
    for (const auto& [name, caption] : {std::pair{"mcity", "شهر"}, std::pair{"maddress", "آدرس"}, std::pair{"mpost_code", "كدپستي"},
                                        std::pair{"minternet", "سايت"}, std::pair{"me_mail", "E_mail"}, std::pair{"mattach", ""}}) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        form->addRow(QString::fromUtf8(caption), box);
        boxes_.push_back(box);
    }
    detail->addLayout(form);
    detail->addWidget(new QLabel(QStringLiteral(" شماره هاي تلفن , فاكس "), this));
    phones_ = fixed_grid(QStringLiteral("ssdbgrid2"), {QStringLiteral("شماره"), QStringLiteral("محل")}, this);
    detail->addWidget(phones_, 1);
    detail->addWidget(new QLabel(QStringLiteral(" مشخصات كاركنان"), this));
    members_ = fixed_grid(QStringLiteral("SSDBGrid3"),
                          {QStringLiteral("شماره"), QStringLiteral("داخلي"), QStringLiteral("سمت"), QStringLiteral("نام خانوادگي"),
                           QStringLiteral("نام"), QStringLiteral("لقب"), QStringLiteral("عنوان")},
                          this);
    detail->addWidget(members_, 1);
    row->addLayout(detail, 3);

    // If this fails before the model is made, `model_` stays null; `read_list`, `show_detail` and
    // `open_person` test for that.
    try {
        const phone_directory directory(kit::store_login(state_));
        model_ = new store::query_model(directory.persons(filter_), this);
        model_->show_query_columns(false);
        model_->set_computed_columns({QStringLiteral("name"), QStringLiteral("serial"), QStringLiteral("no_person")},
                                     [](const routines::record_set& page) {
            // One result row for each row of the page, in the same order. Indices 0 and 4 are the
            // serial and `no_person` in the select of `persons`, so both places must change
            // together.
            std::vector<QVariantList> out;
            for (const QVariantList& r : page.rows())
                out.push_back({phone_directory::shown_name(r), r.value(0).toString().trimmed(), r.value(4)});
            return out;
        });
        model_->set_headers({QStringLiteral("نام "), QStringLiteral("سريال"), QString()});
        persons_->set_source(model_);
        persons_->setColumnWidth(0, 260);
        // The kind is hidden but has to stay in the model, since `open_person` chooses the card by
        // it.
        persons_->setColumnHidden(2, true);
    } catch (const db_error& e) {
        report_error(e);
    }
    // Connected after the index and the model are set up, so that building them starts no reading;
    // the first one is the explicit `read_list` at the end.
    connect(index_, &QTableWidget::currentCellChanged, this, [this](int r, int) { choose_letter(r); });
    connect(persons_, &kit::data_grid::position_changed, this, [this] { show_detail(); });
    // Fires on Enter or when the box loses the focus, not on each keystroke, so a half-typed class
    // is not queried.
    for (QComboBox* box : {tabag_, artabat_})
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this] { read_by_boxes(); });
    connect(card, &QPushButton::clicked, this, [this] { open_person(); });
    // The list's layout file `monshi_tel.grd`: read when there is one, else
    // written from the grid as built.
    if (!state.grid_layout_folder.isEmpty()) {
        const QString path = QDir(state.grid_layout_folder).filePath(QStringLiteral("monshi_tel.grd"));
        // The layout is also written anew when the file exists but loading it returns false.
        if (!(QFileInfo::exists(path) && load_grid_layout(persons_, path)))
            save_grid_layout(persons_, path);
    }
    read_list();
    resize(1100, 600);
}

// Finds a box by its exact object name, such as "mcity"; null for any other name, so callers must
// check.
QLineEdit* telephone_book_screen::detail_box(const QString& name) const
{
    for (QLineEdit* b : boxes_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void telephone_book_screen::read_list()
{
    if (!model_)
        return;
    try {
        model_->set_query(phone_directory(kit::store_login(state_)).persons(filter_));
    } catch (const db_error& e) {
        report_error(e);
    }
    // Starts at the top of the new list, as the row that was current belonged to the old one.
    if (persons_->row_count() > 0)
        persons_->setCurrentIndex(persons_->model()->index(0, 0));
    // Called directly as well, because an empty list gives no row to move to and the detail of the
    // former person must still be blanked.
    show_detail();
}

void telephone_book_screen::choose_letter(int row)
{
    // A cleared index reports row -1; it is ignored and the filter stays as it was.
    if (row < 0 || row >= int(phone_index_entries().size()))
        return;
    // Replaces the letter alone: a class, a relation and the active-only condition set earlier
    // stay in force and combine with it. Row 0 stores "همه", which `persons` treats like no
    // letter.
    filter_.letter = phone_index_entries().at(row);
    read_list();
}

void telephone_book_screen::read_by_boxes()
{
    // The text as typed counts, not the selected entry. With a class filled and the relation
    // blank, `active_only` becomes true and just the class is compared.
    filter_.tabag = tabag_->currentText().trimmed();
    filter_.artabat = artabat_->currentText().trimmed();
    // A class or a relation lists active persons only; both boxes empty
    // list every person again, as at opening.
    filter_.active_only = !filter_.tabag.isEmpty() || !filter_.artabat.isEmpty();
    // A letter chosen before does not carry over to the new list.
    filter_.letter.clear();
    {
        // Removes the mark from the index without a signal that would call `choose_letter`. With
        // no current cell left, clicking the same letter again counts as a change and works.
        const QSignalBlocker quiet(index_);
        index_->setCurrentCell(-1, -1);
    }
    read_list();
}

void telephone_book_screen::show_detail()
{
    // Stays empty when there is no current person or the read fails, so the boxes and grids below
    // are cleared rather than left showing somebody else's data.
    phone_book_detail d;
    const int r = persons_->current_row();
    if (model_ && r >= 0 && persons_->row_count() > 0) {
        // `current_row` counts rows as the grid has them; `source_row` turns that into the model's
        // row, which `value` needs.
        const QString serial = model_->value(persons_->source_row(r), 1).toString();
        try {
            d = phone_directory(kit::store_login(state_)).detail(serial);
        } catch (const db_error& e) {
            report_error(e);
        }
    }
    // Same order as the boxes were created in.
    const QStringList texts{d.city, d.address, d.post_code, d.internet, d.e_mail, d.attach};
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setText(texts.value(int(i)));
    fill_grid(phones_, d.phones);
    fill_grid(members_, d.members);
}

void telephone_book_screen::open_person()
{
    const int r = persons_->current_row();
    if (!model_ || r < 0 || persons_->row_count() == 0)
        return;
    // Serial and kind are taken from the same model row, so the card fits the person. Kind "1"
    // opens `FILE_real` and needs the right `menu_file_real`; without the right no form is opened.
    const int source = persons_->source_row(r);
    const QString serial = model_->value(source, 1).toString();
    const QString kind = model_->value(source, 2).toString();
    const person_card card = card_of(kind);
    if (!has_right(card.right))
        return;
    open_form(card.form, {{QStringLiteral("key"), serial}});
}

void telephone_book_screen::keyPressEvent(QKeyEvent* event)
{
    // Escape is used up here; other keys go on to the base class.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void register_telephone_book()
{
    kit::add_child_screen<telephone_book_screen>(QStringLiteral("monshi_tel"));
}

} // namespace kavon::desk
