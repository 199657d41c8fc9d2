#include "secretariat/cartable/cartable_pages.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "database/db_error.h"
#include "kit/fields/declared_fields.h"
#include "kit/fields/field_layout.h"
#include "kit/session.h"
#include "secretariat/cartable/notebook/cartable_settings_rules.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

using kit::field;
using kit::field_kind;

// The referral views the administrators opened to the post: shown, never
// written here.
const std::vector<std::pair<QString, QString>>& referral_views()
{
    static const std::vector<std::pair<QString, QString>> views{
        {QStringLiteral("MARJA_nameh"), QStringLiteral("مديريت تحرير نامه")},
        {QStringLiteral("MARJA_NAMEH_IN"), QStringLiteral("نامه هاي وارده")},
        {QStringLiteral("MARJA_NAMEH_OUT"), QStringLiteral("نامه هاي صادره")},
        {QStringLiteral("MARJA_BAYGAN"), QStringLiteral("بايگاني و آرشيو")},
        {QStringLiteral("MARJA_NAMEH_INT"), QStringLiteral("نامه هاي داخلي")},
        {QStringLiteral("MARJA_CAR"), QStringLiteral("مديريت گردش کار")},
        {QStringLiteral("MARJA_FAX"), QStringLiteral("مديريت Fax")},
        {QStringLiteral("MARJA_EMAIL"), QStringLiteral("مديريت Email")}};
    return views;
}

// The column of a referral view's box: its name without the "M", lower case.
QString view_column(const QString& box) { return box.mid(1).toLower(); }

const QString views_group = QStringLiteral("امکان رويت ساير ارجاعات وجود داشته باشد");

std::vector<kit::field_decl> settings_fields(const cartable_context& context)
{
    std::vector<kit::field_decl> out{
        field(QStringLiteral("mvahead"), QStringLiteral("واحد سازماني"), QStringLiteral("vahead"), 50).shown_only(),
        field(QStringLiteral("mperson"), QStringLiteral("شماره پرسنلي"), QStringLiteral("person"), 100).shown_only(),
        field(QStringLiteral("mmobile"), QStringLiteral("شماره موبايل"), QStringLiteral("mobile"), 100).shown_only(),
        field(QStringLiteral("memail"), QStringLiteral("آدرس ايميل"), QStringLiteral("email"), 100).shown_only(),
        field(QStringLiteral("mlogin_name"), QStringLiteral("نام كامپيوتر"), QStringLiteral("login_name"), 50).shown_only(),
        kit::list_field(QStringLiteral("mperson_add"), QStringLiteral("شخص جايگزين"), QStringLiteral("person_add"), 100,
                        [&login = context.login] {
                            std::vector<QStringList> rows;
                            for (const post_user& u : cartable_settings_store(kit::store_login(login)).users())
                                rows.push_back({u.name, QString::number(u.serial)});
                            return rows;
                        })
            .with_headings({QStringLiteral("نام کاربر"), QStringLiteral("کد کاربر")}),
        field(QStringLiteral("malarm_time"), QStringLiteral("فاصله زماني ارسال آلارم"), QStringLiteral("alarm_time"), 9),
        field(QStringLiteral("malarm_all"), QStringLiteral("ارسال آْلارم بعد از دريافت كليه پيامها"),
              QStringLiteral("alarm_all"), 0, field_kind::check),
        field(QStringLiteral("malarm_fori"), QStringLiteral("ارسال آْلارم بعد از دريافت فقط پيامهاي فوري"),
              QStringLiteral("alarm_fori"), 0, field_kind::check),
        field(QStringLiteral("mattach11"), QStringLiteral("توضيحات"), QStringLiteral("attach"), 1000, field_kind::notes)
            .shown_only(),
    };
    for (const auto& [box, caption] : referral_views())
        out.push_back(field(box, caption, view_column(box), 0, field_kind::check).shown_only());
    return out;
}

