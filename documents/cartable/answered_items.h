#pragma once
#include <QObject>
#include <QString>

namespace kavon::documents {

// Tells an open cartable that one of its items was answered in a window
// that does not return to it (a viewer of a business document, open beside
// the cartable): the cartable then shows the answer in the item's row.
class answered_items : public QObject {
    Q_OBJECT
public:
    static answered_items& instance();
    void tell(qint64 serial, const QString& answer) { emit answered(serial, answer); }

signals:
    void answered(qint64 serial, const QString& answer);
};

} // namespace kavon::documents
