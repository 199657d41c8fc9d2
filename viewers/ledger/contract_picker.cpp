#include "viewers/ledger/contract_picker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHash>
#include <algorithm>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/report/report_memory_rows.h"
#include "kit/report/report_screen.h"

namespace kavon::viewers::ledger {

const QString contract_picker::caption = QStringLiteral("ليست قراردادها ");
const QString contract_picker::picked_property = QStringLiteral("picked_contract_number");

std::vector<picked_contract> final_contracts(connection& conn, short company)
{
    // The register's parties by code, each read once, then the final
    // contracts of a registered party.
    QHash<QString, QString> parties;
    const routines::record_set people = store::declared_query(conn, QStringLiteral("file_person"))
                                            .select({QStringLiteral("serial"), QStringLiteral("family"),
                                                     QStringLiteral("name"), QStringLiteral("laghab")})
                                            .equal(QStringLiteral("company"), company)
                                            .unordered()
                                            .rows();
    for (const QVariantList& p : people.rows()) {
        QStringList name;
        for (int i : {1, 2, 3})
            if (const QString part = p.at(i).toString().trimmed(); !part.isEmpty())
                name << part;
        parties.insert(p.at(0).toString(), name.join(u' '));
    }
    const routines::record_set found = store::declared_query(conn, QStringLiteral("gharar_sanad"))
                                           .select({QStringLiteral("number"), QStringLiteral("date"),
                                                    QStringLiteral("person"), QStringLiteral("mozoh")})
                                           .equal(QStringLiteral("company"), company)
                                           .equal(QStringLiteral("final"), QStringLiteral("1"))
                                           .unordered()
                                           .rows();
    std::vector<picked_contract> out;
    out.reserve(found.rows().size());
    for (const QVariantList& r : found.rows())
        if (const auto party = parties.constFind(r.at(2).toString()); party != parties.cend())
            out.push_back({r.at(0).toString().trimmed(), r.at(1).toString(), *party, r.at(3).toString().trimmed()});
    // Numbers are codes: ordered bytewise on both engines (each key made once).
    std::vector<std::pair<QByteArray, size_t>> keys;
    keys.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        keys.emplace_back(out[i].number.toUtf8(), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<picked_contract> sorted;
    sorted.reserve(out.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(out[k.second]));
    return sorted;
}

contract_picker::contract_picker(connection& conn, short company, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("hasab_gharar"));
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    auto* column = new QVBoxLayout(this);

    const QString tips[pick_column_count] = {QStringLiteral("فيلتر شماره قرارداد"), QStringLiteral("فيلتر تاريخ قرارداد"),
                                             QStringLiteral("فيلتر طرف قرارداد"), QStringLiteral("فيلتر موضوع قرارداد")};
    const QString names[pick_column_count] = {QStringLiteral("number"), QStringLiteral("date"),
                                              QStringLiteral("person_name"), QStringLiteral("mozoh")};
    auto* boxes = new QHBoxLayout;
    for (int c = 0; c < pick_column_count; ++c) {
        filters_[c] = new QLineEdit(this);
        filters_[c]->setObjectName(names[c]);
        filters_[c]->setToolTip(tips[c]);
        boxes->addWidget(filters_[c]);
        connect(filters_[c], &QLineEdit::textChanged, this, [this, c](const QString& typed) { filter_by(c, typed); });
    }
    column->addLayout(boxes);

    std::vector<picked_contract> rows;
    try {
        rows = final_contracts(conn, company);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    auto* model = new kit::report_memory_rows({{QStringLiteral("number"), QStringLiteral("شماره")},
                                               {QStringLiteral("date"), QStringLiteral("تاريخ")},
                                               {QStringLiteral("person_name"), QStringLiteral("طرف قرارداد")},
                                               {QStringLiteral("mozoh"), QStringLiteral("موضوع")}},
                                              this);
    // Each column's texts in one buffer: the opening allocates a few
    // blocks a column, not a list and texts a contract.
    std::vector<kit::text_column> columns(pick_column_count);
    {
        qsizetype chars[pick_column_count] = {};
        for (const picked_contract& p : rows) {
            chars[pick_number] += p.number.size();
            chars[pick_date] += p.date.size();
            chars[pick_person] += p.person_name.size();
            chars[pick_mozoh] += p.mozoh.size();
        }
        for (int c = 0; c < pick_column_count; ++c)
            columns[size_t(c)].reserve(qsizetype(rows.size()), chars[c]);
    }
    for (const picked_contract& p : rows) {
        columns[pick_number].append(p.number);
        columns[pick_date].append(p.date);
        columns[pick_person].append(p.person_name);
        columns[pick_mozoh].append(p.mozoh);
    }
    std::vector<picked_contract>().swap(rows);
    model->set_columns(std::move(columns));
    model_ = model;
    grid_ = new kit::data_grid(QStringLiteral("SSDBGrid1"), this);
    grid_->set_source(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(pick_person, 200);
    // A heading orders the shown rows by its column; the filter stays.
    grid_->horizontalHeader()->setSectionsClickable(true);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { grid_->proxy()->sort_by(c, Qt::AscendingOrder); });
    column->addWidget(grid_, 1);
    connect(grid_, &kit::data_grid::position_changed, this, [this] { follow_current(); });
    connect(grid_, &QTableView::clicked, this, [this] { follow_current(); });

    auto* bottom = new QHBoxLayout;
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("mnumber"));
    number_->setReadOnly(true);
    hand_back_ = kit::named_button(this, QStringLiteral("ansaraf"), QStringLiteral("انتقال"));
    hand_back_->setStyleSheet(QStringLiteral("background-color: rgb(199, 223, 165);"));
    hand_back_->setAutoDefault(false);
    connect(hand_back_, &QPushButton::clicked, this, [this] {
        setProperty(picked_property.toLatin1().constData(), number_->text().trimmed());
        accept();
    });
    bottom->addWidget(number_);
    bottom->addWidget(hand_back_);
    bottom->addStretch(1);
    column->addLayout(bottom);
    resize(640, 460);
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(grid_->model()->index(0, pick_number));
    follow_current();
}

void contract_picker::filter_by(int column, const QString& typed)
{
    const QString piece = typed.trimmed();
    // Only the box changed last filters; emptied, every row shows again.
    if (piece.isEmpty()) {
        grid_->proxy()->clear_row_filter();
    } else {
        grid_->proxy()->set_row_filter([texts = model_, column, piece](const QAbstractItemModel&, int row) {
            return texts->text(row, column).contains(piece, Qt::CaseInsensitive);
        });
    }
    follow_current();
}

void contract_picker::follow_current()
{
    const int row = grid_->current_row();
    number_->setText(row >= 0 ? grid_->model()->index(row, pick_number).data().toString() : QString());
}

QStringList contract_picker::shown_numbers() const
{
    QStringList out;
    for (int r = 0; r < grid_->model()->rowCount(); ++r)
        out << grid_->model()->index(r, pick_number).data().toString();
    return out;
}

} // namespace kavon::viewers::ledger
