/*
 * Limits a list to rows from a chosen date on and remembers that date per screen. The setters for
 * data views and viewers follow one path: get the bound from the control, join it to the base
 * condition, load again, then save the control's value. An invalid date stops them before the list
 * or the setting is touched. FromDateSetting reads the saved value back when a screen loads.
 */
#include "framework/DateBoundFilter.h"

#include "db/JalaliCalendar.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Date_Module.h"
#include "framework/RegistrySettings.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Viewer.h"

#include <optional>

namespace {

const QString kSection = QStringLiteral("Setting");

// The date the control stands for; nothing, and the user told so, when it
// holds an invalid date.
std::optional<QString> boundOf(const rowkit::DateCtrl &dateCtrl)
{
    if (!dateCtrl.IsValid()) {
        rowkit::Prompts::messageBox(QStringLiteral("تاريخ «%1» معتبر نيست").arg(dateCtrl.Text().trimmed()),
                                    rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                                    QStringLiteral("خطا"));
        return std::nullopt;
    }
    // An empty control stands for the first day of the current year, so the list still gets a
    // bound.
    return dateCtrl.Text().trimmed().isEmpty() ? FirstDayOfYear() : dateCtrl.Value();
}

QString withBase(const QString &base, const QString &dateCondition)
{
    // The base in parentheses: an OR in it stays within it.
    return base.trimmed().isEmpty() ? dateCondition : u'(' + base + QStringLiteral(") AND ") + dateCondition;
}

} // namespace

QString FirstDayOfYear()
{
    // LONG matters here: YearPart then takes four year digits as they are, without guessing the
    // century. "14050923" gives 1405.
    const int year = Date_Module::YearPart(Date_Module::TodayShamsi(QStringLiteral("LONG")));
    return jalali::compose8(year, 1, 1);
}

QString FromDateSetting(const QString &settingKey, const QString &fallback)
{
    const QString saved = RegistrySettings::GetSetting(kSection, settingKey);
    if (jalali::parse8(saved))
        return saved;
    // The fallback is returned as given, without the date check applied to the saved text.
    return fallback.isEmpty() ? FirstDayOfYear() : fallback;
}

bool SetFromDateFilter(rowkit::CDataView &view, const rowkit::DateCtrl &dateCtrl, const QString &field,
                       const QString &base, const QString &settingKey, const QVariantList &baseParams)
{
    const auto date = boundOf(dateCtrl);
    if (!date)
        return false;
    // The date goes last in the parameters because its mark comes last in the condition. The field
    // name becomes part of the condition's text, so it must be a name set by the program.
    view.SetWhere(withBase(base, view.TableName() + u'.' + field + QStringLiteral(" >= ?")),
                  QVariantList(baseParams) << *date);
    view.Refresh(false, false);
    // Saves the control's own value, not the bound that replaced an empty one.
    RegistrySettings::SaveSetting(kSection, settingKey, dateCtrl.Value());
    return true;
}

bool SetFromDateFilter(CXDataView &view, const rowkit::DateCtrl &dateCtrl, const QString &field, const QString &base,
                       const QString &settingKey, const QVariantList &baseParams)
{
    // Without an inner view this returns false and shows no message.
    return view.DataView() && SetFromDateFilter(*view.DataView(), dateCtrl, field, base, settingKey, baseParams);
}

bool SetFromDateFilterViewer(rowkit::CViewer &viewer, const rowkit::DateCtrl &dateCtrl, const QString &field,
                             const QString &base, const QString &settingKey, const QVariantList &baseParams)
{
    const auto date = boundOf(dateCtrl);
    if (!date)
        return false;
    // Same parameter order as for a data view, but the field carries no table name.
    viewer.SetWhere(withBase(base, field + QStringLiteral(" >= ?")), QVariantList(baseParams) << *date);
    viewer.Refresh();
    RegistrySettings::SaveSetting(kSection, settingKey, dateCtrl.Value());
    return true;
}

bool SetFromDateFilterViewer(CXViewer &viewer, const rowkit::DateCtrl &dateCtrl, const QString &field,
                             const QString &base, const QString &settingKey, const QVariantList &baseParams)
{
    return viewer.Viewer() && SetFromDateFilterViewer(*viewer.Viewer(), dateCtrl, field, base, settingKey, baseParams);
}
