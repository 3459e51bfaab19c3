#pragma once
// Permits to amend a final price list: who issued each and when, and, once
// an amendment used it, when and by whom.

#include <QWidget>

class CXDataView;

class frmMojavezGharardad : public QWidget {
    Q_OBJECT
public:
    explicit frmMojavezGharardad(QWidget *parent = nullptr);
    ~frmMojavezGharardad() override;

    CXDataView *dvMojavez = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};
