#pragma once
// Fonts and grid colours of the screens.

#include <QString>

class QWidget;

namespace mdlFonts {

// The family every screen uses.
inline const QString ScreenFontFamily = QStringLiteral("Noto Sans Arabic UI");

// Gives `form` the font family `name` ("Tahoma", the name the screens pass,
// stands for the screen font) and every grid on it a white background with
// alternate rows in RGB(230, 238, 251). The second and third names are not
// used.
void SetFormFonts(QWidget *form, const QString &name, const QString &secondName = {}, const QString &thirdName = {});

} // namespace mdlFonts
