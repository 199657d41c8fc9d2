#pragma once
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPagedPaintDevice;
class QScrollArea;

namespace kavon {

class page_source;
class print_form;
class work_progress;
class report_document;
class saved_report;
struct print_form_def;
struct report_context;

// Pages on the screen: first, previous, next, last, the page number and a
// zoom. Each page is drawn when it is shown.
class report_page_view : public QWidget {
    Q_OBJECT
public:
    explicit report_page_view(QWidget* parent = nullptr);
    void set_source(std::shared_ptr<const page_source> source, int page = 0);
    const page_source* source() const { return source_.get(); }
    int current_page() const { return page_; }
    void show_page(int index);
    // A size in percent, or whole_page: the page fitted to the window (as it
    // opens, and again whenever the window is resized).
    static constexpr int whole_page = 0;
    void set_zoom(int percent);
    int zoom() const { return zoom_; }
    // The image shown of the current page.
    QSize image_size() const;
    QSize room() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    int page_dpi() const;
    std::shared_ptr<const page_source> source_;
    int page_ = 0;
    int zoom_ = whole_page;
    QLabel* page_label_ = nullptr;
    QLabel* image_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* zoom_box_ = nullptr;
};

// The preview of a print form: a child window of the main window named
// after the print form (so its name ends in "REP"). It owns the print form;
// closing it releases the form, and the next print starts afresh.
class report_preview : public QWidget {
    Q_OBJECT
public:
    report_preview(std::unique_ptr<print_form> form, QWidget* parent = nullptr);
    ~report_preview() override;

    const print_form& form() const { return *form_; }
    std::shared_ptr<const report_document> document() const { return document_; }
    report_page_view* view() const { return view_; }
    // Prints the report's pages, beside the window through the long-work
    // runner when one is set: from a document of the print's own over a
    // copy of the rows (a stop is heard until the first page goes, as
    // print_pages says), the pages of the printer's page ranges (all where
    // it has none). False when stopped or not printed.
    bool print_report(QPagedPaintDevice& printer);
    // How the print button chooses a printer and prints on it (the kit's
    // printer choice, which the program sets; the reports load no printing
    // library of their own). Unset: the button prints nothing.
    using printer_run = std::function<void(QWidget* owner, const std::function<void(QPagedPaintDevice& printer)>& print)>;
    static void set_printer_run(printer_run run);
    // What runs long work beside the window (the kit's long-work piece,
    // which the program sets; the reports know no widgets of the kit):
    // true when the work ended, false when stopped. Unset: prints in place.
    using long_work_runner = std::function<bool(QWidget* parent, const QString& caption,
                                                const std::function<void(work_progress&)>& work)>;
    static void set_long_work_runner(long_work_runner run);
    // Lays the report out again from its layout file.
    void reload();
    // After the designer saved `layout_path`: every open preview of it reloads.
    static void layout_saved(const QString& layout_path);

private:
    void run();
    std::unique_ptr<print_form> form_;
    std::shared_ptr<const report_document> document_;
    report_page_view* view_ = nullptr;
};

// Shows the print form in a preview window of its own, which it then owns;
// null (and nothing shown) without a form.
report_preview* show_preview(std::unique_ptr<print_form> form);

// Creates the print form (layout, restyle, page settings, header), gives it
// the screen's texts and a copy of its rows, and shows its preview.
report_preview* show_print_form(const print_form_def& def, const report_context& context,
                                QAbstractItemModel& rows,
                                const std::vector<std::pair<QString, QString>>& texts = {});

// The small dialog that proposes the name of a saved report. Returns the
// name to save under: the trimmed text on confirm, the proposed name when
// the text is empty or the dialog is cancelled.
class save_report_dialog : public QDialog {
    Q_OBJECT
public:
    explicit save_report_dialog(const QString& proposed, QWidget* parent = nullptr);
    QString chosen_name() const;
    static QString ask(const QString& proposed, QWidget* parent = nullptr);

private:
    QString proposed_;
    QLineEdit* text_ = nullptr;
};

// The list of saved reports of the transfer folder; the chosen one opens
// in the viewer, and the list stays open.
class load_report_form : public QWidget {
    Q_OBJECT
public:
    explicit load_report_form(const QString& folder, QWidget* parent = nullptr);
    QListWidget* list() const { return list_; }
    void refresh();
    void open_selected();

private:
    QString folder_;
    QListWidget* list_ = nullptr;
};

// One saved report on the screen; there is at most one viewer, and opening
// another document shows it in the same window.
class viewer_form : public QWidget {
    Q_OBJECT
public:
    explicit viewer_form(QWidget* parent = nullptr);
    bool open_document(const QString& path);
    report_page_view* view() const { return view_; }
    static viewer_form* show_document(const QString& path);
    static viewer_form* instance();

private:
    report_page_view* view_ = nullptr;
    static QPointer<viewer_form> instance_;
};

} // namespace kavon
