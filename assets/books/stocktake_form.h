#pragma once
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QStandardItemModel;

namespace kavon {
struct login_state;
namespace kit {
class data_grid;
}
} // namespace kavon

namespace kavon::assets {

// The stocktake input "amval_gardan_input_barcode": the counted labels in a
// list, read from a barcode reader's file or typed, each looked up among
// the company's cards, and saved as the company's one count. The screen
// refuses to stay open while the stocktake is not announced.
class stocktake_form : public QWidget {
    Q_OBJECT
public:
    explicit stocktake_form(login_state& state, QWidget* parent = nullptr);

    kit::data_grid* grid() const { return grid_; }
    QStandardItemModel* rows() const { return model_; }
    QLineEdit* path_box() const { return path_; }

    // The first activation's check: false (after the refusal, the screen
    // closing) when the stocktake is not announced.
    bool check_announced();
    // "mview": after the question on a filled list, the file of the path
    // box read in after the rows kept; every row looked up again.
    void read_file();
    // The label cell of a row changed: that row looked up again.
    void look_up_row(int row);
    void insert_row();
    // After the question, the selected rows deleted.
    void delete_rows();
    // After the question, the list emptied.
    void clear_list();
    // After the question, the list saved as the company's count.
    bool save();
    // The labels of the list, top to bottom.
    QStringList labels() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void add_rows(const QStringList& labels);
    void look_up_all();
    void load_stored();

    login_state& state_;
    kit::data_grid* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QLineEdit* path_ = nullptr;
    bool checked_ = false;
    bool looking_up_ = false;
};

void register_stocktake_form();

} // namespace kavon::assets
