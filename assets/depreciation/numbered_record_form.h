#pragma once
#include "kit/record/record_screen.h"

namespace kavon {
struct login_state;
}

namespace kavon::assets {

// The screen of a numbered record of one asset (numbered_records.h): the
// number box `mserial` shows 0 while empty and, for a new record, the
// next free number now (the register giving the real one at save); leaving
// the label box, or showing a record, shows the card of its label.
class numbered_record_form : public record::record_screen {
    Q_OBJECT
public:
    numbered_record_form(record::record_screen_declaration decl, login_state& state, QString label_box,
                         kit::screen_access access, QWidget* parent);

    // What every such screen declares alike: the screen named as its
    // `table`, over `reg`, keyed by `serial` in the number box `mserial`
    // captioned `number_caption` (the first field), written under the
    // assets' update right and deleted under their remove right.
    static record::record_screen_declaration numbered_declaration(const QString& table, const QString& caption,
                                                                  std::shared_ptr<const store::register_decl> reg,
                                                                  const QString& number_caption);

protected:
    // Shows what the card of `label` says beside the label.
    virtual void show_card(const QString& label) = 0;

    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void prepare_new() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    login_state& state_;

private:
    QString table_;
    QString label_box_;
};

} // namespace kavon::assets
