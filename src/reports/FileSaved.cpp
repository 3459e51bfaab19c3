#include "reports/FileSaved.h"

#include "platform/rowkit/Prompts.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

void TellFileSaved(const QString &path, const QString &title, QWidget *parent)
{
    // The left-to-right mark keeps a path's leading "/" on its left in a
    // right-to-left box.
    const QString where = QChar(0x200E) + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    rowkit::Prompts::messageBox(
        QStringLiteral("فايل در مسير زير ذخيره شد:") + u'\n' + where,
        rowkit::Prompts::Information | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading, title, parent);
}

} // namespace reports
