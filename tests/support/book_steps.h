#pragma once
// What a person does on a book screen, for the book tests: make a row the
// current one, read the keys listed, put a value into a filter box.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kavon::kit {
class book_screen;
}

namespace kavon::test {

// Makes a row of the list the current one, as a click on it does.
void go_to(kit::book_screen& screen, int row);

// The keys of the rows listed, top to bottom.
QList<qint64> listed(kit::book_screen& screen);

// Puts a value into a filter box as the user would: a date, a text, a
// tick ("1"), a row of a party list chosen by its code ("code:P1"), a
// list entry. False when the box is none of these.
bool fill(kit::book_screen& screen, const QString& box, const QString& value);

// Fills the pairs of `boxes` (box, value, box, value ...) that fit the
// book: a box it has, given a party code ("code:") only where the box is a
// party list and a text only where it is not. Whether any box was filled
// (true for no pairs at all); nothing when a box took no value.
std::optional<bool> fill_fitting(kit::book_screen& screen, const QStringList& boxes);

} // namespace kavon::test
