#pragma once
#include <QHash>
#include <QObject>
#include <QStringList>
#include <optional>
#include <vector>

#include "kit/fields/field_decl.h"

class QLabel;
class QWidget;

namespace kavon::kit {

// The boxes of a record screen built from its declaration: laid out right
// to left under captions that are never cut, cleared, enabled, filled from a
// row and read back (trimmed). Typing into any box marks the fields changed
// until the next fill or clear.
// Why the fields cannot be saved: the box to go to and the text to show.
struct field_refusal {
    QString box;
    QString message;
};

class declared_fields : public QObject {
    Q_OBJECT
public:
    explicit declared_fields(std::vector<field_decl> decls, QObject* parent = nullptr);

    const std::vector<field_decl>& decls() const { return decls_; }
    const field_decl* decl(const QString& box) const;

    // Read only, set before `build`: the boxes show a row and take nothing
    // typed or clicked (a viewer of a document). A shown value is the
    // column's as read, or the field's `format` of it, or its computed
    // `text` of the whole row; a line box shows its text from the start.
    void set_read_only(bool on) { read_only_ = on; }
    bool read_only() const { return read_only_; }

    // Builds the boxes of `tab` on `page` in a form whose captions stand on
    // the right. Each box's order in the declaration is its tab order.
    void build(QWidget* page, int tab);
    // The page `tab`'s boxes were built on (null before).
    QWidget* page(int tab) const { return pages_.value(tab); }
    // The box of that name, else the box of the field stored in the column
    // of that name (a store's refusal names the column it refused).
    QWidget* box_or_column(const QString& name) const;
    QWidget* box(const QString& name) const;
    // What stands in the box's place on its page: the box, or the row
    // holding it with its companion or name; and its caption (null: none).
    QWidget* holder(const QString& name) const;
    QLabel* caption(const QString& name) const;
    template <typename T>
    T* box_as(const QString& name) const { return qobject_cast<T*>(box(name)); }

    void clear();
    void set_enabled(bool on);
    // Row -> boxes (a column the row lacks leaves its box empty; a computed
    // field takes its text of the row).
    void show_row(const field_row& row);
    // Boxes -> row, every stored column (owned or not), texts trimmed.
    field_row read_row() const;
    // Only the owned stored columns of `row`.
    field_row owned_part(const field_row& row) const;

    QStringList owned_columns() const;
    QStringList listed_columns() const;
    QStringList listed_captions() const;

    // The first required field left blank, else null.
    const field_decl* missing_required() const;
    // What keeps the fields from a save: the first required field left
    // blank, else the first box holding a text it may not hand on (longer
    // than its longest entry and than the stored text it showed), else the
    // first account or list box holding a text its list (read afresh) does
    // not hold, with the login's invalid-value text.
    std::optional<field_refusal> refused();

    // Typed into since the last fill or clear (a grid's lines too).
    bool changed() const;
    void set_changed(bool on);

    // One box's value as stored, and back.
    static QVariant value_of(const field_decl& d, QWidget* box);
    static void set_value(const field_decl& d, QWidget* box, const QVariant& value);

private:
    int index_of(const QString& box) const;   // -1 when undeclared
    QWidget* make_box(const field_decl& d, QWidget* page);
    void watch(QWidget* box);
    void show_read_only(const field_decl& d, QWidget* box, const field_row& row);

    std::vector<field_decl> decls_;
    std::vector<QWidget*> boxes_;   // parallel to decls_ (null until built)
    std::vector<QWidget*> holders_;
    std::vector<QLabel*> captions_;
    QHash<int, QWidget*> pages_;
    bool changed_ = false;
    bool filling_ = false;
    bool read_only_ = false;
};

} // namespace kavon::kit
