#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kavon {

// What the chart of a grid is drawn from.
struct chart_choices {
    int row_count = 10;            // rows of the grid to chart
    QString title;
    int category_column = -1;      // the "rows" choice
    QString category_caption;
    int value_column = -1;         // the "cols" choice
    QString value_caption;
};

// The dialog `namodar` ("انتخاب سطر و ستون نمودار"): which column gives the
// categories, which the values, how many rows and the chart's title. It
// offers the non-empty captions of columns 0 to 50, in column order.
class namodar : public QDialog {
    Q_OBJECT
public:
    namodar(const QStringList& column_captions, const QString& chart_title, QWidget* parent = nullptr);

    // Checks the row count (a whole number from 1 to 32767) and takes the
    // choices; false with a message when the count is not one.
    bool take_chart_choices();
    const chart_choices& choices() const { return choices_; }
    QComboBox* rows() const { return rows_; }
    QComboBox* cols() const { return cols_; }
    QLineEdit* row_count_box() const { return count_; }
    QLineEdit* title_box() const { return title_; }

    // Shows the dialog; the choices when the user confirmed.
    static bool ask(const QStringList& column_captions, const QString& chart_title, chart_choices& out,
                    QWidget* parent = nullptr);

private:
    chart_choices choices_;
    QComboBox* rows_ = nullptr;
    QComboBox* cols_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* title_ = nullptr;
};

} // namespace kavon
