// The results table of the statistics and end-of-game dialogs: the table view with the results
// its rows show (the rows themselves live in the window's array controller).
#pragma once

#include "framework/clResultHistory.h"
#include "library/ui/clTableView.h"

#include <vector>

class clResultListView : public clTableView, public clResultTable {
public:
    static constexpr u32 kMaxResults = 2000;

    clResultListView() = default;
    ~clResultListView() override;

    // Forgets the results, then clears the table.
    void Clear() override;
    // Kept while fewer than 2000 are held; a null pointer is ignored. The result is not owned.
    void AddResult(const clResult* result);

    void AddResult(const clResult& result) override { AddResult(&result); }
    using clTableView::SetColumnWidth;
    void SetColumnWidth(const char* identifier, i32 width) override;
    void RemoveColumn(const char* identifier) override;

    u32 ResultCount() const { return static_cast<u32>(fResults.size()); }
    const clResult* Result(u32 index) const { return index < fResults.size() ? fResults[index] : nullptr; }

private:
    std::vector<const clResult*> fResults;
};
