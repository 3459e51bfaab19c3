#pragma once
// The goods groups and goods each request kind may carry.

#include "shell/ViewScreen.h"

class CXDataView;
class QPushButton;

class frmKhadamtXKala : public ViewScreen {
    Q_OBJECT
public:
    explicit frmKhadamtXKala(QWidget *parent = nullptr);

    QWidget *PicG, *PicC, *PicN;
    QPushButton *cmdExcel;
    CXDataView *DataViewDas = nullptr;
};
