#pragma once
// A report's totals summed beside the window through the long-work piece:
// what report_totals sums, on a connection of the work's own and over the
// same years each opened there, with its progress shown and a stop heard
// between two parts of the rows. Nothing is written, so a stop only leaves
// the totals unsummed.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "kit/report/report_frame.h"

class QWidget;

namespace kavon::store {
class query_model;
}

namespace kavon::kit {

inline const QString totals_step = QStringLiteral(" محاسبه جمع كل گزارش ");

// The totals, or nullopt when stopped. The years that fail beside the
// window are named failed in `years`. `more` reads what else the totals
// need on the work's connection (a declared total's own statement). A run
// known to list fewer than beside_from_rows rows (`listed`; -1: not known,
// then the rows its table holds by the engine's estimate stand for it) is
// summed in place on the caller's connections, as it takes less than the
// connections of its own would cost.
constexpr qint64 beside_from_rows = 200000;
// The rows `model` lists when known without asking (-1: not known).
qint64 listed_rows(const store::query_model* model);
std::optional<QVariantMap> report_totals_beside(QWidget* parent, const QString& caption,
                                                const store::declared_query& rows, qint64 listed, short company,
                                                const std::vector<report_figure>& figures,
                                                const std::vector<report_derived>& derived,
                                                const QStringList& summed, report_years& years,
                                                const std::function<void(connection& conn)>& more = {});

} // namespace kavon::kit
