#pragma once
#include <QWidget>

#include "desk/telephone_book.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace kavon {
struct login_state;
namespace store {
class query_model;
}
namespace kit {
class data_grid;
}
} // namespace kavon

namespace kavon::desk {

// The telephone book `monshi_tel`: the company's persons by index letter,
// class and relation, the current person's address, phones and members,
// and the person's card.
class telephone_book_screen : public QWidget {
    Q_OBJECT
public:
    explicit telephone_book_screen(login_state& state, QWidget* parent = nullptr);

    kit::data_grid* persons() const { return persons_; }
    QTableWidget* index() const { return index_; }
    QTableWidget* phones() const { return phones_; }
    QTableWidget* members() const { return members_; }
    QLineEdit* detail_box(const QString& name) const;
    QComboBox* class_box() const { return tabag_; }
    QComboBox* relation_box() const { return artabat_; }
    const phone_book_filter& filter() const { return filter_; }

    // An index entry chosen (0 "همه").
    void choose_letter(int row);
    // A class or relation box left: the active persons of the class and the
    // relation filled; both empty: every person, as at opening.
    void read_by_boxes();
    // The current person's detail shown again.
    void show_detail();
    // "اشخاص": the current person's card, by kind and right.
    void open_person();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void read_list();

    login_state& state_;
    phone_book_filter filter_;
    store::query_model* model_ = nullptr;
    kit::data_grid* persons_ = nullptr;
    QTableWidget* index_ = nullptr;
    QTableWidget* phones_ = nullptr;
    QTableWidget* members_ = nullptr;
    QComboBox* tabag_ = nullptr;
    QComboBox* artabat_ = nullptr;
    std::vector<QLineEdit*> boxes_;
};

void register_telephone_book();

} // namespace kavon::desk
