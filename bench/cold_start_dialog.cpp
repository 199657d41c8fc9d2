// The smallest Qt dialog: a caption, a line of text and a button. No
// benchmark of its own and no figure: bench_cold_start starts it beside the
// program through the same start-up probe and prints the cold start ratio
// against its goal.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/ui/start_probe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("ورود"));
    auto* box = new QVBoxLayout(&dialog);
    box->addWidget(new QLabel(QStringLiteral("نام كاربر"), &dialog));
    box->addWidget(new QPushButton(QStringLiteral("تاييد"), &dialog));
    if (kavon::start_probe_asked())
        return kavon::run_start_probe(dialog);
    return dialog.exec();
}