// A read-only list of one column.
QTableWidget* restriction_list(const QString& name, const QString& heading, QWidget* parent)
{
    auto* list = new QTableWidget(0, 1, parent);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels({heading});
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->setVisible(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

void fill(QTableWidget* list, const QStringList& rows)
{
    list->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        list->setItem(i, 0, new QTableWidgetItem(rows.at(i)));
}

// The alarm and substitute settings of the user's post: every value the
// administrators gave the post is shown; the four the user may change are
// saved by the one button.
class cartable_settings_page : public QWidget {
public:
    cartable_settings_page(const cartable_context& context, QWidget* parent)
        : QWidget(parent), context_(context), fields_(settings_fields(context_))
    {
        setObjectName(QStringLiteral("cartable_settings_page"));
        setLayoutDirection(Qt::RightToLeft);
        fields_.build(this, 0);
        for (const kit::field_decl& d : fields_.decls()) {
            if (d.owned)
                continue;
            if (auto* line = qobject_cast<QLineEdit*>(fields_.box(d.box)))
                line->setReadOnly(true);
            else if (auto* notes = qobject_cast<QPlainTextEdit*>(fields_.box(d.box)))
                notes->setReadOnly(true);
            else
                fields_.box(d.box)->setEnabled(false);
        }
        attach_number_filter(fields_.box_as<QLineEdit>(QStringLiteral("malarm_time")));
        units_ = restriction_list(QStringLiteral("list_vahead"), QStringLiteral("واحد سازماني - محدويت ارسال ارجاع"), this);
        kinds_ = restriction_list(QStringLiteral("list_sanad"), QStringLiteral("محدوديت دريافت اسناد"), this);
        auto* save = new QPushButton(cartable_settings_texts::save_caption, this);
        save->setObjectName(QStringLiteral("m_update3"));
        auto* minutes = new QLabel(QStringLiteral("دقيقه"), this);
        using namespace kit;
        kit::lay_out(fields_, 0,
                     column({row({column({box(QStringLiteral("mvahead")), box(QStringLiteral("mperson")),
                                          box(QStringLiteral("mmobile")), box(QStringLiteral("memail")),
                                          box(QStringLiteral("mlogin_name")), box(QStringLiteral("mperson_add")),
                                          row({box(QStringLiteral("malarm_time")), own(minutes)}),
                                          box(QStringLiteral("malarm_all")), box(QStringLiteral("malarm_fori"))}),
                                  group(views_group, {box(QStringLiteral("MARJA_nameh")), box(QStringLiteral("MARJA_NAMEH_IN")),
                                                      box(QStringLiteral("MARJA_NAMEH_OUT")), box(QStringLiteral("MARJA_BAYGAN")),
                                                      box(QStringLiteral("MARJA_NAMEH_INT")), box(QStringLiteral("MARJA_CAR")),
                                                      box(QStringLiteral("MARJA_FAX")), box(QStringLiteral("MARJA_EMAIL"))})}),
                             box(QStringLiteral("mattach11")), row({own(units_), own(kinds_)}), own(save)}));
        connect(save, &QPushButton::clicked, this, [this] { save_settings(); });
        try {
            load();
        } catch (const db_error& e) {
            report_error(e);
        }
    }

private:
    cartable_settings_store settings() const { return cartable_settings_store(kit::store_login(context_.login)); }

    void load()
    {
        cartable_settings_store s = settings();
        loaded_ = s.load();
        kit::field_row row;
        if (loaded_)
            for (const QString& c : loaded_->row.columns())
                row.insert(c, loaded_->row.value(c));
        fields_.show_row(row);
        fill(units_, s.units());
        fill(kinds_, s.kinds());
    }

    void save_settings()
    {
        if (const auto refusal = fields_.refused()) {
            show_message(refusal->message);
            if (QWidget* b = fields_.box(refusal->box))
                b->setFocus();
            return;
        }
        const kit::field_row typed = fields_.read_row();
        const alarm_settings values{typed.value(QStringLiteral("alarm_all")).toInt() == 1,
                                    typed.value(QStringLiteral("alarm_fori")).toInt() == 1,
                                    typed.value(QStringLiteral("alarm_time")).toString(),
                                    typed.value(QStringLiteral("person_add")).toString()};
        try {
            const store::save_outcome out = settings().save(values, loaded_);
            switch (out.what) {
            case store::save_outcome::kind::done:
                load();
                show_notice_text(cartable_settings_texts::saved);
                return;
            case store::save_outcome::kind::refused:
                show_message(out.message);
                if (QWidget* b = fields_.box(out.focus))
                    b->setFocus();
                return;
            default:
                show_message(cartable_settings_texts::changed);
                load();
                return;
            }
        } catch (const db_error& e) {
            report_error(e);
        }
    }

    cartable_context context_;
    kit::declared_fields fields_;
    QTableWidget* units_ = nullptr;
    QTableWidget* kinds_ = nullptr;
    std::optional<store::declared_record> loaded_;
};

} // namespace

QWidget* make_cartable_settings_page(const cartable_context& context, QWidget* parent)
{
    return new cartable_settings_page(context, parent);
}

} // namespace kavon::secretariat
