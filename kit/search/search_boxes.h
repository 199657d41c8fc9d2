#pragma once
// The search panel's drop-down boxes: a choice box whose entries are read
// as its list drops down, and a party box that keeps each row's code beside
// its name. Only the panel makes them.
#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <vector>

#include "kit/search/search_panel.h"
#include "services/ui/popup_place.h"

namespace kavon::kit::search_boxes {

// A choice box whose entries are read as its list drops down (and, when
// its filter says so, as the panel is made); the text shown stays, except
// as the filter says for a read that gives no entry.
class reread_combo : public QComboBox {
public:
    reread_combo(const filter_decl& f, QWidget* parent)
        : QComboBox(parent), read_(f.read_choices), when_empty_(f.when_read_empty)
    {
    }

    void reread()
    {
        const QStringList read = read_();
        if (read.isEmpty() && when_empty_ == filter_decl::empty_read::list_kept)
            return;
        const QString shown = currentText();
        clear();
        addItem(QString());
        addItems(read);
        const QString kept = read.isEmpty() && when_empty_ == filter_decl::empty_read::text_dropped ? QString() : shown;
        if (isEditable())
            setEditText(kept);
        else
            setCurrentIndex(std::max(0, findText(kept)));
    }

    void showPopup() override
    {
        reread();
        QComboBox::showPopup();
        align_popup_to_box(this);
    }

private:
    std::function<QStringList()> read_;
    filter_decl::empty_read when_empty_;
};

// A party box: the names of its rows, each row's code kept beside it; the
// row last chosen is what the box stands for.
class party_combo : public QComboBox {
public:
    party_combo(std::function<std::vector<filter_decl::named_code>(const QString&)> read, const QStringList& headings,
                QWidget* parent)
        : QComboBox(parent), read_(std::move(read))
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        // Wide enough for a usual name, as the record screens' lists: a box
        // sized by its longest row measures every row of a long register
        // as its screen opens.
        setMinimumContentsLength(20);
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (headings.size() == 2) {
            // The code beside the name; the box shows the name.
            table_ = new QStandardItemModel(0, 2, this);
            table_->setHorizontalHeaderLabels(headings);
            table_->setHeaderData(0, Qt::Horizontal, QStringLiteral("code"), Qt::UserRole);
            table_->setHeaderData(1, Qt::Horizontal, QStringLiteral("name"), Qt::UserRole);
            auto* view = new QTableView(this);
            view->verticalHeader()->hide();
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setLayoutDirection(Qt::RightToLeft);
            setModel(table_);
            setView(view);
            setModelColumn(1);
            view->resizeColumnToContents(0);
        }
        connect(this, &QComboBox::currentIndexChanged, this, [this](int at) {
            if (filling_ || at < 0)
                return;
            chosen_code = itemData(at).toString();
            chosen_name = itemText(at);
        });
        // Read once the screen is up: a long register's rows are not read
        // and listed while the screen is being made. A timer of its own
        // lets what waits for the event loop (painting the screen) go
        // first.
        auto* later = new QTimer(this);
        later->setSingleShot(true);
        connect(later, &QTimer::timeout, this, [this, later] {
            later->deleteLater();
            if (read_once_)
                return;
            try {
                read_rows();
            } catch (const db_error& e) {
                report_db_error(e);
            }
        });
        later->start(0);
    }

    void read_rows()
    {
        if (read_)
            rows_ = read_(currentText().trimmed());
        read_once_ = true;
        fill(rows_);
    }
    // The rows whose name holds `text`, every character as typed.
    void narrow(const QString& text)
    {
        if (!read_once_)
            read_rows();
        const QString t = text.trimmed();
        if (t.isEmpty()) {
            narrowed_ = false;
            fill(rows_);
            return;
        }
        std::vector<filter_decl::named_code> kept;
        for (const filter_decl::named_code& r : rows_)
            if (r.name.contains(t, Qt::CaseInsensitive))
                kept.push_back(r);
        narrowed_ = true;
        fill(kept);
    }
    void forget()
    {
        chosen_code.clear();
        chosen_name.clear();
        narrowed_ = false;
        fill(rows_);
    }
    void showPopup() override
    {
        // A narrowed list drops down as narrowed once; then the rows are
        // read afresh.
        if (!narrowed_)
            read_rows();
        narrowed_ = false;
        widen_popup_to_columns(this);
        QComboBox::showPopup();
        align_popup_to_box(this);
    }

    QString chosen_code;
    QString chosen_name;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F9) {
            narrow(currentText());
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
    }

private:
    void fill(const std::vector<filter_decl::named_code>& rows)
    {
        const QString shown = currentText();
        filling_ = true;
        clear();
        if (table_) {
            table_->setRowCount(0);
            for (const filter_decl::named_code& r : rows) {
                auto* name = new QStandardItem(r.name);
                name->setData(r.code, Qt::UserRole);
                auto* code = new QStandardItem(r.code);
                code->setTextAlignment(Qt::AlignCenter);
                table_->appendRow({code, name});
            }
        } else {
            for (const filter_decl::named_code& r : rows)
                addItem(r.name, r.code);
        }
        setCurrentIndex(-1);
        setEditText(shown);
        filling_ = false;
    }

    std::function<std::vector<filter_decl::named_code>(const QString&)> read_;
    std::vector<filter_decl::named_code> rows_;
    QStandardItemModel* table_ = nullptr;
    bool narrowed_ = false;
    bool filling_ = false;
    bool read_once_ = false;
};

} // namespace kavon::kit::search_boxes
