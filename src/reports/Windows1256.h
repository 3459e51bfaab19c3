#pragma once
// The Windows code page of Arabic-script text (windows-1256), which Qt's
// codecs do not carry: ASCII as is, the code page's upper half from its
// table, and every other character as an HTML numeric character reference
// ("&#1740;" for the Persian yeh U+06CC), so no character is lost.

#include <QByteArray>
#include <QStringView>

namespace reports {

QByteArray toWindows1256Html(QStringView text);

} // namespace reports
