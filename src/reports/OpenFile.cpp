/*
 * Opens a file through one shared, replaceable function: setFileOpener stores it, and while it is
 * empty OpenWithDesktop hands the path to the desktop as a local-file URL.
 */
#include "reports/OpenFile.h"

#include <QDesktopServices>
#include <QUrl>

namespace reports {

namespace {

std::function<bool(const QString &)> &opener()
{
    static std::function<bool(const QString &)> f;
    return f;
}

} // namespace

bool OpenWithDesktop(const QString &path)
{
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setFileOpener(std::function<bool(const QString &path)> f)
{
    opener() = std::move(f);
}

} // namespace reports
