#pragma once
#include <QString>
#include <QStringList>

#include "database/empty_date.h"
#include "kit/record/record_screen.h"
#include "secretariat/workflow/sender_kinds.h"

namespace kavon::secretariat {

// A column of the list tab: caption, the table's column, design width.
struct sender_list_column {
    QString caption;
    QString column;
    int twips = 0;
};

// What the request, notice and drafted-letter screens differ in besides
// what their kind gives (sender_kinds.h): box names, captions, buttons and the
// list's columns.
struct sender_variant {
    sender_kind kind = sender_kind::request;
    QString number_box;          // `mserial` / `mdaftar_num`
    QString date_box;            // `mdate` / `mdaftar_date`
    QString refer_text;          // `arja_again`
    QString subject_editor;      // the button opening the subject list editor
    bool active_user = true;     // the red "كاربر فعال" box
    bool answer_box = true;      // `mpasokh` follows the current line
    bool answer_on_show = true;  // ... and shows the first line's when a document is shown
    bool answer_marks = true;    // voice and note answer columns of the lines
    bool body_needed = false;    // referring needs a stored body
    bool files_before_refer = false;   // referring needs a stored attached file
    // Fax and e-mail: the files tab's caption, the button ticking the
    // current line's files, and the file count in the refer question.
    QString files_caption;
    QString line_files_text;
    bool refer_counts_files = false;
    std::vector<sender_list_column> list;
    // Boxes emptied by New; the date and subject stay.
    QStringList cleared_on_new;
};

const sender_variant& sender_variant_of(sender_kind kind);

// The record-screen declaration of one sender screen.
record::record_screen_declaration sender_declaration(const sender_variant& v);

namespace sender_screen_texts {
inline const QString active_user = QStringLiteral("كاربر فعال");
inline const QString recipients_button = QStringLiteral("انتقال ليست کل گيرندگان به رديف ارجاعات");
inline const QString record = QStringLiteral("ضبط صدا");
inline const QString play = QStringLiteral("پخش صدا");
inline const QString note = QStringLiteral("نمايش ياداشت");
inline const QString final_button = QStringLiteral("قطعي نمودن");
inline const QString search_button = QStringLiteral("محاسبه");
inline const QString reset_button = QStringLiteral("پاك كردن");
inline const QString void_refer = QStringLiteral("سند باطل شده است ....  امکان ارجاع آن وجود ندارد ");
inline const QString no_body = QStringLiteral(" نامه اي ذخيره نشده است ");
inline const QString no_body_tail = QStringLiteral(" امکان ارجاع وجود ندارد ");
// An archive document referred with no file in its files tab, or none stored.
inline const QString no_file_entered = QStringLiteral(" فايلي در بخش ضمائم وارد نشده است ");
inline const QString no_file_stored = QStringLiteral(" فايلي در بخش ضمائم ذخيره نشده است ");
inline const QString recipient_blank = QStringLiteral(" گيرنده مشخص نشده است ");
inline const QString refer_first_line = QStringLiteral(" رديفهايي که ارجاع نشده اند به شخص مشخص شده ارجاع ميگردند ");
inline const QString refer_question_tail = QStringLiteral(" آيا شما مطمئن هستيد ");
inline const QString referred = QStringLiteral(" ارجاع شد ");
inline const QString no_answer_note = QStringLiteral(" يادداشت ذخيره نشده است ");
inline const QString files_counted = QStringLiteral(" مورد فايل ضميمه انتخاب شده و ارجاع ميگردد ");
inline const QString file_answer = QStringLiteral("پاسخ");
} // namespace sender_screen_texts

} // namespace kavon::secretariat
