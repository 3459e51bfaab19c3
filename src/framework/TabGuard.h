#pragma once
// A tab strip over a data view's list and its detail panel: leaving for a
// tab other than the first stands only while the view can give up the focus
// (no unfinished edit); otherwise the tab shown before is put back.

class CXDataView;
class QTabWidget;

void GuardTabs(QTabWidget *tabs, CXDataView *view);
