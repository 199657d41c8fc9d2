#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "documents/referral/referral_service.h"

namespace kavon {
class connection;
}

namespace kavon::kit {
class file_grid;
}

namespace kavon::secretariat {

// Texts of the answer files of a workflow request; a refused row reads
// "خطا در خط " + its number from 1 + a carriage return + the text.
namespace answer_file_texts {
inline const QString line_error = QStringLiteral("خطا در خط ");
inline const QString no_path = QStringLiteral("  مسير مشخص نشده است ....");
inline const QString wrong_path = QStringLiteral("  مسير بطور صحيح مشخص نشده است ");
inline const QString not_a_file = QStringLiteral("  لطفا فايلي را مشخص نماييد .... ");
inline const QString no_desc = QStringLiteral(" توضيحات فايل ارسالي بايد وارد گردد ");
} // namespace answer_file_texts

// The codes of a workflow request's files in `data_public`: the sender's
// files and the recipients' answer files, as the kind registry declares
// them (in that order).
QString sender_files_code();
QString answer_files_code();

// One row of the answer-file grid as typed.
struct answer_file_row {
    QString path;
    QString desc;
};

// The answer files of the typed rows, each read whole: rows without a path
// are left out; the first row that has a path but no such file, a folder,
// a file that cannot be read, or no description refuses them all. Each
// file goes after the request's largest stored answer file, numbered under
// the answer's lock. Returns the refusal (empty when none) and, refused,
// the failing row in `failed_row`.
QString answer_files_of(const std::vector<answer_file_row>& rows, std::vector<documents::answer_file>& files,
                        int* failed_row = nullptr);

// The answer-file grid of a workflow request's view. From the received and
// the substitute lists it starts empty: the recipient picks files with a
// description from the description list, "اجرا" opens the chosen file as
// the safe opener does, and the answer takes them. From the answered and
// sent lists it lists the request's stored answer files, read-only, and
// "اجرا" opens the stored file at the row's place in their order.
class workflow_answer_files : public QObject {
    Q_OBJECT
public:
    workflow_answer_files(kit::file_grid* grid, connection& conn, short company, qint64 number, bool listed,
                          const QStringList& descriptions);

    kit::file_grid* grid() const { return grid_; }
    bool listed() const { return listed_; }

    std::vector<answer_file_row> rows() const;
    // The refusal of the typed rows (empty when they may go); the grid
    // then stands on the failing row.
    QString check();
    // The files of the rows into the answer (nothing when listed).
    void prepare(documents::answer_request& request);

    bool open_row(int row);

private:
    void show_stored();

    kit::file_grid* grid_;
    connection& conn_;
    short company_;
    qint64 number_;
    bool listed_;
    std::vector<int> stored_radifs_;   // listed: the stored numbers, in row order
    std::vector<documents::answer_file> ready_;   // checked: the files read
    bool checked_ = false;
};

} // namespace kavon::secretariat
