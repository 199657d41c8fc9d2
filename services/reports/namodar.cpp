/*
 * Lets the user pick what a chart is drawn from: two columns, a number of rows and a title. The
 * constructor builds the widgets, which hold the user's edits until the confirm button calls
 * take_chart_choices; that checks the count, copies everything into choices_ and lets the dialog
 * close. The static ask wraps the exchange: it builds the dialog, shows it, and copies choices_
 * out once the result is Accepted.
 */
#include "services/reports/namodar.h"

#include "services/ui/messages.h"
#include "services/ui/show_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kavon {

namodar::namodar(const QStringList& captions, const QString& chart_title, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("namodar"));
    setWindowTitle(QStringLiteral("انتخاب سطر و ستون نمودار"));
    setLayoutDirection(Qt::RightToLeft);
    choices_.title = chart_title;
    rows_ = new QComboBox(this);
    rows_->setObjectName(QStringLiteral("rows"));
    cols_ = new QComboBox(this);
    cols_->setObjectName(QStringLiteral("cols"));
    // Both lists get the same entries, with the column number as item data. Blank captions are
    // skipped, so a list position is not a column number: with captions "A", "", "B" the entry "B"
    // stands at position 1 but carries 2.
    for (int i = 0; i <= 50 && i < captions.size(); ++i) {
        const QString caption = captions[i].trimmed();
        if (caption.isEmpty())
            continue;
        rows_->addItem(captions[i], i);
        cols_->addItem(captions[i], i);
    }
    count_ = new QLineEdit(QStringLiteral("10"), this);
    count_->setObjectName(QStringLiteral("mreport_namodar"));
    title_ = new QLineEdit(chart_title, this);
    title_->setObjectName(QStringLiteral("mtitle_chart"));
    auto* title_label = new QLabel(QStringLiteral("عنوان نمودار"), this);
    title_label->setObjectName(QStringLiteral("Label1"));
    auto* help = new QLabel(this);
    help->setObjectName(QStringLiteral("label"));
    // One line each, as a plain line break; a margin keeps the letters
    // that reach past their advance (a line's first, at the right) inside
    // the label instead of clipped at its edges.
    help->setTextFormat(Qt::PlainText);
    help->setMargin(4);
    help->setText(QStringLiteral("\nبراي رسم نمودار حتما بايد دو مشخه سطر و ستون مشخص گردد\n"
                                 "در ذيل امكان انتخاب سطر و ستون نمودار وجود دارد\n\n"
                                 "امكان تغيير عنوان پيش فرض نمودار وجود دارد\n\n"
                                 "اولين 10 رديف گزارش براي رسم نمودار انتخاب ميگردد امكان تغيير\n"
                                 "تعداد آن نيز وجود دارد\n"));
    auto* ok = new QPushButton(QStringLiteral("تاييد / قبول"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("انصراف / خروج"), this);
    cancel->setObjectName(QStringLiteral("anseraf"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("انتخاب سطر"), this), 0, 0);
    grid->addWidget(rows_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("انتخاب ستون"), this), 1, 0);
    grid->addWidget(cols_, 1, 1);
    grid->addWidget(ok, 2, 0);
    grid->addWidget(cancel, 2, 1);
    grid->addWidget(count_, 3, 1);
    grid->addWidget(title_label, 4, 0);
    grid->addWidget(title_, 4, 1);
    grid->addWidget(help, 5, 0, 1, 2);
    // accept runs after the choices were taken, so a refused count leaves the dialog open with the
    // user's entries in place.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (take_chart_choices())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    place_dialog(this, 0.25);
}

bool namodar::take_chart_choices()
{
    bool ok = false;
    const int count = count_->text().trimmed().toInt(&ok);
    // toInt leaves ok false for an empty box, for letters and for a number too big for an int. The
    // return comes before the first write to choices_, so a refused count changes nothing there.
    if (!ok || count < 1 || count > 32767) {
        msg_box(QStringLiteral(" تعداد رديف نمودار بايد عددي بين 1 و 32767 باشد "), this);
        return false;
    }
    choices_.row_count = count;
    choices_.title = title_->text();
    // A list without entries has the current index -1; the column is then -1 and its caption
    // empty.
    choices_.category_column = rows_->currentIndex() >= 0 ? rows_->currentData().toInt() : -1;
    choices_.category_caption = rows_->currentText();
    choices_.value_column = cols_->currentIndex() >= 0 ? cols_->currentData().toInt() : -1;
    choices_.value_caption = cols_->currentText();
    return true;
}

bool namodar::ask(const QStringList& captions, const QString& chart_title, chart_choices& out, QWidget* parent)
{
    namodar d(captions, chart_title, parent);
    show_form(&d);
    if (d.result() != QDialog::Accepted)
        return false;
    // out is written on this path alone, so after a cancel the caller still has its earlier
    // values.
    out = d.choices();
    return true;
}

} // namespace kavon
