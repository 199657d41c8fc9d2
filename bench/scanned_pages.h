#pragma once
// A page as a scanner gives it, for the benchmarks that page through
// scanned documents.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "kit/attach/page_set_panel.h"

namespace kavon::bench {

// An A4 page scanned at 100 dpi, a few lines of "text" on it; `n` varies
// the lines.
inline QImage scanned_page(int n)
{
    QImage page(827, 1169, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(QPen(Qt::black, 3));
    for (int line = 0; line < 30; ++line)
        p.drawLine(80, 100 + line * 33, 740 - (line * 37 + n * 13) % 300, 100 + line * 33);
    return page;
}

// What paging through every page of a panel's owner, to the last and back
// to the first, took and held.
struct paging {
    double median_ms = 0;    // one step to the next or previous page
    double slowest_ms = 0;
    int most_held = 0;       // pages held at once (the bytes read and the picture shown)
    int seen = 1;            // pages shown on the way to the last
};

// Pages through the panel's owner with its step buttons, from the page it
// shows up to page `last` and back to page 1.
inline paging page_through(kit::page_set_panel& panel, int last)
{
    auto* next = panel.findChild<QPushButton*>(QStringLiteral("picture_next"));
    auto* previous = panel.findChild<QPushButton*>(QStringLiteral("picture_pre"));
    if (!next || !previous)
        throw std::runtime_error("the page panel has no step buttons");
    paging out;
    const auto held = [&] {
        out.most_held = std::max(out.most_held, panel.held_pages() + (panel.panel()->viewer()->has_image() ? 1 : 0));
    };
    held();
    std::vector<double> steps;
    const auto step = [&](QPushButton* button) {
        const int before = panel.current_page();
        QElapsedTimer t;
        t.start();
        button->click();
        QApplication::processEvents();
        steps.push_back(double(t.nsecsElapsed()) / 1e6);
        held();
        if (panel.current_page() == before)
            throw std::runtime_error("the page did not change");
    };
    while (panel.current_page() < last) {
        step(next);
        ++out.seen;
    }
    while (panel.current_page() > 1)
        step(previous);
    std::sort(steps.begin(), steps.end());
    if (!steps.empty()) {
        out.median_ms = steps[steps.size() / 2];
        out.slowest_ms = steps.back();
    }
    return out;
}

} // namespace kavon::bench
