#include "admin/company_form.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "database/connection.h"
#include "services/login_state.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"

namespace kavon::admin {

using namespace kavon::companies;
using record::ask_question;
using record::show_message;

record::record_screen_declaration company_form::declaration()
{
    record::record_screen_declaration d;
    d.form_name = QStringLiteral("company");
    d.caption = QStringLiteral("تعريف موسسه / شركت & امكانات");
    d.list_tab_caption = QStringLiteral("ليست شركتها");
    d.list_headers = {QStringLiteral("نام شركت"), QStringLiteral("كد شركت")};
    return d;
}

company_form::company_form(login_state& state, admin_access access, QWidget* parent)
    : record_screen(declaration(), parent), state_(state), access_(access)
{
    QWidget* fields = entry_fields();
    auto* form = new QFormLayout(fields);
    mserial = code_box(fields, 10);
    Mname = text_box(fields, "Mname", 50);
    mattach = remarks_box(fields, 500);
    mdescription1 = text_box(fields, "mdescription1", 50);
    mdescription2 = text_box(fields, "mdescription2", 50);
    mdescription3 = text_box(fields, "mdescription3", 50);
    marm = text_box(fields, "marm", 50);
    form->addRow(QStringLiteral("كد شركت"), mserial);
    form->addRow(QStringLiteral("نام شركت"), Mname);
    form->addRow(QStringLiteral("شرح 1"), mdescription1);
    form->addRow(QStringLiteral("شرح 2"), mdescription2);
    form->addRow(QStringLiteral("شرح 3"), mdescription3);
    form->addRow(QStringLiteral("نام و محل فايل آرم شركت"), marm);
    form->addRow(QStringLiteral("ملاحظات"), mattach);

    auto* more = new QWidget;
    auto* grid = new QFormLayout(more);
    MECONOMY = text_box(more, "MECONOMY", 50);
    MACTIVITY = text_box(more, "MACTIVITY", 50);
    MADDRESS = note_box(more, "MADDRESS", 100);
    MSABAT = text_box(more, "MSABAT", 50);
    MTEL = text_box(more, "MTEL", 50);
    mfax = text_box(more, "mfax", 50);
    mpost = text_box(more, "mpost", 50);
    mostan = text_box(more, "mostan", 50);
    mcityastan = text_box(more, "mcityastan", 50);
    mcity = text_box(more, "mcity", 50);
    mshenaseh = text_box(more, "mshenaseh", 50);
    mnagash = text_box(more, "mnagash", 20);
    grid->addRow(QStringLiteral("شماره اقتصادي"), MECONOMY);
    grid->addRow(QStringLiteral("نوع فعاليت"), MACTIVITY);
    grid->addRow(QStringLiteral("آدرس"), MADDRESS);
    grid->addRow(QStringLiteral("شماره ثبت"), MSABAT);
    grid->addRow(QStringLiteral("تلفن"), MTEL);
    grid->addRow(QStringLiteral("فاكس"), mfax);
    grid->addRow(QStringLiteral("كد پستي"), mpost);
    grid->addRow(QStringLiteral("استان"), mostan);
    grid->addRow(QStringLiteral("شهرستان"), mcityastan);
    grid->addRow(QStringLiteral("شهر"), mcity);
    grid->addRow(QStringLiteral("شناسه ملي"), mshenaseh);
    grid->addRow(QStringLiteral("کد نقش"), mnagash);
    add_tab(more, QStringLiteral("اطلاعات تكميلي"));

    open();
}

company_form::~company_form() = default;

QLineEdit* company_form::box(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

QList<QLineEdit*> company_form::all_boxes() const
{
    return {Mname, mdescription1, mdescription2, mdescription3, marm, MECONOMY, MACTIVITY, MSABAT, MTEL,
            mfax, mpost, mostan, mcityastan, mcity, mshenaseh, mnagash};
}

record::record_source& company_form::source()
{
    if (!source_)
        source_ = std::make_unique<record::table_record_source>(session_connection(state_), QStringLiteral("company"),
                                                                QStringLiteral("serial"));
    return *source_;
}

companies::company_record company_form::from_boxes() const
{
    company_record c;
    c.serial = loaded_ ? loaded_->serial : 0;
    c.name = Mname->text();
    c.attach = mattach->toPlainText();
    c.description1 = mdescription1->text();
    c.description2 = mdescription2->text();
    c.description3 = mdescription3->text();
    c.arm = marm->text();
    c.economy = MECONOMY->text();
    c.activity = MACTIVITY->text();
    c.address = MADDRESS->toPlainText();
    c.sabat = MSABAT->text();
    c.tel = MTEL->text();
    c.fax = mfax->text();
    c.post = mpost->text();
    c.ostan = mostan->text();
    c.cityastan = mcityastan->text();
    c.city = mcity->text();
    c.shenaseh = mshenaseh->text();
    c.nagash = mnagash->text();
    return c;
}

void company_form::to_boxes(const companies::company_record& c)
{
    mserial->setText(QString::number(c.serial));
    Mname->setText(c.name);
    mattach->setPlainText(c.attach);
    mdescription1->setText(c.description1);
    mdescription2->setText(c.description2);
    mdescription3->setText(c.description3);
    marm->setText(c.arm);
    MECONOMY->setText(c.economy);
    MACTIVITY->setText(c.activity);
    MADDRESS->setPlainText(c.address);
    MSABAT->setText(c.sabat);
    MTEL->setText(c.tel);
    mfax->setText(c.fax);
    mpost->setText(c.post);
    mostan->setText(c.ostan);
    mcityastan->setText(c.cityastan);
    mcity->setText(c.city);
    mshenaseh->setText(c.shenaseh);
    mnagash->setText(c.nagash);
}

bool company_form::show_record(const QVariant& key)
{
    const std::optional<company_record> c = company_register(session_connection(state_)).load(short(key.toInt()));
    if (!c)
        return false;
    loaded_ = c;
    old_name_ = c->name;
    to_boxes(*c);
    return true;
}

void company_form::clear_fields()
{
    if (!machine().adding())
        loaded_.reset();
    mserial->clear();
    for (QLineEdit* b : all_boxes())
        b->clear();
    mattach->clear();
    MADDRESS->clear();
}

void company_form::set_fields_enabled(bool on)
{
    for (QLineEdit* b : all_boxes())
        b->setEnabled(on);
    mattach->setEnabled(on);
    MADDRESS->setEnabled(on);
    mserial->setEnabled(on);
}

void company_form::prepare_new()
{
    Mname->setFocus();
}

std::optional<QVariant> company_form::save_record()
{
    if (Mname->text().trimmed().isEmpty()) {
        show_message(company_texts::name_missing);
        Mname->setFocus();
        return std::nullopt;
    }
    connection& conn = session_connection(state_);
    company_register reg(conn);
    const bool adding = machine().adding() || !loaded_;
    bool keep_name = false;
    if (!adding) {
        const company_use use = reg.use_of(loaded_->serial);
        if (use.used) {
            show_message(use.message);
            if (!ask_question(company_texts::in_use_1 + QStringLiteral("\n") + company_texts::in_use_2))
                return std::nullopt;
            // A company in use keeps its name; its other columns may change.
            keep_name = true;
            Mname->setText(old_name_);
            mserial->setText(QString::number(loaded_->serial));
        }
    }
    if ((adding || Mname->text() != old_name_)
        && reg.name_taken(Mname->text(), adding ? short(0) : loaded_->serial)) {
        show_message(record::texts::two_part(company_texts::name_taken_1, company_texts::name_taken_2));
        Mname->setFocus();
        return std::nullopt;
    }

    const companies::log_actor actor = actor_of(state_);
    company_result r;
    if (adding) {
        r = reg.create(from_boxes(), actor);
    } else {
        r = reg.update(from_boxes(), *loaded_, keep_name, actor);
        if (r.outcome == company_outcome::vanished) {
            if (!ask_question(record::texts::save_as_new_question))
                return std::nullopt;
            // The save goes on as the creation of a new company.
            edit_machine().begin_new();
            r = reg.create(from_boxes(), actor);
        } else if (r.outcome == company_outcome::changed) {
            show_message(changed_meanwhile_text);
            display(QVariant(int(loaded_->serial)));
            return std::nullopt;
        }
    }
    switch (r.outcome) {
    case company_outcome::done:
        mserial->setText(QString::number(r.serial));
        return QVariant(int(r.serial));
    case company_outcome::name_missing:
        show_message(company_texts::name_missing);
        Mname->setFocus();
        break;
    case company_outcome::name_taken:
        show_message(record::texts::two_part(company_texts::name_taken_1, company_texts::name_taken_2));
        Mname->setFocus();
        break;
    case company_outcome::codes_used_up:
        show_message(company_texts::codes_used_up);
        break;
    default:
        show_message(changed_meanwhile_text);
        break;
    }
    return std::nullopt;
}

bool company_form::may_delete(const QVariant& key)
{
    const company_use use = company_register(session_connection(state_)).use_of(short(key.toInt()));
    if (use.used) {
        show_message(use.message);
        return false;
    }
    return true;
}

bool company_form::delete_record(const QVariant&)
{
    if (!loaded_)
        return false;
    const company_result r = company_register(session_connection(state_)).remove(*loaded_, actor_of(state_));
    switch (r.outcome) {
    case company_outcome::done:
        return true;
    case company_outcome::in_use:
        show_message(r.use.message);
        return false;
    default:
        show_message(changed_meanwhile_text);
        display(navigator().reshow(QVariant(int(loaded_->serial))));
        return false;
    }
}

std::vector<record::list_row> company_form::list_rows()
{
    std::vector<record::list_row> rows;
    for (const company_record& c : company_register(session_connection(state_)).list())
        rows.push_back({QVariant(int(c.serial)), {c.name, QString::number(c.serial)}});
    return rows;
}

record::record_rights company_form::rights_now()
{
    const bool change = may(access_, QStringLiteral("menu_amkan_companys")) && may_change_tools(access_);
    return {change, change};
}

} // namespace kavon::admin
