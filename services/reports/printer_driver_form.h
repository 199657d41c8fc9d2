#pragma once
#include <QWidget>

#include "services/reports/page_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kavon {

class connection;

// A number box of the page settings: the number at the start of its text,
// negatives as 0, halves to the even neighbour; -1 for a value above what a
// box holds.
int settings_box_value(const QString& text);

// The status line of the page-settings screen.
QString page_settings_status(bool has_active_form, bool has_own_row);

// The screen `printer_driver` ("تنظيم فرم چاپي"): the page settings of the
// active print form (its own row) or, with no report window in front, of the
// company's 'main' row. Its settings take effect at the next print; closing
// it any other way than by a confirmed save changes nothing.
class printer_driver_form : public QWidget {
    Q_OBJECT
public:
    printer_driver_form(connection* conn, short company, const QString& print_layout_folder,
                        const QString& active_window_name, QWidget* parent = nullptr);

    const QString& form_name() const { return form_name_; }
    QString status_text() const;
    // The boxes as settings (no checks).
    print_settings boxes() const;
    void show_settings(const print_settings& settings);
    // Confirm: checks, asks, saves; true when the row was written.
    bool save_page_settings();
    // Deletes the active print form's layout file so that the next print
    // writes the built-in one again.
    bool delete_layout_file();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load_page_settings();
    void show_orientation(bool portrait);
    connection* conn_;
    short company_;
    QString layout_folder_;
    QString form_name_;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QLineEdit* top_ = nullptr;
    QLineEdit* bottom_ = nullptr;
    QLineEdit* right_ = nullptr;
    QLineEdit* left_ = nullptr;
    QLineEdit* height_ = nullptr;
    QLineEdit* width_ = nullptr;
    QComboBox* paper_ = nullptr;
    QCheckBox* omit_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* caption_label_ = nullptr;
};

} // namespace kavon
