#pragma once
// The window that shows a mould's picture, with "خروج".

#include <QDialog>

class QLabel;

class dlgImage : public QDialog {
    Q_OBJECT
public:
    // Shows the picture of `path`; false (nothing shown) when the file is
    // not a picture.
    explicit dlgImage(QWidget *parent = nullptr);
    bool load(const QString &path);

    QLabel *Image1 = nullptr;
};
