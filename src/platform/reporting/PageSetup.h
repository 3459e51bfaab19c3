#pragma once
// Paper, orientation and margins of a report. Every length of the report
// engine is in twips (1440 to the inch, 20 to the point), the unit the
// layouts are drawn in.
//
// Paper sizes take the printer's paper codes: 1 Letter, 5 Legal, 7
// Executive, 8 A3, 9 A4, 11 A5, 12 B4, 13 B5, 14 Folio, 18 Note; 255 and 256
// are user-defined sizes given in twips.

#include <QPageLayout>
#include <QSizeF>

namespace reporting {

inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double TwipsPerPoint = 20.0;
inline constexpr double TwipsPerMm = TwipsPerInch / 25.4;

enum class Orientation { Portrait = 1, Landscape = 2 };

struct PageSetup {
    static constexpr int A4 = 9;
    static constexpr int A5 = 11;
    static constexpr int Custom = 255;
    static constexpr int UserDefined = 256;

    int paperSize = A4;
    QSizeF customSize; // twips, portrait; used by the custom codes
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 1440;
    double marginTop = 1440;
    double marginRight = 1440;
    double marginBottom = 1440;

    // Whether a paper code is one this engine knows (custom codes included).
    static bool isKnownPaperSize(int code);

    void setMargins(double all) { marginLeft = marginTop = marginRight = marginBottom = all; }
    // The sheet as it lies, orientation applied (twips).
    QSizeF paperTwips() const;
    // Width between the left and right margins (twips).
    double printWidth() const { return paperTwips().width() - marginLeft - marginRight; }
    // The sheet for a printer or PDF writer: its size and orientation, no
    // margins (the report places everything on the sheet itself).
    QPageLayout pageLayout() const;
};

} // namespace reporting
