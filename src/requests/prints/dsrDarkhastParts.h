#pragma once
// What the purchase-request layouts share: the sheet, the company label
// from the settings, the status label, the running line number, the
// property-office note on a row's description and the print date.

#include "platform/reporting/LayoutBuilder.h"

namespace db {
class Database;
}

namespace requests::darkhastprint {

// Put before the description of goods that need the property office's
// confirmation.
QString propertyOfficePrefix();

// A4 landscape, right to left, margins of 400 twips.
void setUpSheet(reporting::LayoutBuilder &builder);

// The text of the setting 'ReportCompName' into `lblCompany` (empty when the
// value is null); the label keeps its text when there is no such setting
// or no database.
void readCompanyLabel(reporting::Layout &layout, db::Database *database);
// The same for any setting and label.
void readPreferenceLabel(reporting::Layout &layout, db::Database *database, QStringView label,
                         const QString &preferenceKey);

// Group header: `lblVaziyat` shows the status text, red unless the request
// is approved (black); it stays hidden until the band stands on a record.
void formatStatus(reporting::Band &band);

// The captions written with their colon first (":شماره درخواست ") run left
// to right, so that the colon stands after the words.
void colonCaptionsLeftToRight(reporting::Layout &layout);

// Makes the row-number cell a counted one: no column, centred.
void countLines(reporting::Control &cell);

// A column of a request sheet's goods table: its heading (label, caption)
// and its field (name, the column shown; none for the line number).
struct GoodsColumn {
    QString label;
    QString caption;
    QString field;
    QString column;
    double width = 0;   // 0: what the other columns leave of the print width
    bool centred = false;
};
// The columns the sheets share: the line number, the goods group, code and
// description, the unit and quantity under the sheet's own captions, and
// the closing remarks, which take what the others leave.
GoodsColumn lineColumn(double width);
GoodsColumn groupColumn(double width);
GoodsColumn codeColumn(double width);
GoodsColumn nameColumn(double width);
GoodsColumn unitColumn(const QString &caption, double width);
GoodsColumn quantityColumn(const QString &caption, double width);
GoodsColumn remarksColumn(const QString &caption);
// The goods table of a request sheet, from the right edge: the headings,
// bordered, bold and grey, 500 high at `top` of the group header; in the
// detail one row of bordered growing fields, 380 high. `txtRadif` numbers
// the lines (countLines), `txtTedad` is a centred number, and the rows are
// formatted by formatRow.
void goodsTable(reporting::SectionBuilder &header, double top, reporting::SectionBuilder &detail, double printWidth,
                const QList<GoodsColumn> &columns);

// Detail: `txtRadif` numbers the printed lines 1, 2, ... (not the stored
// row number); `txtDescription` gets the property-office prefix when the
// row's Amvali is 1; the line of a document without rows shows no quantity.
void formatRow(reporting::Band &band);

// The print date "yyyy/mm/dd" by the program's clock, with " - HH:mm" when
// `withTime`.
QString printDate(bool withTime);

} // namespace requests::darkhastprint
