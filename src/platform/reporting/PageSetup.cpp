/*
 * Works out the sheet of a report from its paper code, custom size and orientation. paperTwips
 * gives the sheet as it lies, in twips, and pageLayout derives from it the description Qt's
 * printers and PDF writers take. Both start from portrait sizes and turn them once.
 */
#include "platform/reporting/PageSetup.h"

#include <QPageSize>

namespace reporting {

namespace {

// Portrait size in millimetres of a paper code; empty when unknown.
QSizeF standardSizeMm(int code)
{
    const double inch = 25.4;
    switch (code) {
    case 1: return {8.5 * inch, 11 * inch};    // Letter
    case 5: return {8.5 * inch, 14 * inch};    // Legal
    case 7: return {7.25 * inch, 10.5 * inch}; // Executive
    case 8: return {297, 420};                 // A3
    case 9: return {210, 297};                 // A4
    case 11: return {148, 210};                // A5
    case 12: return {250, 354};                // B4
    case 13: return {182, 257};                // B5
    case 14: return {8.5 * inch, 13 * inch};   // Folio
    case 18: return {8.5 * inch, 11 * inch};   // Note
    default: return {};
    }
}

bool isCustom(int code)
{
    return code == PageSetup::Custom || code == PageSetup::UserDefined;
}

} // namespace

bool PageSetup::isKnownPaperSize(int code)
{
    return isCustom(code) || !standardSizeMm(code).isEmpty();
}

QSizeF PageSetup::paperTwips() const
{
    QSizeF size;
    // A custom code with an empty size falls through to the table, which has no entry for it, and
    // so ends up as A4, like an unknown code.
    if (isCustom(paperSize) && !customSize.isEmpty())
        size = customSize;
    else {
        QSizeF mm = standardSizeMm(paperSize);
        if (mm.isEmpty())
            mm = standardSizeMm(A4);
        size = mm * TwipsPerMm;
    }
    if (orientation == Orientation::Landscape)
        size.transpose();
    return size;
}

QPageLayout PageSetup::pageLayout() const
{
    QSizeF portrait = paperTwips();
    // QPageLayout turns the sheet itself, so it must be given the portrait size; landscape A4 goes
    // in as 595 by 842 points plus the Landscape flag.
    if (orientation == Orientation::Landscape)
        portrait.transpose();
    const QPageSize size(portrait / TwipsPerPoint, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace reporting
