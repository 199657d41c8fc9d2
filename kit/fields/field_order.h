#pragma once
// Rows of the same fields made many times over, as a reader makes one a
// line of a read: the row of the names is shaped once, and each row is a
// copy of that shape with its values set in key order, where adding the
// fields as they come sorts every one of them into the row anew.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <iterator>
#include <numeric>
#include <type_traits>
#include <vector>

namespace kavon::kit {

// Each of `rows` made into what `make` makes of it, in order: the one loop
// for a table of declaration rows, the lines of a read and the records of
// a list alike.
template <class Rows, class Make>
auto made_of(const Rows& rows, Make&& make)
{
    std::vector<std::decay_t<decltype(make(*std::begin(rows)))>> out;
    out.reserve(std::size(rows));
    for (const auto& r : rows)
        out.push_back(make(r));
    return out;
}

class field_order {
public:
    explicit field_order(const QStringList& names)
    {
        std::vector<int> order(size_t(names.size()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&names](int a, int b) { return names.at(a) < names.at(b); });
        // A name given twice keeps its later value, as adding in turn would.
        for (size_t k = 0; k < order.size(); ++k)
            if (k + 1 == order.size() || names.at(order[k]) != names.at(order[k + 1])) {
                shape_.insert(names.at(order[k]), QVariant());
                places_.push_back(order[k]);
            }
    }

    // The row of the names given, the one at place i holding value(i).
    template <typename F>
    QMap<QString, QVariant> row(F&& value) const
    {
        QMap<QString, QVariant> out = shape_;
        // The copy is made as the shape stands, no name compared; its
        // entries run in key order, as the places do.
        auto it = out.begin();
        for (const int i : places_) {
            it.value() = value(i);
            ++it;
        }
        return out;
    }

private:
    QMap<QString, QVariant> shape_;
    std::vector<int> places_;   // the place each entry of the shape takes its value from, in key order
};

} // namespace kavon::kit
