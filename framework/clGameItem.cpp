/*
 * Links a list item to a table row and makes that row a group.
 */
#include "framework/clGameItem.h"

#include "framework/clGameTable.h"

bool clGameItem::SetGroup(clGameInfo* row, const char* name, u32 icon)
{
    if (!row || !name)
        return false;
    entry = row;
    return row->SetGroup(name, icon < kIconCount ? icon : kDefaultIcon);
}
