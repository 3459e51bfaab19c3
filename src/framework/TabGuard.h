#pragma once
// A tab strip over a data view's list (the first tab) and its detail panel:
// the first tab may always be left; another is left only while the view can
// give up the focus (no unfinished edit), otherwise it is put back.

class CXDataView;
class QTabWidget;

void GuardTabs(QTabWidget *tabs, CXDataView *view);
