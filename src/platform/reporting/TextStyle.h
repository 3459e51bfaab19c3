#pragma once
// How a label or field draws its text.

#include <QColor>
#include <QString>

namespace reporting {

// The family printed documents use unless a control names another.
inline const QString PrintFontFamily = QStringLiteral("Noto Naskh Arabic");

// Horizontal placement in the reading direction of the report: Leading is
// the right edge in a right-to-left report, the left edge otherwise.
enum class Align : quint8 { Leading, Center, Trailing };
enum class VAlign : quint8 { Top, Middle, Bottom };

struct TextStyle {
    QString family; // empty: PrintFontFamily
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    Align align = Align::Leading;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    // The text runs left to right whatever the report's direction: captions
    // written for a left-to-right box (":شماره درخواست ") keep their colon
    // after the words.
    bool leftToRight = false;

    QString effectiveFamily() const { return family.isEmpty() ? PrintFontFamily : family; }
    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

} // namespace reporting
