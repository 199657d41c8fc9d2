#include "secretariat/workflow/fax_files_tab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "database/db_error.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/folder_import.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/workflow/fax_files_rows.h"
#include "secretariat/workflow/sender_parts.h"
#include "services/files/path_utils.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

const fax_files_words& fax_files_words_of(const document_kind& kind)
{
    static const fax_files_words fax{
        QStringLiteral("فکس ها"), QStringLiteral("تعداد"), QStringLiteral(" فايلي در بخش فکس ها ذخيره نشده است "),
        QStringLiteral(" فايلهايي در بخش فکس ها ذخيره نشده وجود دارد لطفا قبل از ارجاع ، فايلهاي ذخيره نشده در بخش فکس ها را "
                       "ذخيره نماييد ")};
    static const fax_files_words email{
        QStringLiteral("ايميل ها"), QStringLiteral("تغداد "), QStringLiteral(" فايلي در بخش ايميل ها ذخيره نشده است "),
        QStringLiteral(" فايلهايي در بخش ايميل ها ذخيره نشده وجود دارد لطفا قبل از ارجاع ، فايلهاي ذخيره نشده در بخش ايميل "
                       "ها را ذخيره نماييد ")};
    return kind.name == QLatin1String("email") ? email : fax;
}

fax_files_tab::fax_files_tab(sender_host& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(this);
    grid_ = new kit::file_grid(QStringLiteral("SSDBGrid10"), this);
    grid_->set_path_button(true);
    grid_->set_blank_rows(1);
    grid_->set_tick_column(true);
    grid_->report_position(true);
    grid_->set_enter_as_tab(true);
    grid_->set_desc_choices(file_desc_choices(host_), QStringLiteral("ليست توضيحات"), 100);
    grid_->set_store_hook([this](int row, const QString& path, const QString& desc) { return store_row(row, path, desc); });
    grid_->set_delete_asks_itself(true);
    grid_->set_delete_hooks([] { return true; }, [this](int row) { return remove_row(row); });
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                if (row != previous)
                    emit current_file_changed(grid_->file_number(row));
            });
    column->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    add_part_button(this, buttons, "m_update1", QStringLiteral("ذخيره"), [this] { store_all(); });
    add_part_button(this, buttons, "select_all", QStringLiteral("انتخاب همه"), [this] { tick_all(true); });
    add_part_button(this, buttons, "un_select", QStringLiteral("عدم انتخاب همه"), [this] { tick_all(false); });
    add_part_button(this, buttons, "copyto", QStringLiteral("كپي توضيحات"), [this] { copy_description(); });
    buttons->addStretch(1);
    column->addLayout(buttons);

    folder_ = new kit::folder_import(
        grid_,
        [this](int count) {
            return fax_files_words_of(kind()).count_word + QString::number(count) + sender_part_texts::import_added +
                   QStringLiteral("\r\r") + sender_part_texts::sure_go_on;
        },
        true, this);
    column->addWidget(folder_);
    show_document(0);
}

fax_files_tab::~fax_files_tab() = default;

const document_kind& fax_files_tab::kind() const { return host_.documents().document(); }

fax_file_rows fax_files_tab::rows() const
{
    fax_file_rows out(host_.documents().who().db(), host_.documents().who().company, kind(), number_);
    out.carry(host_.loaded_document());
    return out;
}

QLineEdit* fax_files_tab::folder_box() const { return folder_->folder_box(); }

QListWidget* fax_files_tab::folder_list() const { return folder_->folder_list(); }

