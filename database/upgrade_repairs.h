#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace kavon {

class connection;
struct upgrade_options;

// One data repair as a run made it.
struct repair_done {
    QString name;
    qint64 rows = 0;   // rows it changed or removed
};

// The data repairs of one upgrade step (5, 6 or 8), in their order, each in
// a transaction of its own; they rely on the layout being current. Repairs
// that mend one company's rows mend those of options.company. Removed rows
// are reported in the system log.
std::vector<repair_done> run_repairs(connection& conn, int step, const upgrade_options& options);

// Every repair's step and name, in their order.
QStringList repair_names();

} // namespace kavon
