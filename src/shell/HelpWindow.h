#pragma once
// The help window: one HTML page of the help folder, right to left. A page
// that is missing shows the window's own "page not found" text.

#include <QDialog>

class QTextBrowser;

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the page file; false (and the not-found text) when it is missing.
    bool showPage(const QString &file);
    QString pageFile() const { return m_file; }
    QString plainText() const;

    static QString notFoundText();

private:
    QTextBrowser *m_browser;
    QString m_file;
};
