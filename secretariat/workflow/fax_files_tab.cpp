#include "secretariat/workflow/fax_files_tab.h"

namespace kavon::secretariat {

fax_files_tab::fax_files_tab(sender_host& host, QWidget* parent) : QWidget(parent), host_(host) {}

fax_files_tab::~fax_files_tab() = default;

void fax_files_tab::show_document(qint64) {}

std::vector<int> fax_files_tab::ticked_files() const { return {}; }

QString fax_files_tab::referral_refusal() const { return {}; }

void fax_files_tab::show_line_files(qint64) {}

} // namespace kavon::secretariat
