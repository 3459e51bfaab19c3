#pragma once
// The lower date bound of list screens: the list shows the rows from a date
// the user picks in a date control (by default the first day of the current
// Jalali year), and remembers the bound per screen in the per-user settings,
// section "Setting", key = the screen's name.
//
// A list screen: on loading, puts FromDateSetting(its name) into its date
// control and its condition; its "انتخاب" button calls SetFromDateFilter
// with the field "Date", the condition without the date, and its name.

#include <QString>
#include <QVariantList>

class CXDataView;
class CXViewer;

namespace rowkit {
class CDataView;
class CViewer;
class DateCtrl;
} // namespace rowkit

// "yyyy0101" of the current Jalali year by the program's clock.
QString FirstDayOfYear();

// The bound last saved for the screen; `fallback` (the first day of the year
// when empty) when none was saved or what was saved is not a date.
QString FromDateSetting(const QString &settingKey, const QString &fallback = {});

// Shows the rows whose `field` is on or after the control's date (the first
// day of the year when the control is empty): the view's condition becomes
// (`base`) (program text with '?' marks for `baseParams`; empty for none) AND
// "<table>.<field> >= ?" with the date bound, the view loads again, and the
// control's value is saved under `settingKey`. A control holding an invalid
// date changes nothing and returns false.
bool SetFromDateFilter(rowkit::CDataView &view, const rowkit::DateCtrl &dateCtrl, const QString &field,
                       const QString &base, const QString &settingKey, const QVariantList &baseParams = {});
bool SetFromDateFilter(CXDataView &view, const rowkit::DateCtrl &dateCtrl, const QString &field, const QString &base,
                       const QString &settingKey, const QVariantList &baseParams = {});

// The same for a viewer, whose condition names the query's output column
// without a table: "<field> >= ?".
bool SetFromDateFilterViewer(rowkit::CViewer &viewer, const rowkit::DateCtrl &dateCtrl, const QString &field,
                             const QString &base, const QString &settingKey, const QVariantList &baseParams = {});
bool SetFromDateFilterViewer(CXViewer &viewer, const rowkit::DateCtrl &dateCtrl, const QString &field,
                             const QString &base, const QString &settingKey, const QVariantList &baseParams = {});
