#pragma once
#include <QAbstractTableModel>

namespace kavon::masterdata {

class list_editor;

// The editor's rows as a grid model: the name column and, in the lists that
// have one, the code column, in the order the screen shows them. Typed Enter
// never becomes part of a cell; a text is never cut (the cell's editor keeps
// typing within the list's number of characters).
// Rows are appended and removed through the model so the grid follows.
class list_editor_model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit list_editor_model(list_editor& editor, QObject* parent = nullptr);

    int name_column() const;
    int code_column() const;   // -1 when the list has no code column
    int kind_column() const;   // -1 when the list has no kind column

    // Call after the editor's rows were replaced (load, fills, transfer).
    void reset();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

signals:
    // A name was typed into a list whose names come from its source, and
    // the source offers no entry at all.
    void no_entries_to_pick();

private:
    list_editor& editor_;
};

} // namespace kavon::masterdata
