#pragma once
// The splash screen: product name and version, no caption. It closes after
// three seconds of being shown or at any key. Its owner deletes it.

#include <QTimer>
#include <QWidget>

class QLabel;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    QLabel *lblVersion;
    QLabel *lblProductName;
    QTimer tmrSplash;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
