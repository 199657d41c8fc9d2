#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "database/store/register_store.h"
#include "kit/book/book_screen.h"

namespace kavon::assets {

// The asset book "amval_book": the company's finalised asset cards that
// pass the filters, in label order (by the label's bytes), each with the
// names of its centre, project and warehouse and its state text; the
// option boxes show their column sets and choose the printed layouts.
const kit::book_decl& asset_book();

// The rows of the asset book over a login: the keys are the labels.
std::unique_ptr<kit::book_source> asset_book_source(const store::login& who);

// The option boxes in their order, as the print dispatch takes them.
const QStringList& asset_book_options();

void register_asset_book();

} // namespace kavon::assets
