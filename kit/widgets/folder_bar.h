#pragma once
#include <QString>
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kavon::kit {

// The folder row of an import screen: the folder box `file_path`, "انتخاب"
// (`mfind12`) that puts a chosen folder into it, "محاسبه" (`m_calc`) and
// the save button `update` with its caption. `pick` gives the chosen
// folder (empty: none).
struct folder_bar {
    QLineEdit* path = nullptr;
    QPushButton* compute = nullptr;
    QPushButton* save = nullptr;
    QHBoxLayout* row = nullptr;
};
folder_bar make_folder_bar(QWidget* owner, const QString& save_caption, std::function<QString()> pick);

// The folder an exchange screen writes into or reads from: `choose`'s
// answer, or the folder dialog's, trimmed (empty when none was chosen).
QString exchange_folder(QWidget* owner, const std::function<QString(QWidget*)>& choose);

} // namespace kavon::kit
