#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::documents {

// One unit of the organisation chart: its text (the key) and its parent's
// text, empty for a root.
struct chart_row {
    QString node;
    QString parent;
    bool operator==(const chart_row&) const = default;
};

namespace chart_texts {
inline const QString pick_unit = QStringLiteral(" لطفا يک واحد سازماني را انتخاب نماييد ");
inline const QString already_there =
    QStringLiteral(" اين واحد سازماني قبلا انتخاب و درج شده است ... امکان درج مجدد آن وجود ندارد ");
inline const QString too_long = QStringLiteral(" نام واحد سازماني بيش از 50 حرف است ... امکان درج آن وجود ندارد ");
inline const QString delete_question = QStringLiteral(" توجه داشته باشيد واحدسازماني با تمام زير شاخه هاي آن حذف ميگردد ");
inline const QString save_question =
    QStringLiteral(" توجه داشته باشيد اطلاعات قبلي حذف شده و اطلاعات جديد جايگزين ميگردد ");
inline const QString go_on = QStringLiteral(" ادامه ");
inline const QString deleted = QStringLiteral(" حذف شد ");
} // namespace chart_texts

// The longest unit text the chart stores.
constexpr int chart_text_width = 50;

// The organisation chart as edited: units in the order they were added, so
// that every parent comes before its children and a unit's text occurs once.
class org_chart {
public:
    // The chart a company without one is shown.
    static const std::vector<chart_row>& sample();

    // Rebuilds from stored rows in their order; a row whose text is already
    // there or whose parent is not (yet) there is left out.
    void set_rows(const std::vector<chart_row>& rows);
    const std::vector<chart_row>& rows() const { return rows_; }
    bool contains(const QString& node) const;
    QStringList children(const QString& node) const;

    // Adds `node` under `parent`; the refusal text, or empty when added.
    QString insert(const QString& parent, const QString& node);
    // Removes `node` with every unit below it.
    void remove(const QString& node);

private:
    std::vector<chart_row> rows_;
};

// The organisational unit list (base list 27) of the company, trimmed, in
// its order: the units a chart and a post are given.
QStringList organisation_units(connection& conn, short company);

// The stored chart of one company (`kavon_auto_chart`).
class org_chart_store {
public:
    org_chart_store(connection& conn, short company) : conn_(conn), company_(company) {}

    // The company's rows in their order (empty when it has none).
    std::vector<chart_row> load();
    // Replaces the company's chart with `rows`, numbered 1, 2, 3 ... in
    // their order, in one transaction (nothing changes when a row fails).
    void save(const std::vector<chart_row>& rows);

private:
    connection& conn_;
    short company_;
};

} // namespace kavon::documents