void fax_files_tab::show_document(qint64 number)
{
    number_ = number > 0 ? number : 0;
    try {
        const fax_file_rows files = rows();
        grid_->set_owner(&host_.documents().who().db(), files.owner(), {files.per_file_rows()});
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

int fax_files_tab::line_count() const { return line_count_ ? line_count_() : rows().stored_lines(); }

sender_refusal fax_files_tab::change_refusal(bool removing, bool wiping) const
{
    if (!wiping && rows().stored_lines() > 0)
        return {sender_refusal_code::referred, fax_files_texts::referred_save};
    return sender_part_check(host_, number_, removing);
}

bool fax_files_tab::write_refused(bool removing, bool wiping,
                                  const std::function<QString(const store::write_check&)>& write)
{
    sender_part_guard check([this, removing, wiping] { return change_refusal(removing, wiping); });
    const QString why = write(check.write_check());
    if (why.isEmpty())
        return false;
    return refused(check.refusal(why));
}

bool fax_files_tab::refused(const sender_refusal& refusal)
{
    sender_part_refused(host_, refusal);
    return refusal.refused();
}

store::save_outcome fax_files_tab::store_row(int row, const QString& path, const QString& desc)
{
    if (number_ == 0 || host_.adding())
        return store::save_outcome::refused(sender_part_texts::not_saved);
    if (line_count() > 0)
        return store::save_outcome::refused(fax_files_texts::referred_save);
    if (refused(change_refusal(false)))
        return store::save_outcome::refused({});
    QByteArray bytes;
    if (const QString refusal = read_part_file(path, desc, bytes); !refusal.isEmpty())
        return store::save_outcome::refused(refusal);
    // A row holding no file stores under its own position, unless another
    // row shows the file of that number: then after the largest.
    int number = grid_->file_number(row);
    if (number < 0) {
        int largest = -1;
        bool taken = false;
        for (int r = 0; r < grid_->rowCount(); ++r) {
            largest = std::max(largest, grid_->file_number(r));
            taken = taken || grid_->file_number(r) == row;
        }
        number = taken ? largest + 1 : row;
    }
    if (write_refused(false, false, [&](const store::write_check& check) {
            return rows().files().put(number, path.trimmed(), desc.trimmed(), bytes, check);
        }))
        return store::save_outcome::refused({});
    return store::save_outcome::done(number);
}

store::save_outcome fax_files_tab::remove_row(int row)
{
    if (number_ == 0 || host_.adding())
        return store::save_outcome::refused(sender_part_texts::not_saved);
    // A final document keeps its files, content included.
    if (refused(sender_part_check(host_, number_, true)))
        return store::save_outcome::refused({});
    const int number = grid_->file_number(row);
    if (line_count() > 0) {
        if (!ask_question(fax_files_texts::wipe_question))
            return store::save_outcome::refused({});
        if (number >= 0
            && write_refused(true, true, [&](const store::write_check& check) { return rows().files().clear_data(number, check); }))
            return store::save_outcome::refused({});
        show_notice_text(fax_files_texts::wiped);
        return store::save_outcome::done(number);
    }
    if (!ask_question(kit::file_grid::delete_question))
        return store::save_outcome::refused({});
    if (number >= 0
        && write_refused(true, false, [&](const store::write_check& check) { return rows().files().remove(number, check); }))
        return store::save_outcome::refused({});
    return store::save_outcome::done(number);
}

bool fax_files_tab::store_all()
{
    if (number_ == 0 || host_.adding())
        return !refused({sender_refusal_code::not_saved, sender_part_texts::not_saved});
    try {
        if (line_count() > 0)
            return !refused({sender_refusal_code::referred, fax_files_texts::referred_save});
        if (refused(change_refusal(false)) || !ask_question(sender_part_texts::sure))
            return false;
        // Each row with a path under its position in the grid.
        std::vector<store::file_entry> entries;
        if (!read_grid_files(*grid_, true, entries))
            return false;
        if (write_refused(false, false,
                          [&](const store::write_check& check) { return rows().files().replace_all(entries, check); }))
            return false;
        // Shown with the numbers stored; the gaps close when the document
        // is shown again.
        grid_->reload(false);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice_text(sender_texts::saved);
    return true;
}

std::vector<int> fax_files_tab::ticked_files() const
{
    std::vector<int> out;
    for (int row = 0; row < grid_->rowCount(); ++row)
        if (grid_->ticked(row) && !grid_->row_path(row).trimmed().isEmpty() && grid_->file_number(row) >= 0)
            out.push_back(grid_->file_number(row));
    return out;
}

QString fax_files_tab::referral_refusal() const
{
    const fax_files_words& words = fax_files_words_of(kind());
    const QString tail = QStringLiteral("\r\r") + fax_files_texts::no_refer;
    if (grid_->rowCount() > 0) {
        int with_path = 0;
        for (int row = 0; row < grid_->rowCount(); ++row)
            with_path += grid_->row_path(row).trimmed().isEmpty() ? 0 : 1;
        const int stored = rows().stored_files();
        if (stored == 0)
            return words.nothing_stored + tail;
        if (stored != with_path)
            return words.not_all_stored + tail;
    }
    int ticked = 0;
    for (int row = 0; row < grid_->rowCount(); ++row)
        ticked += grid_->ticked(row) && !grid_->row_path(row).trimmed().isEmpty() ? 1 : 0;
    return ticked == 0 ? fax_files_texts::none_ticked : QString();
}

void fax_files_tab::show_line_files(qint64 inbox)
{
    if (grid_->rowCount() == 0)
        return;
    std::map<int, int> carried;
    try {
        if (inbox > 0 && number_ > 0)
            carried = rows().carried(inbox);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const auto it = carried.find(grid_->file_number(row));
        grid_->set_ticked(row, it != carried.end() && it->second == 1);
    }
    grid_->setCurrentCell(0, kit::file_grid::path);
}

QString fax_files_tab::file_answer(qint64 inbox, int radif) const
{
    if (inbox <= 0 || radif < 0 || number_ == 0)
        return {};
    try {
        return rows().answer(inbox, radif);
    } catch (const db_error& e) {
        report_db_error(e);
        return {};
    }
}

bool fax_files_tab::tick_all(bool on)
{
    if (!ask_question(sender_part_texts::sure_go_on) || grid_->rowCount() == 0)
        return false;
    grid_->tick_all(on);
    return true;
}

bool fax_files_tab::copy_description()
{
    if (!ask_question(sender_part_texts::sure_go_on) || grid_->rowCount() == 0)
        return false;
    grid_->copy_description(grid_->currentRow());
    return true;
}

void fax_files_tab::choose_folder() { folder_->choose_folder(); }

void fax_files_tab::set_folder(const QString& folder) { folder_->set_folder(folder); }

bool fax_files_tab::import_folder() { return folder_->import_folder(); }

} // namespace kavon::secretariat
