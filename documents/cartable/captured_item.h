#pragma once
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace kavon::documents {

// The cartable row a view was opened for, captured when it opens: the view
// never reads the cartable window. Tabs: 0 received, 1 answered, 2 sent,
// 3 substitute list.
struct captured_item {
    int tab = 0;
    qint64 serial = 0;     // the cartable item (`kavon_inbox.serial`)
    qint64 sanad = 0;      // the document it refers to
    int radif = 0;
    QString no;            // the kind text as the list shows it
    QString mozoh;
    QString faras;
    QString status;
    QString pasokh;
    QString pasokh2;
    QString aghdam;

    // Answering and recording are open only from the received and the
    // substitute lists.
    bool may_answer() const { return tab == 0 || tab == 3; }
};

// The opener hands the item to a view under this argument name; after a
// modal view closes, the cartable reads the item again and marks its row.
inline const QString captured_item_arg = QStringLiteral("item");

} // namespace kavon::documents

Q_DECLARE_METATYPE(kavon::documents::captured_item)

namespace kavon::documents {

// The item an opening hands a view; none: a link or the menu opened it.
inline std::optional<captured_item> captured_item_of(const QVariantMap& args)
{
    if (!args.contains(captured_item_arg))
        return std::nullopt;
    return args.value(captured_item_arg).value<captured_item>();
}

} // namespace kavon::documents
