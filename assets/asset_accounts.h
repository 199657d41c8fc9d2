#pragma once
#include <QDialog>
#include <QStringList>
#include <vector>

#include "database/store/register_store.h"
#include "database/store/save_outcome.h"

namespace kavon {
struct login_state;
}

namespace kavon::kit {
class line_grid;
}

namespace kavon::assets {

namespace asset_account_texts {
inline const QString form = QStringLiteral("amval_moein");
inline const QString no_code = QStringLiteral(" كد معين وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString log_text = QStringLiteral(" ليست معين اموال ");
} // namespace asset_account_texts

// The company's asset accounts as the screen's lines: the expense
// account's name (looked up among the level-4 accounts; empty when none),
// its code, the asset account's name and its code.
std::vector<QStringList> asset_account_lines(connection& conn, short company);

// Saves the lines as the company's whole list: a line naming an asset
// account without its code refuses the save; lines without a name or a
// code are dropped; then the company's rows are replaced in one
// transaction with the asset log's row. Codes may repeat.
store::save_outcome save_asset_accounts(const store::login& who, const std::vector<QStringList>& lines);

// The asset accounts screen: the lines in a grid, the expense account
// picked among the level-4 accounts (checked), the asset account's name
// picked or typed as it stands; `ok` saves and stays open, `anseraf`
// closes.
class asset_accounts_form : public QDialog {
    Q_OBJECT
public:
    explicit asset_accounts_form(login_state& state, QWidget* parent = nullptr);
    kit::line_grid* grid() const { return grid_; }
    bool save();

private:
    login_state& state_;
    kit::line_grid* grid_ = nullptr;
};

} // namespace kavon::assets
