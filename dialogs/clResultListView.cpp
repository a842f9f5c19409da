/*
 * Holds result pointers, at most 2000, beside the table view's own contents and passes column
 * calls straight to the table view; results past the limit are dropped silently.
 */
#include "dialogs/clResultListView.h"

clResultListView::~clResultListView() = default;

void clResultListView::Clear()
{
    fResults.clear();
    clTableView::Clear();
}

void clResultListView::AddResult(const clResult* result)
{
    if (result && fResults.size() < kMaxResults)
        fResults.push_back(result);
}

void clResultListView::SetColumnWidth(const char* identifier, i32 width)
{
    clTableView::SetColumnWidth(identifier, width);
}

void clResultListView::RemoveColumn(const char* identifier)
{
    clTableView::RemoveColumn(identifier);
}
