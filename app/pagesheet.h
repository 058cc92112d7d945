// davaro2000 - engineering calculator for process plant design.
// The sheet as the parts beside it in the shell (saved jobs, help) see it: a window holding the
// pages. They reach the sheet through this, so none of them includes the sheet's own header.
#pragma once

class PropertyPage;
class QWidget;

class PageSheet
{
public:
    // The sheet's window: the parent of the dialogs and boxes the parts open.
    virtual QWidget *sheetWindow() = 0;
    virtual int pageCount() const = 0;
    virtual PropertyPage *page(int index) const = 0;
    virtual PropertyPage *activePage() const = 0;

protected:
    ~PageSheet() = default;
};
