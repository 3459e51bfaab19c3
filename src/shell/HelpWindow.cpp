/*
 * Shows a local help page in a browser that fills a right-to-left dialog, or a plain notice with
 * the file's name when the page is not there.
 */
#include "shell/HelpWindow.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("راهنما"));
    setLayoutDirection(Qt::RightToLeft);
    // Links to outside addresses open in the system's browser, not in this window.
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(800, 600);
}

bool HelpWindow::showPage(const QString &file)
{
    // Stored before the check, so pageFile() names the requested page even when it was not found.
    m_file = file;
    // An empty path or a folder fails this test too.
    if (!QFileInfo(file).isFile()) {
        m_browser->setPlainText(notFoundText() + QStringLiteral("\n") + QFileInfo(file).fileName());
        return false;
    }
    m_browser->setSource(QUrl::fromLocalFile(file));
    return true;
}

QString HelpWindow::plainText() const
{
    return m_browser->toPlainText();
}

QString HelpWindow::notFoundText()
{
    return QStringLiteral("صفحه راهنما پيدا نشد");
}
