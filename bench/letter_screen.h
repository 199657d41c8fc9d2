#pragma once
#include <QCoreApplication>
#include <QTabWidget>

#include "bench/bench_figures.h"
#include "kit/search/search_panel.h"
#include "secretariat/letters_ui/letter_form.h"

namespace kavon::bench {

// The open letter screen searched over its whole register (every filter
// empty), the result listed and stepped through: the process's resident
// memory afterwards, in MB. `found` is cleared when the search found nothing.
inline double memory_after_whole_search(secretariat::letter_form& form, bool& found)
{
    form.search_panel()->clear();
    form.tabs()->setCurrentIndex(form.search_tab());
    found = form.search() && found;
    form.tabs()->setCurrentIndex(form.list_tab());
    QCoreApplication::processEvents();
    for (int i = 0; i < 20; ++i)
        form.go(record::step::next);
    QCoreApplication::processEvents();
    return resident_mb();
}

} // namespace kavon::bench
