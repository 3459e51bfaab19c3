#include "framework/CXDataView.h"
#include "framework/EndedInner.h"
#include "framework/CXViewer.h"

CXDataView::CXDataView(QObject *parent) : QObject(parent) {}

CXDataView::~CXDataView()
{
    if (m_view) {
        // Done may raise Terminated, whose handler clears m_view, so the delete needs its own copy
        // of the pointer.
        rowkit::CDataView *inner = m_view;
        inner->Done();
        delete inner;
    }
}

void CXDataView::Initialize(rowkit::Connection *connection)
{
    if (m_view)
        return;
    auto *inner = new rowkit::CDataView(connection, nullptr);
    m_view = inner;
    connect(inner, &rowkit::CDataView::BindDBComponent, this, &CXDataView::BindDBComponent);
    connect(inner, &rowkit::CDataView::FillDetailsWithData, this, &CXDataView::FillDetailsWithData);
    connect(inner, &rowkit::CDataView::GetDataValidation, this, &CXDataView::GetDataValidation);
    connect(inner, &rowkit::CDataView::CommandClick, this, &CXDataView::CommandClick);
    connect(inner, &rowkit::CDataView::AfterCommandClick, this, &CXDataView::AfterCommandClick);
    connect(inner, &rowkit::CDataView::GetGridProperties, this, &CXDataView::GetGridProperties);
    connect(inner, &rowkit::CDataView::AfterSPExecute, this, &CXDataView::AfterSPExecute);
    // The inner view ended: the wrapper lets it go.
    connect(inner, &rowkit::CDataView::Terminated, this, [this, inner]() {
        // A late signal from an earlier view must not drop a newer one.
        if (m_view == inner) {
            m_view = nullptr;
            // The view is still inside its own signal here, so its deletion waits for the event
            // loop.
            inner->deleteLater();
        }
    });
}

void CXDataView::Done()
{
    if (m_view)
        m_view->Done();
}

void CXDataView::SetParent(CXDataView *master)
{
    inner()->SetParent(master ? master->DataView() : nullptr);
}

void CXDataView::SetParent(CXViewer *master)
{
    inner()->SetParent(master ? master->Viewer() : nullptr);
}

rowkit::CDataView *CXDataView::inner() const
{
    return framework::innerOrEnded<rowkit::CDataView>(m_view, m_ended);
}
