#pragma once
// The window that shows a mould's picture, with "خروج".

#include <QDialog>

class QLabel;

// What keeps the bytes from being shown as a picture: "اين فايل تصوير نيست",
// or dimensions too large for the program to show; empty when they show.
QString pictureProblem(const QByteArray &bytes);

class dlgImage : public QDialog {
    Q_OBJECT
public:
    explicit dlgImage(QWidget *parent = nullptr);
    // Shows the picture of `path`; otherwise (nothing shown) what keeps it
    // from showing (pictureProblem, or that it could not be read).
    QString load(const QString &path);

    QLabel *Image1 = nullptr;
};
