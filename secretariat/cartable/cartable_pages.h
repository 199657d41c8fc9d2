#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// What a page of the personal cartable is given: the login it works for and
// a way to show a line in the main window's status bar.
struct cartable_context {
    login_state& login;
    std::function<void(const QString&)> status;
};

// The pages the cartable window hosts on its tabs, each built in its own
// folder. Every factory returns a page owned by `parent`.

// Tab 4: the request sheet with its inner tabs (leave, advance, loan,
// general, mission, money, goods, purchase).
QWidget* make_request_sheet(const cartable_context& context, QWidget* parent);
// The goods (`purchase` false) and purchase (`purchase` true) request pages
// of the request sheet.
QWidget* make_goods_request_page(const cartable_context& context, bool purchase, QWidget* parent);

// Tab 5: the personal phone book.
QWidget* make_phone_book_page(const cartable_context& context, QWidget* parent);
// Tab 6: the notebook with its month calendar.
QWidget* make_notebook_page(const cartable_context& context, QWidget* parent);
// Tab 7: the personal files.
QWidget* make_personal_files_page(const cartable_context& context, QWidget* parent);
// Tab 8: alarm and substitute settings of the user's post.
QWidget* make_cartable_settings_page(const cartable_context& context, QWidget* parent);

// At the cartable's opening: today's notebook note with its alert ticked is
// put into the user's cartable as a reminder, once a day.
void write_todays_reminder(login_state& login);

} // namespace kavon::secretariat
