/*
 * Frees owned object lists, null entries included, and gives the root class its name.
 */
#include "u_BwClassUtils.h"

const char *TBwObject::ClassName() const
{
    return "TBwObject";
}

void FreeObjectList(TObjectList *&list)
{
    if (list == nullptr)
        return;
    for (TBwObject *object : *list)
        delete object;
    delete list;
    list = nullptr;
}
